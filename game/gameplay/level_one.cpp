// LevelOne's lifecycle (Load, CreateObjects, Initialize, Free, Unload), the frame's input and update
// order, and the level exit. Drawing is in gameplay_draw.cpp.
#include "game/gameplay/level_one.h"

#include "game/game_state.h"
#include "game/gameplay/flashlight.h"
#include "game/gameplay/gameplay_trace.h"
#include "game/gameplay/player_control.h"
#include "game/gameplay/projectiles.h"
#include "game/gameplay/traps_switches.h"
#include "game/knob.h"
#include "game/level/minimap.h"
#include "game/menu/menu_notice.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"
#include "game/objects/win_obj.h"
#include "game/world_view.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/system/input.h"

#include <algorithm>
#include <cmath>

namespace
{
const std::uint8_t kKeyEscape = 0x1B;

// What keeps a locked room shut: an enemy (alive again after every Initialize) or a switch not yet on.
// A switch stays on through a restart and would never free an entry again.
bool HoldsRoomShut(const GameObject* o)
{
    if (IsEnemyType(o->m_type))
        return true;
    return o->m_type == "Switch" && !static_cast<const Item*>(o)->m_on;
}

// Frames of the win sequence on the stairs.
const std::int32_t kStairsCountdown = 200;

// The music from its beginning: started paused, paused again, then played afresh.
void RestartMusic(SoundClip* music)
{
    QXAudioPlay(music->m_system, QX_AUDIO_CHANNEL_FREE, music->m_fmodSound, true, &music->m_channel);
    QXAudioChannelSetVolume(music->m_channel, gVolume);
    QXAudioChannelSetPaused(music->m_channel, false);
    QXAudioChannelSetVolume(music->m_channel, gVolume);
    QXAudioChannelSetPaused(music->m_channel, true);
    QXAudioPlay(music->m_system, QX_AUDIO_CHANNEL_FREE, music->m_fmodSound, false, &music->m_channel);
    QXAudioChannelSetVolume(music->m_channel, gVolume);
    QXAudioChannelSetPaused(music->m_channel, false);
}
} // namespace

Player* LevelOne::GetPlayer() const
{
    return m_objects.size() > kSlotPlayer ? static_cast<Player*>(m_objects[kSlotPlayer]) : nullptr;
}

Flashlight* LevelOne::GetFlashlight() const
{
    return m_objects.size() > kSlotFlashlight ? static_cast<Flashlight*>(m_objects[kSlotFlashlight])
                                              : nullptr;
}

WinObj* LevelOne::GetStairs() const
{
    return m_objects.size() > kSlotStairs ? static_cast<WinObj*>(m_objects[kSlotStairs]) : nullptr;
}

Minimap* LevelOne::GetMinimap() const
{
    return m_objects.size() > kSlotMinimap ? static_cast<Minimap*>(m_objects[kSlotMinimap]) : nullptr;
}

void LevelOne::Load()
{
    OpenSoundSystem();
    m_cues.Load(m_soundSystem);
    BuildLevelPaths();
    CreateObjects();
    GameplayTraceAttach(this);
    if (!ReadRoomMap())
    {
        RefuseLevel();
        return;
    }
    CreateProjectilePool();
    m_firstHurdle = BuildDoors();
    m_hurdleValueCount = ReadHurdles();
    ReadWalls();
    if (LevelRefused())
        RefuseLevel();
}

void LevelOne::RefuseLevel()
{
    // The loop still calls Initialize, which leaves a refused level alone, and then runs no frame. The
    // menu shows the console line's reason when it comes back.
    MenuNoticePost(m_levelFault);
    gNextState = Menu;
}

void LevelOne::CreateObjects()
{
    m_objects.insert(m_objects.end(), m_slotCount, nullptr);
    CreateGameplayTemplates(m_objects, m_soundSystem, gCurrentState);
    m_objects[kSlotFlashlight] = new Flashlight;
    m_objects[kSlotMinimap] = new Minimap;
}

