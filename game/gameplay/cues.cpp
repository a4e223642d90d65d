// GameplayCues: watching the frame, and what is heard of it. The looks are in cue_looks.cpp.
#include "game/gameplay/cues.h"

#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/win_obj.h"
#include "game/world_view.h"

#include "engine/audio/audio.h"
#include "engine/system/frame_rate.h"

#include <algorithm>
#include <utility>

namespace
{
const char* const kCueFiles[kCueSoundCount] = {
    "Data\\Sound\\spitter_shot_sfx.ogg",   "Data\\Sound\\trap_shot_sfx.ogg",
    "Data\\Sound\\player_hurt_sfx.ogg",    "Data\\Sound\\switch_charge_sfx.ogg",
    "Data\\Sound\\switch_on_sfx.ogg",      "Data\\Sound\\room_unlock_sfx.ogg",
    "Data\\Sound\\battery_pickup_sfx.ogg", "Data\\Sound\\battery_low_sfx.ogg",
    "Data\\Sound\\stairs_sfx.ogg",
};
const char* const kBreathFile = "Data\\Sound\\walker_breath_loop.ogg";

// Heard at the player: full volume, centred.
const SoundPlace kAtPlayer{1.0f, 0.0f};

QXVec2 PositionOf(const GameObject* o)
{
    return o->m_transform->m_position;
}

bool Playing(const SoundClip* clip)
{
    bool playing = false;
    if (clip)
        QXAudioChannelIsPlaying(clip->m_channel, &playing);
    return playing;
}
} // namespace

GameplayCues::GameplayCues() = default;

GameplayCues::~GameplayCues()
{
    Unload();
}

bool GameplayCues::Sounding::Audible() const
{
    return clip && !held && Playing(clip);
}

void GameplayCues::Load(QXAudioSystem* system)
{
    Unload();
    for (int i = 0; i < kCueSoundCount; ++i)
    {
        m_sounds[i].clip = new SoundClip(system);
        m_sounds[i].clip->CreateStream(kCueFiles[i], false);
    }
    // One stream per voice: a stream has one playing position, and each voice follows its own enemy.
    for (Voice& v : m_breath)
    {
        v.sound.clip = new SoundClip(system);
        v.sound.clip->CreateStream(kBreathFile, true);
        v.enemy = nullptr;
    }
}

void GameplayCues::Reset()
{
    m_primed = false;
    m_chargeSwitch = nullptr;
    m_lowWait = 0.0;
    m_blink = 0;
    m_scale = 1.0f;
    m_flash.clear();
    m_watched.clear();
    m_watchedTable = 0;
    for (Voice& v : m_breath)
        v.enemy = nullptr;
}

void GameplayCues::Stop()
{
    for (Sounding& s : m_sounds)
    {
        if (s.clip)
            QXAudioChannelStop(s.clip->m_channel);
    }
    for (Voice& v : m_breath)
    {
        if (v.sound.clip)
            QXAudioChannelStop(v.sound.clip->m_channel);
        v.enemy = nullptr;
    }
}

void GameplayCues::Unload()
{
    for (Sounding& s : m_sounds)
    {
        delete s.clip; // releases its stream
        s = Sounding{};
    }
    for (Voice& v : m_breath)
    {
        delete v.sound.clip;
        v = Voice{};
    }
    m_seen.clear();
    m_shutCells.clear();
    m_flash.clear();
    m_watched.clear();
    m_watchedTable = 0;
    m_primed = false;
}

void GameplayCues::Watch(const LevelOne& level)
{
    m_watched.clear();
    for (std::size_t i = level.m_slotCount; i < level.m_objects.size(); ++i)
    {
        const std::string& type = level.m_objects[i]->m_type;
        Watched kind;
        if (type == "Projectile")
            kind = Watched::kProjectile;
        else if (type == "Switch")
            kind = Watched::kSwitch;
        else if (type == "Battery")
            kind = Watched::kBattery;
        else if (type == "Door")
            kind = Watched::kDoor;
        else if (IsEnemyType(type))
            kind = Watched::kEnemy;
        else
            continue;
        m_watched.push_back({static_cast<std::uint32_t>(i), kind});
    }
    m_watchedTable = level.m_objects.size();
}

void GameplayCues::Play(CueSound sound, SoundPlace place)
{
    Sounding& s = m_sounds[sound];
    if (!s.clip || !(place.volume > 0.0f))
        return; // not heard: no channel taken
    // Cued paused: ApplyHeadroom sets its volume and pan, then lets it sound.
    QXAudioPlay(s.clip->m_system, QX_AUDIO_CHANNEL_FREE, s.clip->m_fmodSound, true, &s.clip->m_channel);
    s.volume = place.volume;
    s.pan = place.pan;
    s.held = false;
}

