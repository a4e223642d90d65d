// Collisions: the box test, the player's interaction with one object and the enemy's hit step.
#include "game/gameplay/collisions.h"

#include "game/gameplay/doors.h"
#include "game/gameplay/level_one.h"
#include "game/gameplay/projectiles.h"
#include "game/gameplay/traps_switches.h"
#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/world_view.h"

namespace
{
const SpriteTint kHurtTint = {1.0f, 0.0f, 0.0f, 1.0f};
const std::int32_t kHurtFrames = 10;
// Facing codes of the player: 0 down, 1 left, 2 up, 3 right.
const float kWallGap = 60.0f; // world units between a wall's centre and the player put beside it
const float kWallBounce = 100.0f;
const TexOffset kSprungFrame = {0.5f, 0.0f};

void Hurt(Player* player, float damage)
{
    player->m_sprite->m_tint = kHurtTint;
    player->m_health -= damage;
    player->m_hurtFlash = kHurtFrames;
}

void PushBesideWall(Player* player, const GameObject* wall)
{
    const QXVec2 w = wall->m_transform->m_position;
    QXVec2& p = player->m_transform->m_position;
    switch (player->m_facing)
    {
    case 0:
        p.y = w.y + kWallGap;
        break;
    case 1:
        p.x = w.x + kWallGap;
        break;
    case 2:
        p.y = w.y - kWallGap;
        break;
    case 3:
        p.x = w.x - kWallGap;
        break;
    default:
        break;
    }
}

void Kill(Enemy* enemy, std::int32_t* pending, std::uint32_t count)
{
    enemy->m_sound->Play();
    enemy->m_transform->SetZ(kHiddenZ);
    FreePendingEntry(pending, count, enemy->m_room);
}
} // namespace

bool BoxTest(const Collider& a, const Collider& b)
{
    return !(a.m_min.x > b.m_max.x || a.m_min.y > b.m_max.y || b.m_min.x > a.m_max.x ||
             b.m_min.y > a.m_max.y);
}

void FreePendingEntry(std::int32_t* pending, std::uint32_t count, std::uint32_t room)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (pending[i] == static_cast<std::int32_t>(room))
        {
            pending[i] = kPendingDone;
            return;
        }
    }
}

void PlayerInteraction(Player* player, GameObject* o, Minimap* minimap, std::int32_t* pending,
                       std::uint32_t count)
{
    const std::string& type = o->m_type;
    const bool enemy = IsEnemyType(type);
    const bool trap = IsTrapType(type);
    if (!enemy && !trap && type != "Battery" && type != "Door" && type != "Obstacle" && type != "Projectile")
        return;
    if (!BoxTest(*o->m_collider, *player->m_collider))
        return;

    if (enemy)
    {
        const Enemy* e = static_cast<const Enemy*>(o);
        player->m_canMove = false;
        player->m_sprite->m_tint = kHurtTint;
        player->m_hurtFlash = kHurtFrames;
        player->m_knockback = {e->m_direction.x * player->m_knockbackStrength,
                               e->m_direction.y * player->m_knockbackStrength};
        player->m_transform->m_position.x += player->m_knockback.x;
        player->m_transform->m_position.y += player->m_knockback.y;
        player->m_health -= player->m_enemyDamage;
    }
    if (type == "Battery")
    {
        player->m_battery += player->m_batteryRefill;
        if (player->m_battery > kBatteryFull)
            player->m_battery = kBatteryFull;
        o->m_transform->SetZ(kHiddenZ);
    }
    if (trap && player->m_trapCooldown <= 0.0)
    {
        // Only this trap is drawn sprung; the others keep their own frame.
        if (type == "Trap")
            o->m_sprite->m_texOffset = kSprungFrame;
        Hurt(player, player->m_trapDamage);
        player->m_trapCooldown = player->m_trapCooldownTime;
    }
    if (type == "Projectile")
    {
        Hurt(player, player->m_trapDamage);
        ParkProjectile(static_cast<Projectile*>(o));
    }
    if (type == "Door" && player->m_canMove)
        DoorUse(static_cast<Door*>(o), player, minimap, pending, count);
    if (type == "Obstacle")
    {
        player->m_facingEnabled = false;
        if (player->m_canMove)
        {
            PushBesideWall(player, o);
        }
        else
        {
            // Knocked back into the wall: the slide ends there and control returns.
            player->m_knockback = {0.0f, 0.0f};
            player->m_canMove = true;
        }
    }
}

void EnemyHitStep(Enemy* enemy, GameObject* o, std::int32_t* pending, std::uint32_t count)
{
    // A dead enemy takes no further hit: a second kill would free a second entry of its room.
    if (enemy->IsHidden() || !BoxTest(*o->m_collider, *enemy->m_collider))
        return;

    if (IsTrapType(o->m_type))
    {
        if (o->m_type == "Trap")
            o->m_sprite->m_texOffset = kSprungFrame;
        Kill(enemy, pending, count);
        return;
    }
    if (o->m_type == "Obstacle")
    {
        // Only x is pushed back; the reversed direction lasts until the next chase step.
        enemy->m_transform->m_position.x -= enemy->m_direction.x * kWallBounce;
        enemy->m_direction = {-enemy->m_direction.x, -enemy->m_direction.y};
        return;
    }
    if (o->m_type == "Projectile")
    {
        Projectile* shot = static_cast<Projectile*>(o);
        // A spitting enemy's shot flies through enemies.
        if (shot->m_fromEnemy)
            return;
        Kill(enemy, pending, count);
        ParkProjectile(shot);
    }
}

void LevelOne::PlayerInteraction(GameObject* object)
{
    ::PlayerInteraction(GetPlayer(), object, GetMinimap(), m_pendingCount ? m_pending.data() : nullptr,
                        m_pendingCount);
}
