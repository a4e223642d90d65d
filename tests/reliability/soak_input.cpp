// The soak's input writer: plays the game in process for a given number of frames with seeded random
// input and writes that input as an input script, which the real program (a sanitizer build, valgrind)
// then replays. Each frame's keys and cursor are decided just before the frame's input snapshot, from
// the state the previous frame left, and reach the game only through an input script, as in a replay.
//
// The input is biased so that a long run passes through every screen: it skips or waits out the splash,
// wanders the menu (Options with the knob and the full-screen switch, How to play, Credits, Exit then
// No) and then plays; in a level it alternates purposeful stretches (the autopilot's player walking to
// the stairs) with stretches of random keys, mouse moves and clicks, the pause menu with its buttons,
// walks into enemies or traps until dead, and after a death R or Enter. Until the run has seen the pause
// menu, a death, a restart and the third level, it steers towards them: the pause menu and a death
// first, then mostly the autopilot's road to the stairs, and nothing that leads back to the main menu.
// The road comes from the level being played, so whatever the levels, the run reaches all three.
// Buttons are aimed at where the game itself placed them this frame.
//
//   gloamfell_soak_input SEED FRAMES SCRIPT_OUT [SUMMARY_OUT [HEAP_OUT]]
//
// QX_FIXED_FRAME_TIME=1 is set here. The last frame closes the window. The summary counts frames per
// state and the events the run went through. HEAP_OUT gets "frame state full_screen bytes" every
// kHeapEvery frames and at the first frame of every state entered: the bytes in use in heap blocks under
// kLargeBlock, the allocator's own count (so neither the pages the allocator keeps nor a sanitizer's
// quarantine count). Depends on the game, its state loop and the autopilot's player.
#include "tests/e2e/autopilot/pilot.h"

#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/gameplay/pause_menu.h"
#include "game/level.h"
#include "game/menu/menu.h"
#include "game/objects/game_object.h"
#include "game/objects/player.h"
#include "game/objects/templates.h"
#include "game/state_loop.h"

#include "engine/graphics/camera.h"
#include "engine/system/input.h"
#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define QX_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_SOAK_ASAN 1
#endif
#endif
#ifdef QX_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace
{
const std::uint8_t kLButton = 0x01, kRButton = 0x02, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20;
const std::uint8_t kW = 0x57, kA = 0x41, kS = 0x53, kD = 0x44, kQ = 0x51, kE = 0x45, kR = 0x52;
// Keys a random stretch may hold; Escape, Enter and R are pressed on purpose by the other stretches too.
const std::uint8_t kChaosKeys[] = {kW, kA, kS,       kD,       kW,     kA,     kS, kD,
                                   kQ, kE, kLButton, kRButton, kSpace, kEnter, kR, kEscape};

// Frames between two heap samples.
const std::uint32_t kHeapEvery = 10;
// Frames a visit to a level may take, while the third level has not been seen, before the writer gives
// it up for a death and a restart (the autopilot's road is blocked, say, by a light gone out): twice the
// autopilot's longest level (5495 frames), since the random stretches between slow the road down.
const int kLevelPatience = 11000;

struct WorldPoint
{
    float x, y;
};

// Where the game put a button this frame, world units: the menu's and the gameplay's tables.
WorldPoint MenuItem(std::int32_t index)
{
    const QXVec2 p = gMenu.m_objects[static_cast<std::size_t>(index)]->GetTransform()->m_position;
    return {p.x, p.y};
}

WorldPoint PauseItem(std::size_t slot)
{
    const QXVec2 p = gGame.m_objects[slot]->m_transform->m_position;
    return {p.x, p.y};
}

// Heap blocks of this size or more are not counted: they are the software GL driver's buffers for the
// window's size (6 MB more in full screen) and a level's pictures, which follow the window and the level
// rather than the time played. The game has the allocator map them from the system (StartUp's fixed
// threshold), so a leak of them shows in the resident memory instead.
const std::size_t kLargeBlock = 128 * 1024;

#ifdef QX_SOAK_ASAN
// The sanitizer's allocator counts every block alike: the writer counts the small ones itself.
std::atomic<std::int64_t> sSmallBytes{0};

void CountMalloc(const volatile void*, std::size_t size)
{
    if (size < kLargeBlock)
        sSmallBytes += static_cast<std::int64_t>(size);
}

void CountFree(const volatile void* block)
{
    const std::size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(block));
    if (size < kLargeBlock)
        sSmallBytes -= static_cast<std::int64_t>(size);
}
#endif

