// The soak's input writer: plays the game in process for a given number of frames with seeded random
// input and writes that input as an input script, which the real program (a sanitizer build, valgrind)
// then replays. Each frame's keys and cursor are decided just before the frame's input snapshot, from
// the state the previous frame left, and reach the game only through an input script, as in a replay.
//
// The input is biased so that a long run passes through every screen: it skips or waits out the splash,
// wanders the menu (Options with the knob and the full-screen switch, How to play, Credits, Exit then
// No) and then plays; in a level it alternates purposeful stretches (the autopilot's player walking to
// the stairs, so all three levels are reached) with stretches of random keys, mouse moves and clicks,
// the pause menu with its buttons, walks into enemies until dead, and after a death R or Enter.
//
//   gloamfell_soak_input SEED FRAMES SCRIPT_OUT [SUMMARY_OUT]
//
// QX_FIXED_FRAME_TIME=1 is set here. The last frame closes the window. The summary counts frames per
// state and the events the input caused. Depends on the game, its state loop and the autopilot's player.
#include "tests/e2e/autopilot/pilot.h"

#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/level.h"
#include "game/objects/game_object.h"
#include "game/objects/player.h"
#include "game/objects/templates.h"
#include "game/menu/menu.h"
#include "game/state_loop.h"

#include "engine/graphics/camera.h"
#include "engine/system/input.h"
#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace
{
const std::uint8_t kLButton = 0x01, kRButton = 0x02, kEnter = 0x0D, kEscape = 0x1B, kSpace = 0x20;
const std::uint8_t kW = 0x57, kA = 0x41, kS = 0x53, kD = 0x44, kQ = 0x51, kE = 0x45, kR = 0x52;
// Keys a random stretch may hold; Escape, Enter and R are pressed on purpose by the other stretches too.
const std::uint8_t kChaosKeys[] = {kW, kA, kS,       kD,       kW,     kA,     kS, kD,
                                   kQ, kE, kLButton, kRButton, kSpace, kEnter, kR, kEscape};

struct WorldPoint
{
    float x, y;
};
// Menu items, world units with the camera at the origin.
const WorldPoint kMenuPlay{0, 50}, kMenuOptions{0, -10}, kMenuHowTo{0, -90}, kMenuCredits{0, -150},
    kMenuExit{0, -210}, kMenuFullScreen{90, 40}, kMenuClose{-350, -250}, kMenuKnob{0, -65},
    kMenuNo{100, -180};
// Pause items, offsets from the camera.
const WorldPoint kPauseMainMenu{0, 50}, kPauseFullScreen{130, 195}, kPauseKnob{-9, 120}, kPauseExit{0, -25},
    kPauseNo{100, 5}, kPauseResume{0, 245};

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

    PilotInput Decide(std::uint32_t frame, std::uint32_t lastFrame)
    {
        const int state = gCurrentState;
        if (state != m_state)
            Enter(state);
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
        if (level)
            AimAtView(in, kPauseNo);
        else
            Aim(in, kMenuNo.x, kMenuNo.y);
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
            ++m_summary->levelEntries[state - Level1];
        m_state = state;
        m_step = 0;
        m_wait = 0;
        m_left = 0;
        m_wasDead = false;
    }

    // Cursor on a world point of the current view, in client pixels.
    static void Aim(PilotInput* in, float worldX, float worldY)
    {
        float camX = 0.0f, camY = 0.0f;
        QXGfxGetCamPosition(&camX, &camY);
        in->cursorX = static_cast<int>(std::lround((worldX - camX + 400.0f) * gQXScaleX));
        in->cursorY = static_cast<int>(std::lround((300.0f - (worldY - camY)) * gQXScaleY));
    }

    void AimAtView(PilotInput* in, WorldPoint offset)
    {
        float camX = 0.0f, camY = 0.0f;
        QXGfxGetCamPosition(&camX, &camY);
        Aim(in, camX + offset.x, camY + offset.y);
    }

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
    bool Activate(PilotInput* in, WorldPoint target, bool offsetFromCamera)
    {
        if (offsetFromCamera)
            AimAtView(in, target);
        else
            Aim(in, target.x, target.y);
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
            if (Activate(in, kMenuPlay, false))
                m_left = 0;
            break;
        case 1: // How to play or Credits: hover a while
            Release(in);
            Aim(in, 0, Chance(0.5) ? kMenuHowTo.y : kMenuCredits.y);
            --m_left;
            break;
        case 2: // Options: the full-screen switch, the knob dragged, Close
        {
            const WorldPoint steps[] = {kMenuOptions, kMenuFullScreen, kMenuKnob, kMenuClose};
            if (m_step == 2)
            {
                // Hover the knob first (a press acts on what the last frame hovered), then drag it
                // across its range and beyond.
                Aim(in, kMenuKnob.x, kMenuKnob.y);
                Release(in);
                in->down[kLButton] = m_wait > 3;
                if (m_wait > 3)
                    in->cursorX = static_cast<int>((400 + Roll(-80, 180)) * gQXScaleX);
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
            if (Activate(in, steps[m_step], false))
            {
                m_summary->fullScreenToggles += m_step == 1;
                if (++m_step == 4)
                    m_left = 0;
            }
            break;
        }
        case 3: // Exit, then No
            if (Activate(in, m_step == 0 ? kMenuExit : kMenuNo, false) && ++m_step == 2)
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
        if (dead && !m_wasDead)
        {
            ++m_summary->deaths;
            m_left = 0;
        }
        m_wasDead = dead;
        if (dead)
        {
            // After the lose screen has shown a while: R restarts, now and then Enter goes to the menu.
            Release(in);
            if (++m_wait > Roll(30, 90))
            {
                const bool toMenu = Chance(0.15);
                in->down[toMenu ? kEnter : kR] = true;
                m_summary->restarts += toMenu ? 0 : 1;
                m_wait = 0;
            }
            return;
        }
        if (m_left <= 0)
            PickLevelStretch();
        --m_left;
        switch (m_stretch)
        {
        case Pilot_:
        {
            const bool close = in->close;
            *in = m_pilot.Decide();
            in->close = close;
            break;
        }
        case Chaos:
            if (Chance(0.08))
            {
                const std::uint8_t key = kChaosKeys[Roll(0, sizeof kChaosKeys - 1)];
                in->down[key] = !in->down[key];
                m_summary->pauses += key == kEscape && in->down[key];
            }
            if (Chance(0.1))
                RandomCursor(in);
            break;
        case Pause:
            DecidePause(in);
            break;
        case Suicide:
            WalkIntoEnemy(in, player);
            break;
        }
    }

    void PickLevelStretch()
    {
        const int r = Roll(0, 99);
        m_step = 0;
        m_wait = 0;
        if (r < 50)
        {
            m_stretch = Pilot_;
            m_left = Roll(100, 800);
        }
        else if (r < 75)
        {
            m_stretch = Chaos;
            m_left = Roll(30, 300);
        }
        else if (r < 87)
        {
            m_stretch = Pause;
            m_left = 100000; // ends itself
        }
        else
        {
            m_stretch = Suicide;
            m_left = 900;
        }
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
                ++m_summary->pauses;
                m_step = gGame.m_paused ? Roll(1, 5) : 9;
                m_wait = 0;
            }
            break;
        case 1: // the full-screen switch, then resume
            if (Activate(in, kPauseFullScreen, true))
            {
                ++m_summary->fullScreenToggles;
                m_step = 8;
            }
            break;
        case 2: // the knob dragged
            AimAtView(in, kPauseKnob);
            in->down[kLButton] = m_wait > 3;
            if (m_wait > 3)
                in->cursorX = static_cast<int>((400 + Roll(-80, 220)) * gQXScaleX);
            if (++m_wait > 40)
            {
                m_wait = 0;
                m_step = 8;
            }
            break;
        case 3: // Exit, then No
            if (Activate(in, m_sub == 0 ? kPauseExit : kPauseNo, true) && ++m_sub == 2)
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
            if (m_sub == 2 || Activate(in, kPauseMainMenu, true))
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
                Activate(in, kPauseResume, true);
            else
                in->down[kEscape] = (m_wait++ % 6) < 2;
            break;
        default:
            m_left = 0;
            break;
        }
    }

    // Walks straight at the nearest enemy of the view, or wanders when there is none.
    void WalkIntoEnemy(PilotInput* in, const Player* player)
    {
        float camX = 0.0f, camY = 0.0f;
        QXGfxGetCamPosition(&camX, &camY);
        const QXVec2 p = player->m_transform->m_position;
        const GameObject* nearest = nullptr;
        float best = 1e9f;
        for (std::size_t i = gGame.m_slotCount; i < gGame.m_objects.size(); ++i)
        {
            const GameObject* o = gGame.m_objects[i];
            if (o->IsHidden() || (o->m_type != "Enemy" && o->m_type != "EnemyWithProjectile"))
                continue;
            const QXVec2 e = o->m_transform->m_position;
            if (std::fabs(e.x - camX) > 400.0f || std::fabs(e.y - camY) > 300.0f)
                continue;
            const float d = std::hypot(e.x - p.x, e.y - p.y);
            if (d < best)
            {
                best = d;
                nearest = o;
            }
        }
        Release(in);
        if (!nearest)
        {
            m_stretch = Chaos;
            return;
        }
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
    bool m_wasDead = false;
};

