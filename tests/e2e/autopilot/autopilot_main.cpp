// The autopilot: plays the game from the splash through levels 1 to N and writes the input it used as
// an input script that the real program replays. It runs the program's own start-up, frames and
// shut-down, with the pilot deciding each frame's keys and cursor just before the frame's input snapshot;
// the decisions reach the game only through an input script, exactly as a replay feeds them.
//
//   gloamfell_autopilot [--careless] LEVELS SCRIPT_OUT [REPORT_OUT]
//
// --careless plays as a newcomer might (see Pilot): for measuring how long the levels take such a player.
//
// Run it with QX_FIXED_FRAME_TIME=1 (set here when missing) and, to compare with a replay, QX_TRACE.
// Exit status 0 when every level was finished, 3 when not, 1 when the window could not start.
#include "tests/e2e/autopilot/pilot.h"

#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/level.h"
#include "game/state_loop.h"

#include "engine/system/input.h"
#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Key names the input script reads, by virtual-key code; the pilot uses only these.
const char* KeyName(int code)
{
    switch (code)
    {
    case 0x01:
        return "LBUTTON";
    case 0x0D:
        return "RETURN";
    case 0x1B:
        return "ESCAPE";
    case 0x20:
        return "SPACE";
    default:
        break;
    }
    static char name[2][8];
    static int which = 0;
    which ^= 1;
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        std::snprintf(name[which], sizeof name[which], "%c", code);
    else
        std::snprintf(name[which], sizeof name[which], "0x%02X", code);
    return name[which];
}

// Turns each frame's decision into the script line that changes the held state into it, applies it
// through the script the input layer reads, and keeps the text.
class ScriptRecorder
{
  public:
    explicit ScriptRecorder(QXInputScript* script) : m_script(script) {}

    void Record(std::uint32_t frame, const PilotInput& wanted)
    {
        QXInputScriptLine line;
        line.frame = frame;
        std::string text;
        QXInputScriptCommand down, up;
        down.kind = QXInputScriptCommand::Down;
        up.kind = QXInputScriptCommand::Up;
        for (int k = 0; k < 256; ++k)
        {
            if (wanted.down[k] != m_held.down[k])
                (wanted.down[k] ? down : up).keys.push_back(static_cast<std::uint8_t>(k));
        }
        auto add = [&](const QXInputScriptCommand& c, const char* verb)
        {
            if (c.keys.empty())
                return;
            line.commands.push_back(c);
            text += text.empty() ? "" : "; ";
            text += verb;
            for (std::uint8_t k : c.keys)
                text += std::string(" ") + KeyName(k);
        };
        add(up, "up");
        add(down, "down");
        if (wanted.cursorX != m_held.cursorX || wanted.cursorY != m_held.cursorY)
        {
            QXInputScriptCommand c;
            c.kind = QXInputScriptCommand::Cursor;
            c.x = wanted.cursorX;
            c.y = wanted.cursorY;
            line.commands.push_back(c);
            text += (text.empty() ? "" : "; ") + std::string("cursor ") + std::to_string(c.x) + " " +
                    std::to_string(c.y);
        }
        if (wanted.close)
        {
            QXInputScriptCommand c;
            c.kind = QXInputScriptCommand::Close;
            line.commands.push_back(c);
            text += (text.empty() ? "" : "; ") + std::string("close");
        }
        m_held = wanted;
        if (line.commands.empty())
            return;
        m_script->lines.push_back(line);
        m_text << '@' << frame << ' ' << text << '\n';
    }

    std::string Text() const { return m_text.str(); }

  private:
    QXInputScript* m_script;
    PilotInput m_held;
    std::ostringstream m_text;
};

// The program's state loop, with the pilot's decision before every frame.
void RunPiloted(Pilot* pilot, ScriptRecorder* recorder)
{
    std::uint32_t frame = 0;
    RunStateLoop(&gMenu, &gGame, [&] { recorder->Record(frame++, pilot->Decide()); });
}
} // namespace

int main(int argc, char** argv)
{
    const bool careless = argc > 1 && std::string(argv[1]) == "--careless";
    if (careless)
    {
        --argc;
        ++argv;
    }
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s [--careless] LEVELS SCRIPT_OUT [REPORT_OUT]\n", argv[0]);
        return 2;
    }
    const int levels = std::atoi(argv[1]);
    if (levels < 1 || levels > 3)
    {
        std::fprintf(stderr, "%s: LEVELS must be 1, 2 or 3\n", argv[0]);
        return 2;
    }
    // The pilot is the only input; a frame limit would end the run before the levels are played.
    unsetenv("QX_INPUT_SCRIPT");
    unsetenv("QX_MAX_FRAMES");
    setenv("QX_FIXED_FRAME_TIME", "1", 0);

    if (!StartUp())
    {
        ShutDown();
        return 1;
    }
    QXInputScript script;
    QXInputUseScript(&script);
    Pilot pilot(levels, careless);
    ScriptRecorder recorder(&script);
    RunPiloted(&pilot, &recorder);
    QXInputUseScript(nullptr);
    ShutDown();

    std::ofstream out(argv[2]);
    out << "# Written by gloamfell_autopilot: the splash, full screen off, then level 1";
    if (levels > 1)
        out << " to " << levels;
    out << (levels == 3 ? " and back to the menu" : "") << ".\n# Replay with QX_FIXED_FRAME_TIME=1.\n";
    out << recorder.Text();

    std::ostringstream report;
    bool all = true;
    for (int n = 1; n <= levels; ++n)
    {
        const PilotLevelReport& r = pilot.Report(n);
        report << "level=" << n << " finished=" << (r.finished ? 1 : 0) << " frames=" << r.frames
               << " health=" << r.health << " battery=" << r.battery << " lowest_battery=" << r.lowestBattery
               << " deaths=" << r.deaths << '\n';
        all = all && r.finished;
    }
    std::fputs(report.str().c_str(), stdout);
    if (argc > 3)
        std::ofstream(argv[3]) << report.str();
    return all ? 0 : 3;
}