// Starts counting the heap; before the game starts.
void StartHeapCount()
{
#ifdef QX_SOAK_ASAN
    __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
#endif
}

// The bytes in use in heap blocks under kLargeBlock.
std::int64_t HeapInUse()
{
#ifdef QX_SOAK_ASAN
    return sSmallBytes.load();
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

enum Stretch
{
    Pilot_,
    Chaos,
    Pause,
    Suicide
};

struct Summary
{
    std::uint64_t framesPerState[6] = {};
    int levelEntries[3] = {};
    int deaths = 0, restarts = 0, menuReturns = 0, pauses = 0, fullScreenToggles = 0, splashSkips = 0;
};

class SoakInput
{
  public:
    SoakInput(unsigned seed, Summary* summary) : m_rng(seed), m_pilot(3), m_summary(summary) {}

    /// Takes in a state entered since the last frame. Called before that frame's heap sample, so a level
    /// visit's first sample is taken with the fresh pilot of that visit in place.
    void Notice(int state)
    {
        if (state != m_state)
            Enter(state);
    }

    PilotInput Decide(std::uint32_t frame, std::uint32_t lastFrame)
    {
        const int state = gCurrentState;
        Notice(state);
        ++m_summary->framesPerState[std::clamp(state, 0, 5)];

        PilotInput in = m_last;
        in.close = frame >= lastFrame;
        if (state == Menu)
            DecideMenu(&in);
        else if (state >= Level1 && state <= Level3)
            DecideLevel(&in);
        AnswerNoToExit(&in, state);
        m_last = in;
        return in;
    }

    // A Yes in an exit confirmation would end the run long before its frames are played: whatever opened
    // the confirmation (an errand, a random click), the soak answers No. The No is hovered for a few
    // frames before the press, because a press acts on what the last frame hovered, which may be Yes.
    void AnswerNoToExit(PilotInput* in, int state)
    {
        const bool level = state >= Level1 && state <= Level3;
        const std::vector<GameObject*>& table = level ? gGame.m_objects : gMenu.m_objects;
        const std::size_t yes = level ? std::size_t{kSlotYes} : std::size_t{kMenuYes};
        const bool asking = (level || state == Menu) && yes < table.size() && table[yes] &&
                            !table[yes]->IsHidden() && (!level || gGame.m_paused);
        if (!asking)
        {
            m_answeringNo = 0;
            return;
        }
        Release(in);
        Aim(in, level ? PauseItem(kSlotNo) : MenuItem(kMenuNo));
        in->down[kLButton] = m_answeringNo >= 3 && m_answeringNo <= 4;
        m_answeringNo = (m_answeringNo + 1) % 8;
    }

  private:
    int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    void Enter(int state)
    {
        if (state == Menu && m_state >= Level1)
            ++m_summary->menuReturns;
        if (state >= Level1 && state <= Level3)
        {
            ++m_summary->levelEntries[state - Level1];
            m_visitFrames = 0;
            // A fresh pilot: what it worked out of the last level's rooms (up to a few hundred kilobytes)
            // would otherwise still be held when this visit's heap is first sampled.
            m_pilot = Pilot(3);
        }
        m_state = state;
        m_step = 0;
        m_wait = 0;
        m_left = 0;
        m_wasDead = false;
        m_wasPaused = false;
    }

    // What the run has still to go through; while any is missing the writer steers towards it.
    bool NeedPause() const { return m_summary->pauses == 0; }
    bool NeedDeath() const { return m_summary->deaths == 0; }
    bool NeedRestart() const { return m_summary->restarts == 0; }
    bool NeedLevels() const { return m_summary->levelEntries[Level3 - Level1] == 0; }
    // Nothing may lead back to the main menu (and so to the first level) before the third is reached.
    bool Steering() const { return NeedPause() || NeedDeath() || NeedRestart() || NeedLevels(); }

    // Cursor on a world point of the current view, in client pixels.
    static void Aim(PilotInput* in, WorldPoint world)
    {
        float camX = 0.0f, camY = 0.0f;
        QXGfxGetCamPosition(&camX, &camY);
        in->cursorX = static_cast<int>(std::lround((world.x - camX + 400.0f) * gQXScaleX));
        in->cursorY = static_cast<int>(std::lround((300.0f - (world.y - camY)) * gQXScaleY));
    }

    // The cursor's x for a knob dragged to offset (world units) from the camera, client pixels.
    static int KnobCursorX(int offset) { return static_cast<int>((400 + offset) * gQXScaleX); }

    void RandomCursor(PilotInput* in)
    {
        // Mostly inside the client area, sometimes beyond its edges (the cursor is not clamped).
        const int w = static_cast<int>(800 * gQXScaleX), h = static_cast<int>(600 * gQXScaleY);
        in->cursorX = Chance(0.05) ? Roll(-200, w + 200) : Roll(0, w - 1);
        in->cursorY = Chance(0.05) ? Roll(-200, h + 200) : Roll(0, h - 1);
    }

    static void Release(PilotInput* in) { std::fill(std::begin(in->down), std::end(in->down), false); }

    // Hover a target for a few frames, then press one of the four activations and let go. Returns true
    // once the press is over.
    bool Activate(PilotInput* in, WorldPoint target)
    {
        Aim(in, target);
        ++m_wait;
        const std::uint8_t keys[] = {kLButton, kLButton, kEnter, kSpace};
        if (m_wait == 4)
            m_activation = keys[Roll(0, 3)];
        Release(in);
        in->down[m_activation] = m_wait >= 4 && m_wait <= 5;
        if (m_wait < 8)
            return false;
        m_wait = 0;
        return true;
    }

    void DecideMenu(PilotInput* in)
    {
        if (gFadeMode == Splash)
        {
            // Either skip the splash with a click a little way in, or wait it out.
            Release(in);
            if (m_step == 0)
                m_step = Chance(0.5) ? Roll(3, 120) : -1;
            if (++m_wait == m_step)
            {
                in->down[kLButton] = true;
                ++m_summary->splashSkips;
            }
            return;
        }
        if (gFadeMode != Shown)
        {
            Release(in);
            RandomCursor(in);
            return;
        }
        if (m_left <= 0)
            PickMenuErrand();
        switch (m_errand)
        {
        case 0: // Play
            if (Activate(in, MenuItem(kMenuPlay)))
                m_left = 0;
            break;
        case 1: // How to play or Credits: hover a while
            Release(in);
            Aim(in, MenuItem(Chance(0.5) ? kMenuHowToPlay : kMenuCredits));
            --m_left;
            break;
        case 2: // Options: the full-screen switch, the knob dragged, Close
        {
            const MenuObject steps[] = {kMenuOptions, kMenuFullScreen, kMenuVolumeKnob, kMenuClose};
            if (m_step == 2)
            {
                // Hover the knob first (a press acts on what the last frame hovered), then drag it
                // across its range and beyond.
                Aim(in, MenuItem(kMenuVolumeKnob));
                Release(in);
                in->down[kLButton] = m_wait > 3;
                if (m_wait > 3)
                    in->cursorX =
                        KnobCursorX(Roll(static_cast<int>(kKnobMinX) - 50, static_cast<int>(kKnobMaxX) + 50));
                if (++m_wait > 24)
                {
                    in->down[kLButton] = false;
                    m_wait = 0;
                    ++m_step;
                }
                break;
            }
            const bool fullScreen = gQXScaleX != 1.0f || gQXScaleY != 1.0f;
            if (m_step == 1 && m_wait == 0 && !Chance(fullScreen ? 0.9 : 0.2))
            {
                ++m_step;
                break;
            }
            if (Activate(in, MenuItem(steps[m_step])))
            {
                m_summary->fullScreenToggles += m_step == 1;
                if (++m_step == 4)
                    m_left = 0;
            }
            break;
        }
        case 3: // Exit, then No
            if (Activate(in, MenuItem(m_step == 0 ? kMenuExit : kMenuNo)) && ++m_step == 2)
                m_left = 0;
            break;
        default: // random mouse moves and clicks away from the buttons' centres
            Release(in);
            if (Chance(0.1))
                RandomCursor(in);
            in->down[kLButton] = Chance(0.05);
            --m_left;
            break;
        }
    }

    void PickMenuErrand()
    {
        // A visit mostly starts in Options, where the full-screen switch is turned off (every visit to
        // the menu starts full screen, and the software renderer of a test machine is slow at that size).
        // Play becomes likelier with every errand, so a visit ends within a few of them.
        if (m_menuErrands++ == 0 && Chance(0.85))
            m_errand = 2;
        else
            m_errand = Chance(0.2 * m_menuErrands) ? 0 : Roll(1, 4);
        if (m_errand == 0)
            m_menuErrands = 0;
        m_step = 0;
        m_wait = 0;
        m_left = m_errand == 1 || m_errand == 4 ? Roll(20, 120) : 1;
    }

    void DecideLevel(PilotInput* in)
    {
        Player* player = gGame.GetPlayer();
        const bool dead = player->m_health <= 0.0f;
        ++m_visitFrames;
        if (dead && !m_wasDead)
        {
            ++m_summary->deaths;
            m_left = 0;
        }
        // A restart runs the level again without leaving its state: the player is simply alive again.
        if (m_wasDead && !dead)
        {
            ++m_summary->restarts;
            m_visitFrames = 0;
        }
        m_wasDead = dead;
        if (gGame.m_paused && !m_wasPaused)
            ++m_summary->pauses;
        m_wasPaused = gGame.m_paused;
        if (dead)
        {
            // After the lose screen has shown a while: R restarts, now and then Enter goes to the menu.
            Release(in);
            if (++m_wait > Roll(30, 90))
            {
                const bool toMenu = !Steering() && Chance(0.15);
                in->down[toMenu ? kEnter : kR] = true;
                m_wait = 0;
            }
            return;
        }
        if (m_left <= 0)
            PickLevelStretch();
        --m_left;
        if (gGame.m_paused && m_stretch != Pause && m_stretch != Chaos)
        {
            // A pause left open by a random stretch: Escape closes it.
            Release(in);
            in->down[kEscape] = (m_unpause++ % 6) < 2;
            return;
        }
        m_unpause = 0;
        switch (m_stretch)
        {
        case Pilot_:
            FollowPilot(in);
            break;
        case Chaos:
            if (Chance(0.08))
            {
                const std::uint8_t key = kChaosKeys[Roll(0, sizeof kChaosKeys - 1)];
                // No random pause while steering: its random clicks could take the main-menu button.
                if (key != kEscape || !Steering())
                    in->down[key] = !in->down[key];
            }
            if (Chance(0.1))
                RandomCursor(in);
            break;
        case Pause:
            DecidePause(in);
            break;
        case Suicide:
            WalkIntoHarm(in, player);
            break;
        }
    }

    // The autopilot's keys and cursor; the soak alone decides when the run ends.
    void FollowPilot(PilotInput* in)
    {
        const bool close = in->close;
        *in = m_pilot.Decide();
        in->close = close;
    }

    void PickLevelStretch()
    {
        m_step = 0;
        m_wait = 0;
        if (Steering())
        {
            PickSteeringStretch();
            return;
        }
        const int r = Roll(0, 99);
        if (r < 70)
            Start(Pilot_, Roll(200, 800));
        else if (r < 85)
            Start(Chaos, Roll(30, 300));
        else if (r < 95)
            Start(Pause, 100000); // ends itself
        else
            Start(Suicide, 900);
    }

    // The pause menu first, then a death (and the restart after it), then the road to the stairs with
    // short random stretches between; a visit that takes too long ends in a death and a restart.
    void PickSteeringStretch()
    {
        if (NeedPause())
            Start(Pause, 100000);
        else if (NeedDeath() || m_visitFrames > kLevelPatience)
            Start(Suicide, 900);
        else
        {
            const int r = Roll(0, 99);
            if (r < 80)
                Start(Pilot_, Roll(300, 800));
            else if (r < 90)
                Start(Chaos, Roll(30, 120));
            else
                Start(Pause, 100000);
        }
    }

    void Start(Stretch stretch, int frames)
    {
        m_stretch = stretch;
        m_left = frames;
    }

    void DecidePause(PilotInput* in)
    {
        Release(in);
        switch (m_step)
        {
        case 0: // open
            in->down[kEscape] = m_wait++ < 2;
            if (m_wait > 4)
            {
                // The main menu (errand 5) only once the run has no more to reach.
                m_step = gGame.m_paused ? Roll(1, Steering() ? 4 : 5) : 9;
                m_wait = 0;
            }
            break;
        case 1: // the full-screen switch, then resume
            if (Activate(in, PauseItem(kSlotFullscreenBtn)))
            {
                ++m_summary->fullScreenToggles;
                m_step = 8;
            }
            break;
        case 2: // the knob dragged
            Aim(in, PauseItem(kSlotVolumeBtn));
            in->down[kLButton] = m_wait > 3;
            if (m_wait > 3)
                in->cursorX = KnobCursorX(
                    Roll(static_cast<int>(kVolumeKnobMin) - 50, static_cast<int>(kVolumeKnobMax) + 50));
            if (++m_wait > 40)
            {
                m_wait = 0;
                m_step = 8;
            }
            break;
        case 3: // Exit, then No
            if (Activate(in, PauseItem(m_sub == 0 ? kSlotExitBtn : kSlotNo)) && ++m_sub == 2)
            {
                m_sub = 0;
                m_step = 8;
            }
            break;
        case 4: // random moves and clicks over the menu
            if (Chance(0.1))
                RandomCursor(in);
            in->down[kLButton] = Chance(0.04);
            if (++m_wait > 120 || !gGame.m_paused)
                m_step = gGame.m_paused ? 8 : 9;
            break;
        case 5: // now and then the main menu, more often the longer the run has been in the third level
            if (m_sub == 0)
                m_sub = Chance(0.25 + (m_summary->framesPerState[Level3] > 20000 ? 0.4 : 0.0)) ? 1 : 2;
            if (m_sub == 2 || Activate(in, PauseItem(kSlotMainMenuBtn)))
            {
                m_sub = 0;
                m_step = 8;
            }
            break;
        case 8: // close with Resume or Escape
            if (!gGame.m_paused)
            {
                m_step = 9;
                break;
            }
            if (Chance(0.5))
                Activate(in, PauseItem(kSlotResume));
            else
                in->down[kEscape] = (m_wait++ % 6) < 2;
            break;
        default:
            m_left = 0;
            break;
        }
    }

    // Walks straight at the nearest enemy of the view, or else at its nearest trap; when the view holds
    // neither, or a wall stops the walk, the autopilot's road leads on to rooms that do.
    void WalkIntoHarm(PilotInput* in, const Player* player)
    {
        float camX = 0.0f, camY = 0.0f;
        QXGfxGetCamPosition(&camX, &camY);
        const QXVec2 p = player->m_transform->m_position;
        const bool still = std::fabs(p.x - m_harmFrom.x) < 0.5f && std::fabs(p.y - m_harmFrom.y) < 0.5f;
        m_harmStill = still ? m_harmStill + 1 : 0;
        m_harmFrom = p;
        if (m_harmStill > kHarmPatience)
            m_harmBlockedRoom = {camX, camY};
        if (m_harmBlockedRoom.x == camX && m_harmBlockedRoom.y == camY)
        {
            FollowPilot(in);
            return;
        }
        const GameObject* nearest = nullptr;
        bool nearestIsEnemy = false;
        float best = 1e9f;
        for (std::size_t i = gGame.m_slotCount; i < gGame.m_objects.size(); ++i)
        {
            const GameObject* o = gGame.m_objects[i];
            const bool enemy = o->m_type == "Enemy" || o->m_type == "EnemyWithProjectile";
            const bool trap = o->m_type == "Trap" || o->m_type == "TrapWithProjectile";
            if (o->IsHidden() || !(enemy || trap))
                continue;
            const QXVec2 e = o->m_transform->m_position;
            if (std::fabs(e.x - camX) > 400.0f || std::fabs(e.y - camY) > 300.0f)
                continue;
            const float d = std::hypot(e.x - p.x, e.y - p.y);
            // An enemy in the view comes before any trap.
            if (!nearest || (enemy && !nearestIsEnemy) || (enemy == nearestIsEnemy && d < best))
            {
                best = d;
                nearest = o;
                nearestIsEnemy = enemy;
            }
        }
        if (!nearest)
        {
            FollowPilot(in);
            return;
        }
        Release(in);
        const QXVec2 e = nearest->m_transform->m_position;
        in->down[kD] = e.x > p.x + 5.0f;
        in->down[kA] = e.x < p.x - 5.0f;
        in->down[kW] = e.y > p.y + 5.0f;
        in->down[kS] = e.y < p.y - 5.0f;
    }

    std::mt19937 m_rng;
    Pilot m_pilot;
    Summary* m_summary;
    PilotInput m_last;
    int m_state = -1;
    Stretch m_stretch = Pilot_;
    int m_errand = 0, m_menuErrands = 0;
    int m_step = 0, m_wait = 0, m_left = 0, m_sub = 0;
    std::uint8_t m_activation = kLButton;
    int m_answeringNo = 0;
    int m_unpause = 0;
    int m_visitFrames = 0; // frames of the current visit to a level
    // A walk into harm that a wall stops: frames without a step, and the room (its centre) where that
    // happened, left by the autopilot's road.
    static constexpr int kHarmPatience = 60;
    QXVec2 m_harmFrom{0.0f, 0.0f};
    int m_harmStill = 0;
    QXVec2 m_harmBlockedRoom{1e9f, 1e9f};
    bool m_wasDead = false;
    bool m_wasPaused = false;
};

// Turns each frame's decision into the script line that changes the held state into it, applies it
// through the script the input layer reads, and writes the text out. Neither the applied lines nor the
// text stay in memory, so the writer's heap does not grow with the run and its growth is the game's.
class Recorder
{
  public:
    Recorder(QXInputScript* script, std::ostream* text) : m_script(script), m_text(text) {}

    void Record(std::uint32_t frame, const PilotInput& wanted)
    {
        QXInputScriptLine line;
        line.frame = frame;
        std::ostringstream text;
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool down = pass == 1;
            QXInputScriptCommand c;
            c.kind = down ? QXInputScriptCommand::Down : QXInputScriptCommand::Up;
            for (int k = 1; k < 256; ++k)
            {
                if (wanted.down[k] != m_held.down[k] && wanted.down[k] == down)
                    c.keys.push_back(static_cast<std::uint8_t>(k));
            }
            if (c.keys.empty())
                continue;
            Separate(&text);
            text << (down ? "down" : "up");
            for (std::uint8_t k : c.keys)
                text << " 0x" << std::hex << int(k) << std::dec;
            line.commands.push_back(c);
        }
        if (wanted.cursorX != m_held.cursorX || wanted.cursorY != m_held.cursorY)
        {
            QXInputScriptCommand c;
            c.kind = QXInputScriptCommand::Cursor;
            c.x = wanted.cursorX;
            c.y = wanted.cursorY;
            line.commands.push_back(c);
            Separate(&text);
            text << "cursor " << c.x << ' ' << c.y;
        }
        if (wanted.close)
        {
            QXInputScriptCommand c;
            c.kind = QXInputScriptCommand::Close;
            line.commands.push_back(c);
            Separate(&text);
            text << "close";
        }
        m_held = wanted;
        if (line.commands.empty())
            return;
        // Every line so far has been applied (the held keys and cursor stay in the script): drop them.
        if (m_script->next == m_script->lines.size())
        {
            m_script->lines.clear();
            m_script->next = 0;
        }
        m_script->lines.push_back(line);
        *m_text << '@' << frame << ' ' << text.str() << '\n';
    }

  private:
    static void Separate(std::ostringstream* text)
    {
        if (text->tellp() > 0)
            *text << "; ";
    }

    QXInputScript* m_script;
    PilotInput m_held;
    std::ostream* m_text;
};