void GameplayCues::Step(LevelOne& level)
{
    Player* player = level.GetPlayer();
    WinObj* stairs = level.GetStairs();
    if (!player || !stairs)
        return;
    if (m_seen.size() != level.m_objects.size())
        m_primed = false; // a table of another size: nothing of the frame before applies
    if (m_watchedTable != level.m_objects.size())
        Watch(level);
    const bool live = !level.m_paused && !stairs->m_reached && player->m_health > 0.0f;
    if (m_primed && !level.m_paused)
        HearEvents(level);
    HearBreath(level, live);
    HearLowBattery(live ? player->m_battery : 1.0f);
    HearRooms(level);
    ApplyHeadroom();
    ShowLooks(level);
    Remember(level);
}

void GameplayCues::ApplyHeadroom()
{
    // Every sounding cue at its worst: file peak, volume and the louder side of its pan. When they and the
    // music could pass full scale together, all of them are turned down by one factor.
    const float volume = std::clamp(gVolume, 0.0f, 1.0f);
    float loads[kCueSoundCount + kCueBreathVoices] = {};
    Sounding* all[kCueSoundCount + kCueBreathVoices] = {};
    int count = 0;
    for (int i = 0; i < kCueSoundCount; ++i)
        all[count++] = &m_sounds[i];
    for (Voice& v : m_breath)
        all[count++] = &v.sound;
    for (int i = 0; i < count; ++i)
    {
        const float peak = i < kCueSoundCount ? kCuePeaks[i] : kBreathPeak;
        if (all[i]->Audible())
            loads[i] = peak * std::min(1.0f, volume * all[i]->volume) * PanLift(all[i]->pan);
    }
    m_scale = HeadroomScale(kLevelMusicPeak * volume, loads, count, kCueHeadroom);
    for (int i = 0; i < count; ++i)
    {
        Sounding& s = *all[i];
        if (!s.clip)
            continue;
        QXAudioChannelSetVolume(s.clip->m_channel, gVolume * s.volume * m_scale);
        QXAudioChannelSetPan(s.clip->m_channel, s.pan);
        QXAudioChannelSetPaused(s.clip->m_channel, s.held);
    }
}

void GameplayCues::HearEvents(LevelOne& level)
{
    Player* player = level.GetPlayer();
    const QXVec2 listener = PositionOf(player);
    // Contact with an enemy hurts on every frame it lasts: one cry at a time, not one per frame.
    if (player->m_health < m_lastHealth && player->m_health > 0.0f && !Playing(m_sounds[kCueHurt].clip))
        Play(kCueHurt, kAtPlayer);
    if (level.GetStairs()->m_reached && !m_lastReached)
        Play(kCueStairs, kAtPlayer);

    // Of several shots of one kind in a frame the loudest is heard: each kind has one stream.
    SoundPlace shot[2];
    const GameObject* charging = nullptr;
    for (const WatchedEntry& w : m_watched)
    {
        const GameObject* o = level.m_objects[w.index];
        const Seen& before = m_seen[w.index];
        if (w.kind == Watched::kProjectile)
        {
            const Projectile* p = static_cast<const Projectile*>(o);
            if (p->m_active && !before.active)
            {
                const SoundPlace place = PlaceSound(PositionOf(p), listener);
                SoundPlace& loudest = shot[p->m_fromEnemy ? 0 : 1];
                if (place.volume > loudest.volume)
                    loudest = place;
            }
        }
        else if (w.kind == Watched::kSwitch)
        {
            const Item* s = static_cast<const Item*>(o);
            if (s->m_on && !before.on)
                Play(kCueSwitchOn, PlaceSound(PositionOf(s), listener));
            else if (!s->m_on && s->m_charge > before.charge)
                charging = s;
        }
        else if (w.kind == Watched::kBattery && o->IsHidden() && before.shown)
        {
            Play(kCueBattery, kAtPlayer);
        }
    }
    Play(kCueSpit, shot[0]);
    Play(kCueTrapShot, shot[1]);
    HearCharge(charging, listener);
}

void GameplayCues::HearCharge(const GameObject* charging, QXVec2 listener)
{
    Sounding& s = m_sounds[kCueCharge];
    if (!charging)
    {
        // Out of the beam: the tone holds its place and goes on from there when the beam comes back.
        s.held = true;
        return;
    }
    const SoundPlace place = PlaceSound(PositionOf(charging), listener);
    if (charging != m_chargeSwitch || !Playing(s.clip))
    {
        m_chargeSwitch = charging;
        Play(kCueCharge, place);
        return;
    }
    s.volume = place.volume;
    s.pan = place.pan;
    s.held = false;
}

