// Obstacle: the wall template, a plain GameObject that stops the player and bounces enemies back.
// Depends on game_object.h and sprite.h.
#pragma once

#include "game/objects/game_object.h"

class Obstacle : public GameObject
{
  public:
    /// Type "Obstacle", a 60 by 60 sprite with "Data\Sprites\wall.png", a collider, hidden (m_z -1), no
    /// sound; owns its sprite.
    Obstacle();
};
