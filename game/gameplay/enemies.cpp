// Enemies: EnemyReset, the enemy step with its neighbourhood scan, and the chase, facing, firing and
// clamp steps it is made of.
#include "game/gameplay/enemies.h"

#include "game/game_state.h"
#include "game/gameplay/collisions.h"
#include "game/gameplay/direction.h"
#include "game/gameplay/flashlight.h"
#include "game/gameplay/level_one.h"
#include "game/objects/enemy.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/world_view.h"

#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"

namespace
{
// Runs one enemy for one frame: cooldown, light, facing, then a walk over the level table that
// moves it, fires for it and lets hazards kill it. EnemyStep drives the other steps and gives them
// one target, the player's position read before the walk. Facing comes before movement, so the
// frame shown uses the position and animation counter the previous step left. The clamp comes last
// because pushes, bounces and chase steps may each have carried the enemy past the edge.
// EnemyReset has to run first: it sets the speed, interval and counter used here.
const std::int32_t kAnimDelay = 4;
const float kAnimRowStep = 0.33f;
const double kFireInterval = 1.5;
const float kBaseSpeed = 0.07f;
const float kShownZ = 1.0f;

// Moves m_speed world units per call, not scaled by frame time. The direction is stored because
// the wall bounce in EnemyHitStep works from it.
void MoveAlongChase(Enemy* enemy, QXVec2 target)
{
    QXVec2& p = enemy->m_transform->m_position;
    enemy->m_direction = UnitDirection({target.x - p.x, target.y - p.y});
    p.x += enemy->m_direction.x * enemy->m_speed;
    p.y += enemy->m_direction.y * enemy->m_speed;
}
} // namespace

// Counts 4, 3, 2, 1, 0 and back to 4, so zero comes up once in five calls. One EnemyStep can make
// several of these calls.
void EnemyAnimationCount(Enemy* enemy)
{
    if (enemy->m_animCounter != 0)
        --enemy->m_animCounter;
    else
        enemy->m_animCounter = kAnimDelay;
}

void ChaseStep(Enemy* enemy, QXVec2 target)
{
    EnemyAnimationCount(enemy);
    MoveAlongChase(enemy, target);
}

// The push comes first, so the chase aims from the pushed position. At speed 0.07, with the other
// enemy straight between this one and the target, 0.14 back and 0.07 forward leave it 0.07 further
// away. Two enemies on the same point get no push.
void PushAndChaseStep(Enemy* enemy, const Enemy* other, QXVec2 target)
{
    EnemyAnimationCount(enemy);
    QXVec2& p = enemy->m_transform->m_position;
    const QXVec2 q = other->m_transform->m_position;
    const QXVec2 away = UnitDirection({p.x - q.x, p.y - q.y});
    p.x += away.x * 2.0f * enemy->m_speed;
    p.y += away.y * 2.0f * enemy->m_speed;
    MoveAlongChase(enemy, target);
}

// Expects degrees from 0 to 360: 270 gives 0.0, while -90 would fall through to 0.75.
float EnemyFacingColumn(float a)
{
    if (a >= 45.0f && a <= 135.0f)
        return 0.5f;
    if (a > 135.0f && a <= 225.0f)
        return 0.25f;
    if (a > 225.0f && a <= 315.0f)
        return 0.0f;
    return 0.75f;
}

void EnemyFacing(Enemy* enemy, QXVec2 target)
{
    const QXVec2 p = enemy->m_transform->m_position;
    enemy->m_animColumn = EnemyFacingColumn(AngleDeg(target.x - p.x, target.y - p.y));
    // Tested before the row advances: 0.99 still passes and becomes 1.32, which drops to 0 on the
    // next call.
    if (enemy->m_animRow > 1.0f)
        enemy->m_animRow = 0.0f;
    if (enemy->m_animCounter == 0)
        enemy->m_animRow += kAnimRowStep;
    // This enemy's own frame; the others of its kind keep theirs.
    enemy->m_sprite->m_texOffset = {enemy->m_animColumn, enemy->m_animRow};
}

// The shot must be parked, which the caller checks. Restarting the cooldown here also keeps the
// rest of the same scan from firing a second one.
void EnemyFire(Enemy* enemy, Projectile* shot, QXVec2 target)
{
    const QXVec2 p = enemy->m_transform->m_position;
    shot->m_transform->m_position = p;
    shot->m_direction = UnitDirection({target.x - p.x, target.y - p.y});
    shot->m_fromEnemy = true;
    shot->m_active = true;
    enemy->m_fireCooldown = enemy->m_fireInterval;
}

