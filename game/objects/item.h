// Item: one record for batteries, spike traps, projectile traps and light switches.
// Depends on game_object.h and sprite.h.
#pragma once

#include "game/objects/game_object.h"

#include <cstdint>
#include <string>

class Item : public GameObject
{
  public:
    /// Template without a kind: type "default", a 60 by 60 sprite showing the left half of its (not yet
    /// loaded) texture, a collider, hidden (m_z -1), owns its sprite; range 150, fire interval 1.5 s.
    Item();
    /// Copy: the template's type, sprite, range and firing times; its own transform (shown, m_z 2) and
    /// collider; switch off and uncharged, no sound, owns nothing.
    Item(const Item& source);

    /// Makes the template a battery: type and name "Battery", texture "Data\Sprites\battery_.png".
    void MakeBattery();
    /// kind "Trap", "TrapWithProjectile" or "Switch" (whole-string match) sets the type, the name and
    /// the texture of that kind; any other kind changes nothing.
    void SetKind(const std::string& kind);

    double m_fireCooldown = 0.0; // seconds left before a projectile trap may fire again
    double m_fireInterval = 0.0; // seconds between two shots of a projectile trap
    float m_range = 0.0f;        // world units from the player within which a projectile trap fires
    QXVec2 m_aim{0.0f, 0.0f};    // unit direction of the last shot
    bool m_on = false;           // a light switch has been turned on
    std::uint32_t m_charge = 0;  // a light switch's charge, 0 to 100
};
