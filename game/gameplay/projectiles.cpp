/*
 * Flies a projectile along its direction one step at a time and resets it to the parked state once
 * it leaves the world window; m_active decides whether a step moves it at all.
 */
#include "game/gameplay/projectiles.h"

#include "game/objects/projectile.h"
#include "game/world_view.h"

void ParkProjectile(Projectile* projectile)
{
    projectile->m_home = {kProjectileHome, kProjectileHome};
    projectile->m_speed = 1.0f;
    projectile->m_transform->m_position = projectile->m_home;
    projectile->m_direction = {0.0f, 0.0f};
    projectile->m_fromEnemy = false;
    projectile->m_active = false;
}

void ProjectileStep(Projectile* projectile)
{
    if (!projectile->m_active)
        return;
    QXVec2& p = projectile->m_transform->m_position;
    p.x += projectile->m_direction.x * projectile->m_speed;
    p.y += projectile->m_direction.y * projectile->m_speed;
    if (OutsideWorldWindow(p))
        ParkProjectile(projectile);
}
