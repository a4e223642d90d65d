/*
 * Builds a projectile template parked at its home position, and copies that start from their own
 * m_home. Unlike the other templates here it is shown from the start, with m_active false.
 */
#include "game/objects/projectile.h"

#include "game/objects/sprite.h"

Projectile::Projectile()
{
    m_collider = new Collider;
    m_sprite = MakeSprite(40.0f, 40.0f);
    m_sprite->LoadTexture("Data\\Sprites\\proj_.png");
    m_transform = new Transform;
    m_ownsComponents = true;
    m_type = "Projectile";
    m_transform->SetZ(1.0f);
    m_home = {kProjectileHome, kProjectileHome};
    m_transform->m_position = m_home;
    m_speed = 1.0f;
    m_direction = {0.0f, 0.0f};
    m_fromEnemy = false;
    m_active = false;
}

Projectile::Projectile(const Projectile& source) : GameObject()
{
    ShareTemplate(source, false, 1.0f);
    m_speed = source.m_speed;
    m_home = source.m_home;
    m_direction = source.m_direction;
    m_active = source.m_active;
    m_fromEnemy = source.m_fromEnemy;
    // Needed after ShareTemplate, whose fresh transform is at (0, 0), and after m_home has been
    // copied.
    m_transform->m_position = m_home;
}