// The room is taken to be the camera's current window, less the margin on each side.
void ClampEnemyToRoom(Enemy* enemy)
{
    QXVec2& p = enemy->m_transform->m_position;
    if (p.x > gQXWinMaxX - kEnemyRoomMargin)
        p.x = gQXWinMaxX - kEnemyRoomMargin;
    if (p.x < gQXWinMinX + kEnemyRoomMargin)
        p.x = gQXWinMinX + kEnemyRoomMargin;
    if (p.y > gQXWinMaxY - kEnemyRoomMargin)
        p.y = gQXWinMaxY - kEnemyRoomMargin;
    if (p.y < gQXWinMinY + kEnemyRoomMargin)
        p.y = gQXWinMinY + kEnemyRoomMargin;
}

void LevelOne::EnemyReset(Enemy* enemy, const float* volume)
{
    enemy->m_transform->SetZ(kShownZ); // also an enemy killed before a restart
    enemy->m_fireInterval = kFireInterval;
    enemy->m_direction = {0.0f, 0.0f};
    enemy->m_baseSpeed = kBaseSpeed;
    enemy->m_animColumn = 0.0f;
    enemy->m_animRow = 0.0f;
    enemy->m_animCounter = kAnimDelay;
    enemy->m_fireCooldown = 0.0;

    // The shared kill sound is left cued on a paused channel at the given volume.
    SoundClip* clip = enemy->m_sound;
    QXAudioPlay(clip->m_system, QX_AUDIO_CHANNEL_FREE, clip->m_fmodSound, true, &clip->m_channel);
    QXAudioChannelSetVolume(clip->m_channel, gVolume);
    QXAudioChannelSetPaused(clip->m_channel, false);
    QXAudioChannelSetVolume(clip->m_channel, *volume);
    QXAudioChannelSetPaused(clip->m_channel, true);

    enemy->m_speed = enemy->m_baseSpeed;
}

void LevelOne::EnemyStep(Enemy* enemy)
{
    Player* player = GetPlayer();
    Flashlight* light = GetFlashlight();
    std::int32_t* pending = m_pendingCount ? m_pending.data() : nullptr;

    enemy->m_fireCooldown -= QXFrameRateControllerGetFrameTime();
    if (enemy->m_fireCooldown <= 0.0)
        enemy->m_fireCooldown = 0.0;

    light->LightTest(player, enemy, nullptr, 0);

    const QXVec2 target = player->m_transform->m_position;
    EnemyFacing(enemy, target);

    // Neighbourhood scan in table order; it ends as soon as the enemy has been killed: a dead enemy
    // neither moves nor fires.
    bool met = false;
    for (std::size_t i = NextInView(m_slotCount); i < m_objects.size() && !enemy->IsHidden();
         i = NextInView(i + 1))
    {
        GameObject* o = m_objects[i];
        if (o == enemy || o->IsHidden())
            continue;
        const std::string& type = o->m_type;
        // Pool projectiles are examined wherever they are, parked ones too.
        const bool projectile = type == "Projectile";
        if (!projectile && OutsideWorldWindow(o->m_transform->m_position))
            continue;

        if (IsEnemyType(type))
        {
            met = true;
            PushAndChaseStep(enemy, static_cast<Enemy*>(o), target);
        }
        else if (IsTrapType(type))
        {
            EnemyHitStep(enemy, o, pending, m_pendingCount);
        }
        else if (type == "Obstacle")
        {
            EnemyHitStep(enemy, o, nullptr, 0);
        }
        else if (projectile)
        {
            Projectile* shot = static_cast<Projectile*>(o);
            if (shot->m_active)
                EnemyHitStep(enemy, o, pending, m_pendingCount);
            else if (enemy->m_type == "EnemyWithProjectile" && enemy->m_fireCooldown <= 0.0)
                EnemyFire(enemy, shot, target);
        }
        // Runs once for each object that gets this far until another enemy is met, so the distance
        // covered depends on the table: five such objects at speed 0.07 give up to 0.35 units in
        // one step, and none leaves the enemy standing.
        if (!met && !enemy->IsHidden())
            ChaseStep(enemy, target);
    }

    if (!enemy->IsHidden())
        ClampEnemyToRoom(enemy);
}
