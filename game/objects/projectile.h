// Projectile: the template and the pool of projectiles that spitting enemies and traps fire.
// Depends on game_object.h and sprite.h.
#pragma once

#include "game/objects/game_object.h"

/// Parking position of an inactive projectile, world units: far outside every room.
constexpr float kProjectileHome = 1000000000.0f;

class Projectile : public GameObject
{
  public:
    /// Template: type "Projectile", a 40 by 40 sprite with "Data\Sprites\proj_.png", a collider, shown
    /// (m_z 1), parked at its home, speed 1, inactive; owns its sprite.
    Projectile();
    /// Copy: the template's type, sprite, speed, home, direction and flags; its own collider and a
    /// transform (m_z 1) at the home position; no sound, owns nothing.
    Projectile(const Projectile& source);

    bool m_fromEnemy = false;       // fired by a spitting enemy, not a trap
    bool m_active = false;          // in flight
    QXVec2 m_direction{0.0f, 0.0f}; // unit direction of flight
    float m_speed = 0.0f;           // world units per frame
    QXVec2 m_home{0.0f, 0.0f};      // parking position while inactive
};
