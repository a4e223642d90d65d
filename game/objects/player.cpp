/*
 * Builds the player with its heads-up sprites and clips, and sets its starting values. The
 * constructor allocates everything once and ends in PlayerReset, which only rewrites values and so
 * can run again for a new game without reloading. The destructor frees what the base class does
 * not know about.
 */
#include "game/objects/player.h"

#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"

namespace
{
// The order fixes the indices in m_sounds, so a new clip belongs at the end.
const char* const kSoundFiles[] = {
    "Data\\Sound\\door_sfx.ogg",
    "Data\\Sound\\torchlight_toggle_sfx.ogg",
    "Data\\Sound\\player_die_sfx.ogg",
};

Sprite* MakeHudSprite(float width, float height, float uSpan, float vSpan, const char* texture)
{
    Sprite* sprite = MakeSprite(width, height, uSpan, vSpan);
    sprite->LoadTexture(texture);
    return sprite;
}
} // namespace

Player::Player(QXAudioSystem* soundSystem)
{
    m_collider = new Collider;
    m_sprite = MakeSprite(60.0f, 60.0f, 0.25f, 0.3f);
    m_sprite->LoadTexture("Data\\Sprites\\Player.png");
    m_transform = new Transform;

    m_hudBatteryFill = MakeHudSprite(95.0f, 22.0f, 0.5f, 1.0f, "Data\\Sprites\\batteryFill.png");
    m_hudHealth = MakeHudSprite(90.0f, 120.0f, 1.0f, 0.3f, "Data\\Sprites\\hp.png");
    m_hudBatteryFrame = MakeHudSprite(100.0f, 32.0f, 1.0f, 1.0f, "Data\\Sprites\\batterybarsprite.png");

    for (const char* file : kSoundFiles)
    {
        m_sounds.push_back(new SoundClip(soundSystem));
        m_sounds.back()->CreateStream(file, false);
    }

    // Must come last: it writes through the transform and two heads-up sprites.
    PlayerReset();
}

Player::~Player()
{
    for (SoundClip* clip : m_sounds)
        delete clip;
    m_sounds.clear();
    delete m_hudBatteryFill;
    delete m_hudHealth;
    delete m_hudBatteryFrame;
    m_hudBatteryFill = m_hudHealth = m_hudBatteryFrame = nullptr;
}

// Position and collider stay as they are, so a restart elsewhere must place the player itself.
void Player::PlayerReset()
{
    m_type = "Player";
    m_ownsComponents = true;
    m_transform->SetZ(1.0f);

    m_battery = kBatteryFull;
    m_health = 100.0f;
    m_knockback = {0.0f, 0.0f};
    m_speed = 3.0f;
    m_knockbackStrength = 5.0f;
    m_knockbackStop = 0.4f;
    // A push of length 5 shrinks to 0.43 after 11 steps and 0.34 after 12, the first below the 0.4
    // stop.
    m_knockbackDamping = 0.8f;
    m_canMove = true;
    m_batteryRefill = kBatteryRefill;
    // At 5 points a hit, 100 health lasts 20 hits.
    m_enemyDamage = 5.0f;
    m_trapDamage = 5.0f;
    m_animRow = 0.0f;
    m_animColumn = 0.0f;
    m_animStep = 0.34f;
    m_hurtFlash = 10;
    m_animTick = false;
    m_facing = 0;
    m_trapCooldown = 0.0;
    m_trapCooldownTime = 1.5;
    m_loseFade = 0.0f;

    m_hudBatteryFill->m_texOffset = {0.0f, 0.0f};
    m_hudHealth->m_texOffset = {0.0f, 0.0f};
}
