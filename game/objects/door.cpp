#include "game/objects/door.h"

#include "game/objects/sprite.h"

Door::Door()
{
    m_locked = false;
    m_ownsComponents = true;
    m_type = "Door";
    m_collider = new Collider;
    // Three rows of frames: open, shut (locked) and the flash of a room that unlocks.
    m_sprite = MakeSprite(60.0f, 60.0f, 0.25f, 1.0f / 3.0f);
    m_transform = new Transform;
    m_transform->SetZ(kHiddenZ);
    m_sprite->LoadTexture("Data\\Sprites\\door.png");
}

Door::Door(const Door& source) : GameObject()
{
    ShareTemplate(source, false, 1.0f);
    m_direction = source.m_direction;
    m_locked = false;
}
