// The state loop on test doubles, with the real start-up, window and frame bracket.
#include "game/state_loop.h"

#include "engine/graphics/graphics.h"
#include "engine/system/system.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/trace.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Runs the real StartUp, RunStateLoop and ShutDown around two state objects that only record what
// is done to them. Each call the loop makes on them appends a line to this shared log and then
// runs the act hook, through which a test sets gNextState or pushes an event. The outcome is read
// from the log, the state globals and the trace file. Hooks and environment variables have to be
// set before Run, and the log is emptied before every test.
std::vector<std::string> gLog;

// A state that logs every operation with the state globals at that moment and lets the test act at any
// operation of any frame (frame = HandleInput calls since this state was last entered).
class StateDouble : public Level
{
  public:
    explicit StateDouble(const char* name) : name_(name) {}
    std::function<void(const std::string& op, int frame)> act = [](const std::string&, int) {};

    void Load() override { Note("Load"); }
    void Initialize() override
    {
        // A restart calls Initialize without Load, so the count is reset here, and the next
        // HandleInput makes it 0.
        frame_ = -1;
        Note("Initialize");
    }
    void HandleInput() override
    {
        ++frame_;
        Note("HandleInput");
    }
    void Update() override { Note("Update"); }
    void Draw() override { Note("Draw"); }
    void Free() override { Note("Free"); }
    void Unload() override { Note("Unload"); }
    void CreateObjects() override { Note("CreateObjects"); }

  private:
    void Note(const char* op)
    {
        // The line holds the current/previous/next state and the fade mode. It is written before
        // act runs, so a change shows from the next line on: Level2 requested in menu.HandleInput
        // first appears in "menu.Update 0/0/3 fade 3".
        gLog.push_back(name_ + "." + op + " " + std::to_string(gCurrentState) + "/" +
                       std::to_string(gPreviousState) + "/" + std::to_string(gNextState) + " fade " +
                       std::to_string(gFadeMode));
        act(op, frame_);
    }
    std::string name_;
    int frame_ = -1;
};

class StateLoopTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gLog.clear();
        setenv("QX_FIXED_FRAME_TIME", "1", 1);
    }
    // The variables and the level fields source belong to the whole process and would otherwise
    // carry over to the next test.
    void TearDown() override
    {
        for (const char* name : {"QX_FIXED_FRAME_TIME", "QX_MAX_FRAMES", "QX_TRACE", "QX_INPUT_SCRIPT"})
            unsetenv(name);
        TraceSetLevelFieldsSource(nullptr);
    }
    void Run()
    {
        // A failed ASSERT leaves only Run, so neither the loop nor ShutDown is reached, while the
        // calling test goes on to its own checks.
        ASSERT_EQ(StartUp(), 1);
        // The first object serves the menu and the second the levels, so Level2 and Level3 both
        // log as game.
        RunStateLoop(&menu_, &game_);
        ShutDown();
    }
    StateDouble menu_{"menu"};
    StateDouble game_{"game"};
};

TEST_F(StateLoopTest, EnteringRunningAndLeavingStatesInOrder)
{
    menu_.act = [](const std::string& op, int frame)
    {
        // The previous state tells the two menu visits apart: it is Menu at the first entry and
        // Level3 on the return.
        if (op == "HandleInput" && frame == 1 && gPreviousState == Menu)
            gNextState = Level2;
        if (op == "HandleInput" && frame == 0 && gPreviousState == Level3)
            gNextState = Quit;
    };
    game_.act = [](const std::string& op, int frame)
    {
        // After the restart the previous state is Level2 itself, so this branch fires only on the
        // first run of the level and the next one only on the second.
        if (op == "Update" && frame == 0 && gCurrentState == Level2 && gPreviousState == Menu)
            gNextState = Restart;
        if (op == "Draw" && frame == 0 && gCurrentState == Level2 && gPreviousState == Level2)
            gNextState = Level3;
        if (op == "HandleInput" && frame == 0 && gCurrentState == Level3)
            gNextState = Menu;
        if (op == "Free")
            gFadeMode = FadeIn; // as the real states do
    };
    Run();
    const std::vector<std::string> expected = {
        // The first state is the menu, entered with the splash.
        "menu.Load 0/0/0 fade 3",
        "menu.Initialize 0/0/0 fade 3",
        "menu.HandleInput 0/0/0 fade 3",
        "menu.Update 0/0/0 fade 3",
        "menu.Draw 0/0/0 fade 3",
        // A request takes effect only after the whole frame.
        "menu.HandleInput 0/0/0 fade 3",
        "menu.Update 0/0/3 fade 3",
        "menu.Draw 0/0/3 fade 3",
        "menu.Free 0/0/3 fade 3",
        "menu.Unload 0/0/3 fade 3",
        "game.Load 3/0/3 fade 3",
        "game.Initialize 3/0/3 fade 3",
        "game.HandleInput 3/0/3 fade 3",
        "game.Update 3/0/3 fade 3",
        "game.Draw 3/0/1 fade 3",
        // Restart: Free without Unload, then Initialize alone, back at the level's own number.
        "game.Free 3/0/1 fade 3",
        "game.Initialize 3/3/3 fade 1",
        "game.HandleInput 3/3/3 fade 1",
        "game.Update 3/3/3 fade 1",
        "game.Draw 3/3/3 fade 1",
        "game.Free 3/3/4 fade 1",
        "game.Unload 3/3/4 fade 1",
        // Next level: the same object left and entered again.
        "game.Load 4/3/4 fade 1",
        "game.Initialize 4/3/4 fade 1",
        "game.HandleInput 4/3/4 fade 1",
        "game.Update 4/3/0 fade 1",
        "game.Draw 4/3/0 fade 1",
        "game.Free 4/3/0 fade 1",
        "game.Unload 4/3/0 fade 1",
        // Back to the menu: loaded again, fading in rather than splashing.
        "menu.Load 0/4/0 fade 1",
        "menu.Initialize 0/4/0 fade 1",
        // Quit from HandleInput still runs Update and Draw, then Free and Unload, and nothing after.
        "menu.HandleInput 0/4/0 fade 1",
        "menu.Update 0/4/5 fade 1",
        "menu.Draw 0/4/5 fade 1",
        "menu.Free 0/4/5 fade 1",
        "menu.Unload 0/4/5 fade 1",
    };
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(gCurrentState, Quit);
    EXPECT_EQ(gPreviousState, Menu);
}