// Turns each frame's decision into the script line that changes the held state into it, applies it
// through the script the input layer reads, and keeps the text.
class Recorder
{
  public:
    explicit Recorder(QXInputScript* script) : m_script(script) {}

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
        m_script->lines.push_back(line);
        m_text << '@' << frame << ' ' << text.str() << '\n';
    }

    std::string Text() const { return m_text.str(); }

  private:
    static void Separate(std::ostringstream* text)
    {
        if (text->tellp() > 0)
            *text << "; ";
    }

    QXInputScript* m_script;
    PilotInput m_held;
    std::ostringstream m_text;
};

// The program's state loop, with the soak's decision before every frame.
void RunSoak(SoakInput* soak, Recorder* recorder, std::uint32_t frames)
{
    std::uint32_t frame = 0;
    RunStateLoop(&gMenu, &gGame, [&] {
        recorder->Record(frame, soak->Decide(frame, frames - 1));
        ++frame;
    });
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s SEED FRAMES SCRIPT_OUT [SUMMARY_OUT]\n", argv[0]);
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

    if (!StartUp())
    {
        ShutDown();
        return 1;
    }
    QXInputScript script;
    QXInputUseScript(&script);
    Summary summary;
    SoakInput soak(seed, &summary);
    Recorder recorder(&script);
    RunSoak(&soak, &recorder, static_cast<std::uint32_t>(frames));
    QXInputUseScript(nullptr);
    ShutDown();

    std::ofstream(argv[3]) << "# Written by gloamfell_soak_input, seed " << seed << ", " << frames
                           << " frames. Replay with QX_FIXED_FRAME_TIME=1.\n"
                           << recorder.Text();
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