// The program's state loop, with the soak's decision before every frame and a heap sample, taken as the
// previous frame left it, every kHeapEvery frames and before the first frame of every state entered (so
// that each visit's samples start where it starts, before its sounds fill their buffers, and after the
// soak has taken in the state: the last level's pilot is gone by then).
void RunSoak(SoakInput* soak, Recorder* recorder, std::uint32_t frames, std::ostream* heap)
{
    std::uint32_t frame = 0;
    std::int32_t sampledState = -1;
    RunStateLoop(&gMenu, &gGame,
                 [&]
                 {
                     const bool entered = gCurrentState != sampledState;
                     sampledState = gCurrentState;
                     soak->Notice(gCurrentState);
                     if (heap && (frame % kHeapEvery == 0 || entered))
                     {
                         const bool fullScreen = gQXScaleX != 1.0f || gQXScaleY != 1.0f;
                         *heap << frame << ' ' << gCurrentState << ' ' << fullScreen << ' ' << HeapInUse()
                               << '\n';
                     }
                     recorder->Record(frame, soak->Decide(frame, frames - 1));
                     ++frame;
                 });
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s SEED FRAMES SCRIPT_OUT [SUMMARY_OUT [HEAP_OUT]]\n", argv[0]);
        return 2;
    }
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const long frames = std::strtol(argv[2], nullptr, 10);
    if (frames < 1)
    {
        std::fprintf(stderr, "%s: FRAMES must be at least 1\n", argv[0]);
        return 2;
    }
    unsetenv("QX_INPUT_SCRIPT");
    unsetenv("QX_MAX_FRAMES");
    setenv("QX_FIXED_FRAME_TIME", "1", 1);

    StartHeapCount();
    if (!StartUp())
    {
        ShutDown();
        return 1;
    }
    QXInputScript script;
    QXInputUseScript(&script);
    Summary summary;
    SoakInput soak(seed, &summary);
    std::ofstream text(argv[3]);
    text << "# Written by gloamfell_soak_input, seed " << seed << ", " << frames
         << " frames. Replay with QX_FIXED_FRAME_TIME=1.\n";
    Recorder recorder(&script, &text);
    std::ofstream heap;
    if (argc > 5)
        heap.open(argv[5]);
    RunSoak(&soak, &recorder, static_cast<std::uint32_t>(frames), heap.is_open() ? &heap : nullptr);
    QXInputUseScript(nullptr);
    ShutDown();

    text.close();
    std::ostringstream report;
    const char* names[] = {"menu", "restart", "level1", "level2", "level3", "quit"};
    for (int s = 0; s < 6; ++s)
        report << "frames_" << names[s] << '=' << summary.framesPerState[s] << '\n';
    for (int n = 0; n < 3; ++n)
        report << "entries_level" << n + 1 << '=' << summary.levelEntries[n] << '\n';
    report << "deaths=" << summary.deaths << "\nrestarts=" << summary.restarts
           << "\nmenu_returns=" << summary.menuReturns << "\npauses=" << summary.pauses
           << "\nfull_screen_toggles=" << summary.fullScreenToggles
           << "\nsplash_skips=" << summary.splashSkips << '\n';
    std::fputs(report.str().c_str(), stdout);
    if (argc > 4)
        std::ofstream(argv[4]) << report.str();
    return 0;
}
