// Directions of travel for gameplay movers (projectiles, enemies): a unit vector from one point towards
// another, and what a mover does when it already stands on its target. Depends on QXVec2 only.
#pragma once

#include "engine/math/vector2.h"

#include <cmath>

/// v divided by its length (world units cancel out); (0, 0) when v has no length, so that a mover exactly
/// on its target stays where it is that step instead of taking a direction that is not a number.
inline QXVec2 UnitDirection(QXVec2 v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
        return {0.0f, 0.0f};
    return {v.x / length, v.y / length};
}
