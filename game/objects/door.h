// Door: a GameObject on one wall of its room that leads to the neighbouring room.
// Depends on game_object.h and sprite.h.
#pragma once

#include "game/objects/game_object.h"

#include <cstdint>

class Door : public GameObject
{
  public:
    /// Template: type "Door", a 60 by 60 sprite showing one frame of "Data\Sprites\door.png" (a
    /// quarter of its width, a third of its height: rows open, shut, flash), a collider,
    /// hidden (m_z -1), unlocked, owns its sprite. The caller writes m_direction.
    Door();
    /// Copy: the template's type, sprite and direction; its own transform (shown, m_z 1) and collider;
    /// unlocked, no sound, owns nothing.
    Door(const Door& source);

    std::int32_t m_direction = 0; // wall of the room: 0 up, 1 right, 2 down, 3 left
    bool m_locked = false;        // touching the door does nothing while set
};
