// Every transition the gameplay asks for, carried out by the real state loop on the real gameplay state
// (gGame) with a stand-in for the menu, driven by an input script and read back from the frame trace:
// the stairs of level 1, 2 and 3 lead to the next level and after level 3 to the menu; a dead player's R
// restarts the level; the pause menu's main-menu button leads to the menu and Exit then Yes quits.
#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/level.h"
#include "game/state_loop.h"
#include "game/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The menu: each entry asks at once for the next state of a list; nothing else.
class MenuStandIn : public Level
{
  public:
    std::vector<int> next;
    std::size_t entries = 0;

    void Load() override {}
    void Initialize() override { ++entries; }
    void HandleInput() override
    {
        if (entries <= next.size())
            gNextState = next[entries - 1];
    }
    void Update() override {}
    void Draw() override {}
    void Free() override { gFadeMode = FadeIn; }
    void Unload() override {}
    void CreateObjects() override {}
};

using TraceLine = std::map<std::string, std::string>;

class GameplayTransitionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        home_ = fs::current_path();
        const char* source = std::getenv("QX_SOURCE_DIR");
        const fs::path data = fs::path(source ? source : home_.string()) / "Data";
        char pattern[] = "/tmp/gloamfell_transitions_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "Data" / "Levels");
        fs::create_directory_symlink(data / "Sprites", dir_ / "Data" / "Sprites");
        fs::create_directory_symlink(data / "Sound", dir_ / "Data" / "Sound");
        fs::current_path(dir_);
        setenv("QX_FIXED_FRAME_TIME", "1", 1);
        setenv("QX_MAX_FRAMES", "6000", 1); // a safety stop; every scenario quits long before
        setenv("QX_TRACE", (dir_ / "trace.txt").c_str(), 1);
    }

    void TearDown() override
    {
        for (const char* name : {"QX_FIXED_FRAME_TIME", "QX_MAX_FRAMES", "QX_TRACE", "QX_INPUT_SCRIPT"})
            unsetenv(name);
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    void WriteLevel(int n, const std::string& map, const std::string& hurdles)
    {
        std::ofstream(dir_ / "Data" / "Levels" / ("Level_" + std::to_string(n) + ".txt")) << map;
        std::ofstream(dir_ / "Data" / "Levels" / ("Level_" + std::to_string(n) + "_Hurdles.txt")) << hurdles;
    }

    void Script(const std::string& text)
    {
        std::ofstream(dir_ / "input.txt") << text;
        setenv("QX_INPUT_SCRIPT", (dir_ / "input.txt").c_str(), 1);
    }

    // The whole program's loop on gGame and the stand-in; returns the trace, one map per frame.
    std::vector<TraceLine> Run()
    {
        EXPECT_EQ(StartUp(), 1);
        RunStateLoop(&menu_, &gGame);
        ShutDown();
        std::vector<TraceLine> lines;
        std::ifstream in(dir_ / "trace.txt");
        for (std::string line; std::getline(in, line);)
        {
            TraceLine fields;
            std::istringstream words(line);
            for (std::string w; words >> w;)
            {
                const std::size_t eq = w.find('=');
                if (eq != std::string::npos)
                    fields[w.substr(0, eq)] = w.substr(eq + 1);
            }
            lines.push_back(fields);
        }
        return lines;
    }

    // The states in the order they ran, each once per stretch of frames.
    static std::vector<int> States(const std::vector<TraceLine>& trace)
    {
        std::vector<int> states;
        for (const TraceLine& t : trace)
        {
            const int s = std::stoi(t.at("state"));
            if (states.empty() || states.back() != s)
                states.push_back(s);
        }
        return states;
    }

    MenuStandIn menu_;
    fs::path home_, dir_;
};

TEST_F(GameplayTransitionsTest, StairsOfEachLevelLeadToTheNextAndAfterLevel3ToTheMenu)
{
    // Each level starts on its stairs' cell (3, 16, 8), so the countdown runs from the first frame.
    WriteLevel(1, "1 4\n0 0 0 4\n", "0 0 0 0 0 0\n");
    WriteLevel(2, "2 9\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 4 0\n", "0 0 0 0 0 0\n");
    WriteLevel(3, "1 9\n0 0 0 0 0 0 0 0 4\n", "0 0 0 0 0 0\n");
    Script("@0 cursor 600 300\n");
    menu_.next = {Level1, Quit};
    const std::vector<TraceLine> trace = Run();

    EXPECT_EQ(States(trace), (std::vector<int>{Menu, Level1, Level2, Level3, Menu}));
    EXPECT_EQ(menu_.entries, 2u);
    // Each level: 200 frames on the stairs, then the fade-out; then the menu fades in (no splash).
    int levelFrames = 0;
    for (const TraceLine& t : trace)
        levelFrames += t.at("state") == "3";
    EXPECT_GE(levelFrames, 200);
    EXPECT_LT(levelFrames, 215);
    EXPECT_EQ(trace.back().at("state"), "0");
    EXPECT_EQ(trace.back().at("fade"), "1");
}

TEST_F(GameplayTransitionsTest, RestartMenuAndQuitFromTheGameplay)
{
    // A spike trap under the start: 5 damage on the first frame and then every 91 frames (1.5 s of 1/60 s
    // frames, summed), dead at 0 with the 20th hit on frame 1730.
    WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 1 0 0 0\n1 0 0\n");
    Script("# dead by frame 1730: R restarts\n"
           "@1760 down R\n"
           "@1762 up R\n"
           // Pause, hover over the main-menu button (world (0, 50)), click it.
           "@1770 down ESCAPE\n"
           "@1771 up ESCAPE; cursor 400 250\n"
           "@1773 down LBUTTON\n"
           "@1774 up LBUTTON\n"
           // Back in level 1 from the menu: pause, Exit (0, -25), then Yes (-100, -75).
           "@1785 down ESCAPE\n"
           "@1786 up ESCAPE; cursor 400 325\n"
           "@1788 down LBUTTON\n"
           "@1789 up LBUTTON; cursor 300 375\n"
           "@1791 down LBUTTON\n"
           "@1792 up LBUTTON\n");
    menu_.next = {Level1, Level1};
    const std::vector<TraceLine> trace = Run();

    EXPECT_EQ(States(trace), (std::vector<int>{Menu, Level1, Menu, Level1}));
    // The restart: the frame R is read asks for Restart; the level starts again at full health, and the
    // trap under the start hits at once (the immunity starts again at 0).
    std::size_t restart = 0;
    for (std::size_t i = 0; i < trace.size(); ++i)
        if (trace[i].at("next") == "1")
            restart = i;
    ASSERT_GT(restart, 0u) << "no frame asked for a restart";
    EXPECT_LE(std::stof(trace[restart].at("health")), 0.0f);
    ASSERT_LT(restart + 1, trace.size());
    EXPECT_EQ(trace[restart + 1].at("state"), "2");
    EXPECT_EQ(std::stof(trace[restart + 1].at("health")), 95.0f);
    // Exit then Yes: the last frame asks for Quit and the program ends there.
    EXPECT_EQ(trace.back().at("next"), "5");
    EXPECT_EQ(trace.back().at("paused"), "1");
    EXPECT_EQ(trace.size(), 1792u) << "frames 0 to 1791";
}
} // namespace
