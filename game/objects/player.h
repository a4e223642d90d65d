// Player: the character, its heads-up sprites and its three sound clips.
// Depends on game_object.h, sprite.h, sound_clip.h and the engine's sound layer.
//
// The player owns its sprite, its three heads-up sprites and its three sound clips, and releases all
// of them when destroyed.
#pragma once

#include "game/objects/game_object.h"

#include <cstdint>
#include <vector>

struct QXAudioSystem;

/// The flashlight's battery: full at the start and at most after a refill; one battery adds
/// kBatteryRefill.
constexpr float kBatteryFull = 1.0f;
constexpr float kBatteryRefill = 0.2f;

class Player : public GameObject
{
  public:
    /// A 60 by 60 sprite showing one cell of "Data\Sprites\Player.png" (4 columns), a collider, no
    /// clip of its own; the heads-up sprites battery fill, health and battery frame; the clips door,
    /// light toggle and death on soundSystem; then PlayerReset.
    explicit Player(QXAudioSystem* soundSystem);
    /// Releases the three clips, the three heads-up sprites, then the object part.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Back to the starting values (full battery, 100 health, control, no knock-back, animation at its
    /// first frame, heads-up frames (0, 0)); type "Player", shown (m_z 1). m_facingEnabled is kept.
    void PlayerReset();

    float m_battery = 0.0f;           // flashlight charge, 1 full
    float m_health = 0.0f;            // health points; dead at 0 or below
    QXVec2 m_knockback{0.0f, 0.0f};   // world units per frame added to the position
    float m_speed = 0.0f;             // world units per frame per held key
    float m_knockbackStrength = 0.0f; // multiplies an enemy's direction on contact
    float m_knockbackStop = 0.0f;     // knock-back speed at or below which control returns
    float m_knockbackDamping = 0.0f;  // factor applied to the knock-back each frame
    bool m_canMove = false;           // false while knocked back
    float m_batteryRefill = 0.0f;     // charge added by one battery
    float m_enemyDamage = 0.0f;       // health lost per enemy contact
    float m_trapDamage = 0.0f;        // health lost per trap or projectile hit
    float m_animRow = 0.0f;           // sheet row offset (v)
    float m_animColumn = 0.0f;        // sheet column offset (u): 0 down, 0.25 left, 0.5 up, 0.75 right
    float m_animStep = 0.0f;          // row advance per animation step
    std::int32_t m_hurtFlash = 0;     // frames of red tint left after control returns
    Sprite* m_hudBatteryFill = nullptr;
    Sprite* m_hudHealth = nullptr;
    Sprite* m_hudBatteryFrame = nullptr;
    std::vector<SoundClip*> m_sounds; // [0] door, [1] flashlight toggle, [2] death
    bool m_animTick = false;          // toggles every frame; the animation advances on one phase
    std::int32_t m_facing = 0;        // 0 down, 1 left, 2 up, 3 right
    bool m_facingEnabled = false;     // facing follows the keys only while set
    double m_trapCooldown = 0.0;      // seconds of trap immunity left
    double m_trapCooldownTime = 0.0;  // seconds of trap immunity after a trap hit
    float m_loseFade = 0.0f;          // transparency of the lose screen
};
