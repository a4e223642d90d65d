/*
 * Sets up the level's stairs by assigning the inherited component members directly, without going
 * through SetComponents.
 */
#include "game/objects/win_obj.h"

#include "game/objects/sprite.h"

WinObj::WinObj()
{
    m_reached = false;
    m_countdown = 200;
    m_ownsComponents = true;
    m_sprite = MakeSprite(70.0f, 70.0f);
    m_sprite->LoadTexture("Data\\Sprites\\stairs.png");
    m_transform = new Transform;
    m_transform->SetZ(2.0f);
    m_type = "WinObj";
}
