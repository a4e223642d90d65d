// WinObj: the stairs that end a level.
// Depends on game_object.h and sprite.h.
#pragma once

#include "game/objects/game_object.h"

#include <cstdint>

class WinObj : public GameObject
{
  public:
    /// Type "WinObj", a 70 by 70 sprite with "Data\Sprites\stairs.png", shown (m_z 2), no collider, no
    /// sound, not reached, countdown 200 frames; owns its sprite.
    WinObj();

    bool m_reached = false;       // the player has reached the stairs
    std::int32_t m_countdown = 0; // frames of the win sequence left
};
