// What game code asks of the view: the cursor's world point, whether a point lies outside the world
// window the camera shows, gameplay angles in degrees, and the kinds of object told apart by type string.
// Depends on the engine's camera (position, world window) and input (cursor, full-screen scale).
#pragma once

#include "engine/math/vector2.h"

#include <string>

/// The game's pi: the float just below it, as every gameplay angle uses.
constexpr float kGamePi = 3.1415925f;

/// The cursor's world point, world units: design pixels about the window centre, y up, plus the camera.
QXVec2 CursorWorldPoint();
/// The cursor's world point in the previous snapshot (the one the last hover test saw), with today's
/// camera and scale.
QXVec2 PreviousCursorWorldPoint();
/// True when p (world units) lies outside the world window; a point on its edge is inside.
bool OutsideWorldWindow(QXVec2 p);
/// Angle of the vector (dx, dy), degrees counter-clockwise from +x, 0 to below 360.
float AngleDeg(float dx, float dy);

/// "Enemy" or "EnemyWithProjectile".
bool IsEnemyType(const std::string& type);
/// "Trap" or "TrapWithProjectile".
bool IsTrapType(const std::string& type);