void LevelOne::Initialize()
{
    if (LevelRefused())
        return;

    if (gFadeMode == FadeOut)
        m_fadeAlpha = 1.0f;
    else if (gFadeMode == FadeIn)
        m_fadeAlpha = 0.0f;
    m_paused = false;
    m_cues.Reset();
    QXGfxSetCamPosition(0.0f, 0.0f);

    RestartMusic(m_objects[kSlotTrapRoom]->m_sound);
    // The level plays at the player's volume, and the pause slider's knob starts there.
    m_objects[kSlotVolumeBtn]->m_transform->m_position.x = PauseKnobOffset(gVolume);

    std::uint32_t counted = 0;
    for (std::uint32_t i = m_slotCount; i < m_objects.size(); ++i)
    {
        GameObject* o = m_objects[i];
        PlaceRoom(i);
        PlaceDoor(i);
        if (o->m_type == "Projectile")
            ParkProjectile(static_cast<Projectile*>(o));
        if (IsEnemyType(o->m_type))
            EnemyReset(static_cast<Enemy*>(o), &gVolume);
        if (HoldsRoomShut(o))
            ++counted;
    }
    // A fresh list each time: the one of the run before is released here, not kept beside it.
    m_pending.assign(counted, 0);
    m_pendingCount = counted;

    PlaceHurdles(&m_firstHurdle, &m_hurdleValueCount);
    PlaceWalls();

    std::uint32_t next = 0;
    for (std::uint32_t i = m_slotCount; i < m_objects.size(); ++i)
    {
        const GameObject* o = m_objects[i];
        if (HoldsRoomShut(o))
            m_pending[next++] = static_cast<std::int32_t>(o->m_room);
    }

    BuildViewLists();

    GetStairs()->m_transform->m_position = StairsCentre();
    GetPlayer()->PlayerReset();
    Minimap* minimap = GetMinimap();
    minimap->Build(m_rows * m_cols, m_roomCentres);
    minimap->Reset(m_map, m_rows, m_cols);
}

void LevelOne::HandleInput()
{
    if (QXInputCheckTriggered(kKeyEscape))
        m_paused = !m_paused;
    // A player who switched to another program comes back to the pause menu, not to a lost life.
    if (QXInputCheckFocusLost())
        m_paused = true;
    if (m_paused || GetStairs()->m_reached)
    {
        PauseMenuInput();
        return;
    }
    Player* player = GetPlayer();
    PlayerInputStep(player);
    if (player->m_battery > 0.0f)
        GetFlashlight()->InputStep();
    else
        GetFlashlight()->LightOut();
}

void LevelOne::Update()
{
    if (!m_paused)
    {
        LevelExitCheck();

        Player* player = GetPlayer();
        Flashlight* light = GetFlashlight();
        const bool reached = GetStairs()->m_reached;
        for (std::size_t i = m_slotCount; i < m_objects.size(); ++i)
        {
            GameObject* o = m_objects[i];
            if (o->IsHidden())
                continue;
            const bool projectile = o->m_type == "Projectile";
            // Only the current room is live; pool projectiles are stepped wherever they are.
            if (!projectile && OutsideWorldWindow(o->m_transform->m_position))
                continue;

            o->PlaceCollider();
            if (projectile)
                ProjectileStep(static_cast<Projectile*>(o));
            else if (o->m_type == "Switch")
                light->LightTest(player, o, m_pending.data(), m_pendingCount);
            else if (IsEnemyType(o->m_type))
                EnemyStep(static_cast<Enemy*>(o));
            else if (o->m_type == "TrapWithProjectile")
                TrapFiringStep(static_cast<Item*>(o), player, m_objects, m_slotCount);

            player->PlaceCollider();
            // An enemy killed in its own step no longer touches the player this frame.
            if (!reached && !o->IsHidden())
                PlayerInteraction(o);
        }

        PlayerMovementStep(player);
        ClampPlayerToRoom(player);
        light->AimAndDrain(player);
    }
    PauseMenuLayout();
    m_cues.Step(*this);
    QXAudioSystemUpdate(m_soundSystem);
}

