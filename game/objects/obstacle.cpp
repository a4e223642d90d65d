/*
 * Builds the hidden wall template; copies go through GameObject's copy constructor, which keeps
 * the marker and the position.
 */
#include "game/objects/obstacle.h"

#include "game/objects/sprite.h"

Obstacle::Obstacle()
{
    m_ownsComponents = true;
    m_collider = new Collider;
    m_sprite = MakeSprite(60.0f, 60.0f);
    m_sprite->LoadTexture("Data\\Sprites\\wall.png");
    m_transform = new Transform;
    m_transform->SetZ(kHiddenZ);
    m_type = "Obstacle";
}
