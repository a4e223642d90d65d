// Enemy: walking ("Enemy") and spitting ("EnemyWithProjectile") enemies.
// Depends on game_object.h, sprite.h, sound_clip.h and the engine's sound layer.
#pragma once

#include "game/objects/game_object.h"

#include <cstdint>
#include <string>

struct QXAudioSystem;

class Enemy : public GameObject
{
  public:
    /// Template of the given type on the given sound system: a 40 by 40 sprite showing one cell of a
    /// 4-column sheet ("Data\Sprites\zombie.png" for "Enemy", "Data\Sprites\SpiderSpriteSheet.png" for
    /// "EnemyWithProjectile", no texture for any other type), a collider, the sound clip
    /// "Data\Sound\enemy_kill_player2_sfx.ogg", hidden (m_z -1); owns sprite and clip; all else zero.
    Enemy(const std::string& type, QXAudioSystem* soundSystem);
    /// Copy: the template's type, a shared sprite, its sound clip (shared), direction, speeds and firing
    /// times; its own transform (shown, m_z 1) and collider; animation column and row 0, counter 4.
    Enemy(const Enemy& source);

    double m_fireInterval = 0.0;    // seconds between two shots of a spitting enemy
    double m_fireCooldown = 0.0;    // seconds left before it may shoot again
    QXVec2 m_direction{0.0f, 0.0f}; // unit direction towards the player of the last chase step
    float m_baseSpeed = 0.0f;       // world units per frame when unlit
    float m_animColumn = 0.0f;      // sheet column offset (u): 0.5 up, 0.25 left, 0 down, 0.75 right
    float m_animRow = 0.0f;         // sheet row offset (v)
    std::int32_t m_animCounter = 0; // animation delay, cycling 4 down to 0
    float m_speed = 0.0f;           // world units per frame now
};
