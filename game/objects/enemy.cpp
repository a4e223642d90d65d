/*
 * Builds enemy templates, which load the sheet and the clip, and copies that draw and play through
 * them.
 */
#include "game/objects/enemy.h"

#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"

Enemy::Enemy(const std::string& type, QXAudioSystem* soundSystem)
{
    m_sound = new SoundClip(soundSystem);
    m_collider = new Collider;
    m_sprite = MakeSprite(40.0f, 40.0f, 0.25f, 0.3f);
    m_transform = new Transform;

    m_type = type;
    m_sound->CreateStream("Data\\Sound\\enemy_kill_player2_sfx.ogg", false);
    if (type == "Enemy")
        m_sprite->LoadTexture("Data\\Sprites\\zombie.png");
    else if (type == "EnemyWithProjectile")
        m_sprite->LoadTexture("Data\\Sprites\\SpiderSpriteSheet.png");

    m_ownsComponents = true;
    m_transform->SetZ(kHiddenZ);
}

// The base starts empty because GameObject's copy constructor would allocate components that
// ShareTemplate then overwrites and leaks.
Enemy::Enemy(const Enemy& source) : GameObject()
{
    // The new transform sits at (0, 0), so the caller must place the copy.
    ShareTemplate(source, true, 1.0f);
    m_direction = source.m_direction;
    m_baseSpeed = source.m_baseSpeed;
    m_fireInterval = source.m_fireInterval;
    m_fireCooldown = source.m_fireCooldown;
    m_speed = source.m_speed;
    // Animation is not taken from the source: each copy starts on the first cell.
    m_animColumn = 0.0f;
    m_animRow = 0.0f;
    m_animCounter = 4;
}