void LevelOne::BuildViewLists()
{
    m_viewFound = false;
    m_viewList = nullptr;
    m_viewLists.assign(m_roomCentres.size(), {});
    m_viewListsEnd = m_objects.size();
    const float halfWidth = static_cast<float>(QXGetWindowWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(QXGetWindowHeight()) * 0.5f;
    for (std::size_t cell = 0; cell < m_roomCentres.size(); ++cell)
    {
        // The window as the camera on this room's centre makes it, and the test OutsideWorldWindow makes.
        const QXVec2 c = m_roomCentres[cell];
        const float minX = c.x - halfWidth, maxX = c.x + halfWidth;
        const float minY = c.y - halfHeight, maxY = c.y + halfHeight;
        std::vector<std::uint32_t>& list = m_viewLists[cell];
        for (std::size_t i = m_slotCount; i < m_objects.size(); ++i)
        {
            const GameObject* o = m_objects[i];
            const QXVec2 p = o->m_transform->m_position;
            if (o->m_type == "Projectile" || !(p.x < minX || p.x > maxX || p.y < minY || p.y > maxY))
                list.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

std::size_t LevelOne::NextInView(std::size_t from)
{
    float camX = 0.0f;
    float camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    if (!m_viewFound || camX != m_viewCamera.x || camY != m_viewCamera.y)
    {
        const std::size_t cell = CellAt(camX, camY);
        m_viewList = cell < m_viewLists.size() ? &m_viewLists[cell] : nullptr;
        m_viewCamera = {camX, camY};
        m_viewFound = true;
    }
    // A table that has changed since the lists were built is walked whole.
    if (!m_viewList || m_objects.size() != m_viewListsEnd)
        return from;
    const auto next = std::lower_bound(m_viewList->begin(), m_viewList->end(), from);
    return next == m_viewList->end() ? m_viewListsEnd : *next;
}

std::size_t LevelOne::CellAt(float x, float y) const
{
    for (std::size_t cell = 0; cell < m_roomCentres.size(); ++cell)
    {
        if (m_roomCentres[cell].x == x && m_roomCentres[cell].y == y)
            return cell;
    }
    return m_roomCentres.size();
}

std::size_t LevelOne::CameraRoom() const
{
    float camX = 0.0f;
    float camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    const std::size_t cell = CellAt(camX, camY);
    return cell < m_roomCentres.size() && m_slotCount + cell < m_objects.size() ? m_slotCount + cell
                                                                                 : m_objects.size();
}

void LevelOne::LevelExitCheck()
{
    const QXVec2 p = GetPlayer()->m_transform->m_position;
    WinObj* stairs = GetStairs();
    const QXVec2 s = stairs->m_transform->m_position;
    if (std::fabs(p.x - s.x) > kStairsReach || std::fabs(p.y - s.y) > kStairsReach)
        return;
    --stairs->m_countdown;
    stairs->m_reached = true;
    if (stairs->m_countdown == 0)
        gFadeMode = FadeOut;
}

void LevelOne::LevelAdvance()
{
    GetStairs()->m_countdown = kStairsCountdown;
    QXGfxSetCamPosition(0.0f, 0.0f);
    if (gNextState == Level1)
        gNextState = Level2;
    else if (gNextState == Level2)
        gNextState = Level3;
    else if (gNextState == Level3)
        gNextState = Menu;
}

void LevelOne::Free()
{
    GetPlayer()->m_transform->m_position = {0.0f, 0.0f};
    for (std::size_t i = m_slotCount; i < m_objects.size(); ++i)
        m_objects[i]->m_transform->m_position = {0.0f, 0.0f};
    for (GameObject* o : m_objects)
    {
        if (o && o->m_sound)
            QXAudioChannelStop(o->m_sound->m_channel);
    }
    m_cues.Stop();
    GetMinimap()->Clear();
    // Every place has just been reset: no list fits until Initialize builds them again.
    m_viewLists.clear();
    m_viewListsEnd = 0;
    m_viewList = nullptr;
    m_viewFound = false;
    m_walledRoom.Clear();
    gFadeMode = FadeIn;
}

void LevelOne::Unload()
{
    GameplayTraceAttach(nullptr);

    delete m_objects[kSlotPlayer];
    m_objects[kSlotPlayer] = nullptr;
    delete m_objects[kSlotFlashlight];
    m_objects[kSlotFlashlight] = nullptr;
    delete m_objects[kSlotMinimap];
    m_objects[kSlotMinimap] = nullptr;
    DestroyObjects();

    // Emptied, not only released: a later Load whose map is missing finds no grid of this level.
    FreeLevelData();
    m_pending.clear();
    m_pending.shrink_to_fit();
    m_pendingCount = 0;
    m_viewLists.clear();
    m_viewLists.shrink_to_fit();
    m_viewListsEnd = 0;
    m_viewList = nullptr;
    m_viewFound = false;
    m_walledRoom.Clear();

    m_cues.Unload(); // its streams go before the system that made them
    CloseSoundSystem();
}