TEST_F(StateLoopTest, ClosingTheWindowFinishesTheFrameThenFreesAndUnloads)
{
    menu_.act = [](const std::string& op, int frame)
    {
        if (op == "Update" && frame == 1)
        {
            gNextState = Restart; // a close wins over a pending restart: the state is left for good
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(gQXWindowHandle);
            SDL_PushEvent(&e);
        }
    };
    Run();
    // Taking end() - 4 from a shorter log would be undefined, so the test stops here first.
    ASSERT_GE(gLog.size(), 4u);
    std::vector<std::string> tail(gLog.end() - 4, gLog.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"menu.Update 0/0/0 fade 3", "menu.Draw 0/0/1 fade 3",
                                              "menu.Free 0/0/5 fade 3", "menu.Unload 0/0/5 fade 3"}));
    // Load and Initialize, two frames of three calls each, then Free and Unload: 10 lines.
    EXPECT_EQ(gLog.size(), 2u + 2 * 3 + 2);
    EXPECT_EQ(gCurrentState, Quit);
}

bool SampleLevelFields(TraceLevelFields* f)
{
    // The trace prints these with three decimals, so 12.5 becomes 12.500 and -3.25 becomes -3.250.
    f->playerX = 12.5f;
    f->playerY = -3.25f;
    f->health = 100.0f;
    f->battery = 0.8f;
    f->light = 1;
    f->level = 3;
    f->paused = 0;
    f->cell = 16;
    return true;
}

TEST_F(StateLoopTest, FrameLimitEndsTheRunAndTheTraceHasOneLinePerFrame)
{
    std::string trace = ::testing::TempDir() + "state_loop_trace.txt";
    setenv("QX_MAX_FRAMES", "3", 1);
    setenv("QX_TRACE", trace.c_str(), 1);
    TraceSetLevelFieldsSource(SampleLevelFields);
    menu_.act = [](const std::string& op, int)
    {
        if (op == "HandleInput")
        {
            // Set in HandleInput of frame 0, both changes already show in that frame's trace line
            // as next=2 and volume=0.500; the state itself changes from frame 1.
            gNextState = Level1;
            gVolume = 0.5f;
        }
    };
    Run();
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string level =
        " player=12.500,-3.250 health=100.000 battery=0.800 light=1 level=3 paused=0 cell=16";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "frame=0 state=0 next=2 fade=3 volume=0.500 cam=0.000,0.000",
                         "frame=1 state=2 next=2 fade=3 volume=0.500 cam=0.000,0.000" + level,
                         "frame=2 state=2 next=2 fade=3 volume=0.500 cam=0.000,0.000" + level,
                     }));
    // The frame limit leaves by the normal way: the level is freed and unloaded with Quit (5) as
    // the next state.
    EXPECT_EQ(gLog.back(), "game.Unload 2/0/5 fade 3");
    std::remove(trace.c_str());
}

TEST_F(StateLoopTest, StartUpNamesTheWindowAndClearsToBlack)
{
    ASSERT_EQ(StartUp(), 1);
    EXPECT_STREQ(SDL_GetWindowTitle(gQXWindowHandle), "Gloamfell");
    GLfloat clear[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<float>(clear, clear + 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(gCurrentLevel, nullptr);
    EXPECT_EQ(gFadeMode, Splash);
    ShutDown();
}

TEST_F(StateLoopTest, AMalformedInputScriptIsRefusedBeforeTheWindowOpens)
{
    std::string script = ::testing::TempDir() + "state_loop_bad.input";
    {
        // The inner block closes the stream, so the script is complete before StartUp reads it.
        std::ofstream out(script);
        out << "@0 down A\n@1 down NOPE\n";
    }
    setenv("QX_INPUT_SCRIPT", script.c_str(), 1);
    // EXPECT_EXIT runs StartUp in a child process, so its exit with status 2 does not end the
    // tests, and the message is matched against the child's stderr. The first script line is
    // valid, hence the 2 after the file name.
    EXPECT_EXIT(StartUp(), ::testing::ExitedWithCode(2), "state_loop_bad.input:2: unknown key \"NOPE\"");
    std::remove(script.c_str());
}
} // namespace