void GameplayCues::HearBreath(LevelOne& level, bool live)
{
    if (!live)
    {
        // Paused: the breaths hold; dead or on the stairs: they end.
        for (Voice& v : m_breath)
        {
            v.sound.held = true;
            if (!level.m_paused && v.sound.clip)
            {
                QXAudioChannelStop(v.sound.clip->m_channel);
                v.enemy = nullptr;
            }
        }
        return;
    }

    // Every enemy of the room closes in; the nearest ones are heard.
    const QXVec2 listener = PositionOf(level.GetPlayer());
    std::vector<std::pair<float, const GameObject*>> near;
    for (const WatchedEntry& w : m_watched)
    {
        const GameObject* o = level.m_objects[w.index];
        if (w.kind != Watched::kEnemy || o->IsHidden() || OutsideWorldWindow(PositionOf(o)))
            continue;
        const QXVec2 p = PositionOf(o);
        const float dx = p.x - listener.x;
        const float dy = p.y - listener.y;
        near.emplace_back(dx * dx + dy * dy, o);
    }
    const std::size_t heard = std::min<std::size_t>(near.size(), kCueBreathVoices);
    std::partial_sort(near.begin(), near.begin() + static_cast<long>(heard), near.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto chosen = [&](const GameObject* o)
    {
        for (std::size_t k = 0; k < heard; ++k)
            if (near[k].second == o)
                return true;
        return false;
    };
    // A voice keeps its enemy while that enemy stays among the nearest; the others are freed first, so
    // a nearer enemy always finds one.
    for (Voice& v : m_breath)
    {
        if (v.enemy && !chosen(v.enemy))
        {
            QXAudioChannelStop(v.sound.clip->m_channel);
            v.enemy = nullptr;
        }
    }
    for (std::size_t k = 0; k < heard; ++k)
    {
        const GameObject* o = near[k].second;
        Voice* voice = nullptr;
        for (Voice& v : m_breath)
            if (v.enemy == o)
                voice = &v;
        if (!voice)
        {
            for (Voice& v : m_breath)
                if (!voice && !v.enemy && v.sound.clip)
                    voice = &v;
            if (!voice)
                continue;
            voice->enemy = o;
            SoundClip* clip = voice->sound.clip;
            QXAudioPlay(clip->m_system, QX_AUDIO_CHANNEL_FREE, clip->m_fmodSound, true, &clip->m_channel);
        }
        const SoundPlace place = PlaceSound(PositionOf(o), listener);
        voice->sound.volume = place.volume;
        voice->sound.pan = place.pan;
        voice->sound.held = false;
    }
}

void GameplayCues::HearLowBattery(float battery)
{
    if (!(battery > 0.0f && battery < kCueLowCharge))
    {
        m_lowWait = 0.0; // refilled, empty or not playing: the next fall below warns at once
        return;
    }
    if (m_lowWait <= 0.0)
    {
        Play(kCueLowBattery, kAtPlayer);
        m_lowWait = kCueLowBatteryRepeat;
    }
    m_lowWait -= QXFrameRateControllerGetFrameTime();
}

void GameplayCues::HearRooms(LevelOne& level)
{
    // Pending entries of each locked room; a room whose count falls to none has just unlocked.
    const std::size_t cells = level.m_lockable.size();
    std::vector<std::uint32_t> shut(cells, 0);
    for (std::uint32_t i = 0; i < level.m_pendingCount && i < level.m_pending.size(); ++i)
    {
        const std::int64_t cell = static_cast<std::int64_t>(level.m_pending[i]) - level.m_slotCount;
        if (cell >= 0 && static_cast<std::size_t>(cell) < cells && level.m_lockable[cell])
            ++shut[static_cast<std::size_t>(cell)];
    }
    m_flash.resize(cells, 0);
    if (m_primed && m_shutCells.size() == cells)
    {
        for (std::size_t c = 0; c < cells; ++c)
        {
            if (m_shutCells[c] > 0 && shut[c] == 0)
            {
                m_flash[c] = kCueDoorFlashFrames;
                Play(kCueUnlock, kAtPlayer);
            }
        }
    }
    m_shutCells = std::move(shut);
}

void GameplayCues::Remember(LevelOne& level)
{
    m_seen.resize(level.m_objects.size());
    // Only the watched objects' entries are ever read back.
    for (const WatchedEntry& w : m_watched)
    {
        const GameObject* o = level.m_objects[w.index];
        Seen& s = m_seen[w.index];
        s.shown = !o->IsHidden();
        s.active = w.kind == Watched::kProjectile && static_cast<const Projectile*>(o)->m_active;
        const bool isSwitch = w.kind == Watched::kSwitch;
        s.on = isSwitch && static_cast<const Item*>(o)->m_on;
        s.charge = isSwitch ? static_cast<const Item*>(o)->m_charge : 0;
    }
    m_lastHealth = level.GetPlayer()->m_health;
    m_lastReached = level.GetStairs()->m_reached;
    m_primed = true;
}
