// GameplayCues: what the player hears and sees of the level beyond the objects' own sounds and frames.
// Heard: a breath for each of the nearest enemies closing in, placed by PlaceSound; the shots of spitters
// and projectile traps where they fire; the player hurt; a switch charging (a rising tone while it is in
// the beam) and lit; a room unlocking; a battery taken; a warning while the battery is below a fifth; the
// stairs reached. Seen: a locked door in its shut frame, a switch yellowing as it charges, the battery
// gauge blinking below a fifth, and the doors of a room that unlocks flashing once.
// Depends on LevelOne (its table, pending list and grid, read only), the Quorvix audio layer and gVolume.
//
// The cues only watch: each frame's Step compares what it sees with the frame before and sets sounds,
// frames and tints, and changes nothing that the game's rules read, so a run plays out the same with
// them or without them. Ownership: the cues own their clips (Load to Unload); the system is the state's.
#pragma once

#include "game/gameplay/sound_place.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GameObject;
class LevelOne;
class SoundClip;
struct QXAudioSystem;

/// Breath loops: this many of the nearest enemies closing in are heard at once.
constexpr int kCueBreathVoices = 3;
/// Frames the doors of a room that unlocks show their flash frame.
constexpr int kCueDoorFlashFrames = 24;
/// Battery below this fraction: the gauge blinks and the warning repeats.
constexpr float kCueLowCharge = 0.2f;
/// Seconds between two low-battery warnings.
constexpr double kCueLowBatteryRepeat = 2.5;
/// Frames of each half of the gauge's blink.
constexpr int kCueBlinkFrames = 15;
/// Peak of each cue's file as decoded (full scale 1), in CueSound order, of the breath loop and of the
/// loudest level music: what the mix can add up to, for the headroom (the sound tests hold the files to
/// them).
constexpr float kCuePeaks[] = {0.5f, 0.5f, 0.55f, 0.21f, 0.47f, 0.47f, 0.31f, 0.25f, 0.47f};
constexpr float kBreathPeak = 0.27f;
constexpr float kLevelMusicPeak = 0.52f;
/// The mix's peak the cues leave room for: the music at the game's volume plus every cue sounding, each
/// at its worst-case peak, stays within this.
constexpr float kCueHeadroom = 0.97f;
/// Rows of the door picture: open (top), shut, flash; as v offsets of the door sprite.
constexpr float kDoorOpenRowV = 0.0f;
constexpr float kDoorShutRowV = 1.0f / 3.0f;
constexpr float kDoorFlashRowV = 2.0f / 3.0f;

/// The sounds of the cues, in the order of their clips.
enum CueSound
{
    kCueSpit,
    kCueTrapShot,
    kCueHurt,
    kCueCharge,
    kCueSwitchOn,
    kCueUnlock,
    kCueBattery,
    kCueLowBattery,
    kCueStairs,
    kCueSoundCount
};

class GameplayCues
{
  public:
    GameplayCues();
    ~GameplayCues();
    GameplayCues(const GameplayCues&) = delete;
    GameplayCues& operator=(const GameplayCues&) = delete;

    /// LevelOne::Load: opens every cue's stream on system (one per breath voice).
    void Load(QXAudioSystem* system);
    /// LevelOne::Initialize: forgets the frame before, so the first Step only looks.
    void Reset();
    /// End of every LevelOne::Update, also while paused: the frame's sounds, frames and tints.
    void Step(LevelOne& level);
    /// LevelOne::Free: stops every cue's channel.
    void Stop();
    /// LevelOne::Unload: releases every stream, exactly once.
    void Unload();

    /// The clip of a sound, or of a breath voice; null outside Load to Unload. Owned by the cues.
    SoundClip* Clip(CueSound sound) const { return m_sounds[sound].clip; }
    SoundClip* BreathClip(int voice) const { return m_breath[voice].sound.clip; }
    /// The factor the headroom put on every cue's volume in the last Step (1: none needed).
    float HeadroomFactor() const { return m_scale; }
    /// The enemy a breath voice follows, null when the voice is free.
    const GameObject* BreathEnemy(int voice) const { return m_breath[voice].enemy; }

  private:
    struct Seen // one table entry as the frame before left it
    {
        bool shown = false;
        bool active = false; // a projectile in flight
        bool on = false;     // a switch lit
        std::uint32_t charge = 0;
    };
    struct Sounding // a clip and how it should sound: gVolume times volume, at pan, unless held
    {
        SoundClip* clip = nullptr;
        float volume = 0.0f;
        float pan = 0.0f;
        bool held = false; // kept paused where it is
        bool Audible() const;
    };
    struct Voice
    {
        Sounding sound;
        const GameObject* enemy = nullptr;
    };
    enum class Watched : std::uint8_t // the kinds of object the cues follow
    {
        kProjectile,
        kSwitch,
        kBattery,
        kDoor,
        kEnemy
    };
    struct WatchedEntry // one object the cues follow: its table index and kind
    {
        std::uint32_t index;
        Watched kind;
    };

    void HearEvents(LevelOne& level);
    void HearRooms(LevelOne& level);
    void HearCharge(const GameObject* charging, QXVec2 listener);
    void HearBreath(LevelOne& level, bool live);
    void HearLowBattery(float battery);
    void Play(CueSound sound, SoundPlace place);
    void ApplyHeadroom();
    void ShowLooks(LevelOne& level);
    void Remember(LevelOne& level);
    void Watch(const LevelOne& level);

    Sounding m_sounds[kCueSoundCount];
    Voice m_breath[kCueBreathVoices];
    std::vector<Seen> m_seen; // per table index; kept for the watched objects only
    // The objects of the kinds the cues follow, in table order, found once for each table: an object's type
    // is set when it is made and the table is only made anew by a Load, so the frame's four passes (events,
    // breaths, looks, the record) go to them alone instead of comparing every object's type string. Found
    // again after Reset or Unload and for a table of another size.
    std::vector<WatchedEntry> m_watched;
    std::size_t m_watchedTable = 0;         // size of the table m_watched was found in; 0: not found yet
    std::vector<std::uint32_t> m_shutCells; // per cell: pending entries of a locked room, frame before
    std::vector<std::uint8_t> m_flash;      // per cell: frames of door flash left
    bool m_primed = false;                  // m_seen holds the frame before
    float m_lastHealth = 0.0f;
    bool m_lastReached = false;
    const GameObject* m_chargeSwitch = nullptr; // the switch the charge tone follows
    double m_lowWait = 0.0;                     // seconds until the next low-battery warning
    int m_blink = 0;                            // frames the gauge has been below a fifth
    float m_scale = 1.0f;                       // the headroom's factor of the last Step
};
