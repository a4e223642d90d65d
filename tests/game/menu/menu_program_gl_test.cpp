// The menu through the real program and its state loop: the gloamfell executable runs an input script
// (client pixels of the 1920 by 1080 full-screen window the menu opens) and writes its frame trace. The
// splash and its skip, the knob's volume, Play into level 1, and Exit then Yes ending the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
std::string WriteFile(const std::string& name, const std::string& text)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

// Runs the program from the source folder with the script (and env, more VAR=VALUE words for env(1));
// returns its exit status and the trace lines.
int RunScript(const std::string& name, const std::string& script, int maxFrames,
              std::vector<std::string>* trace, const std::string& env = "")
{
    const char* bin = std::getenv("QX_BINARY_DIR");
    const char* src = std::getenv("QX_SOURCE_DIR");
    if (!bin || !src)
    {
        ADD_FAILURE() << "QX_BINARY_DIR / QX_SOURCE_DIR unset: run this test through ctest";
        return -1;
    }
    std::string input = WriteFile(name + ".input", script);
    std::string tracePath = ::testing::TempDir() + name + ".trace";
    std::string command = std::string("cd '") + src + "' && env SDL_AUDIODRIVER=dummy QX_FIXED_FRAME_TIME=1" +
                          " QX_MAX_FRAMES=" + std::to_string(maxFrames) + " QX_INPUT_SCRIPT=" + input +
                          " QX_TRACE=" + tracePath + " " + env + " '" + bin + "/gloamfell' >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);)
        trace->push_back(line);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The value of one key=value field of a trace line, "" when absent.
std::string Field(const std::string& line, const std::string& key)
{
    std::istringstream fields(line);
    for (std::string f; fields >> f;)
        if (f.rfind(key + "=", 0) == 0)
            return f.substr(key.size() + 1);
    return "";
}

// The first frame at or after from whose field key has the value, or -1.
int FirstFrame(const std::vector<std::string>& trace, const std::string& key, const std::string& value,
               int from = 0)
{
    for (int i = from; i < static_cast<int>(trace.size()); ++i)
        if (Field(trace[i], key) == value)
            return i;
    return -1;
}

// Script line for frame n: the cursor on world point (x, y), camera at the origin, in client pixels of
// the full-screen window (2.4 by 1.8 client pixels per design pixel).
std::string CursorAt(int n, int worldX, int worldY)
{
    return "@" + std::to_string(n) + " cursor " + std::to_string((worldX + 400) * 24 / 10) + " " +
           std::to_string((300 - worldY) * 18 / 10) + "\n";
}

// Script lines for a key pressed in frame n and released in the next.
std::string Press(int n, const std::string& key)
{
    return "@" + std::to_string(n) + " down " + key + "\n@" + std::to_string(n + 1) + " up " + key + "\n";
}

TEST(MenuProgram, SplashRunsTwoHundredFramesWithoutInput)
{
    std::vector<std::string> trace;
    EXPECT_EQ(RunScript("menu_splash", CursorAt(0, -350, 270), 230, &trace), 0);
    ASSERT_EQ(trace.size(), 230u);
    EXPECT_EQ(FirstFrame(trace, "fade", "1"), 199) << "frames 0 to 199 show the splash";
    EXPECT_EQ(Field(trace[198], "volume"), "0.000");
    EXPECT_EQ(Field(trace[199], "volume"), "0.500");
    EXPECT_EQ(FirstFrame(trace, "fade", "2"), 216) << "the six main-menu objects fade in in 17 frames";
}

TEST(MenuProgram, PlayFadesOutIntoLevelOne)
{
    std::vector<std::string> trace;
    // Space skips the splash; Escape presses Play under the cursor.
    const std::string script = CursorAt(0, 0, 50) + Press(5, "SPACE") + Press(30, "ESCAPE");
    EXPECT_EQ(RunScript("menu_play", script, 80, &trace), 0);
    ASSERT_EQ(trace.size(), 80u);
    EXPECT_EQ(Field(trace[5], "fade"), "1");
    EXPECT_EQ(Field(trace[29], "fade"), "2");
    EXPECT_EQ(Field(trace[30], "fade"), "0");
    const int requested = FirstFrame(trace, "next", "2");
    ASSERT_GT(requested, 30);
    EXPECT_EQ(Field(trace[requested], "state"), "0");
    EXPECT_EQ(Field(trace[requested + 1], "state"), "2") << "the loop enters level 1 after that frame";
}

TEST(MenuProgram, KnobSetsTheVolumeAndYesEndsTheRun)
{
    std::vector<std::string> trace;
    const std::string script = CursorAt(0, 0, -10) + Press(2, "LBUTTON") // skips the splash
                               + Press(30, "RETURN")                     // Options
                               + CursorAt(40, 80, -65)                   // hovers the knob, at x = 80 for 0.5
                               + "@45 down LBUTTON\n" + CursorAt(47, 100, -65) + "@50 up LBUTTON\n" // drag
                               + CursorAt(51, -350, -250) + Press(53, "LBUTTON")                    // Close
                               + CursorAt(60, 0, -210) + Press(62, "LBUTTON")                       // Exit
                               + CursorAt(70, -100, -180) + Press(72, "LBUTTON");                   // Yes
    EXPECT_EQ(RunScript("menu_quit", script, 400, &trace), 0);
    ASSERT_EQ(trace.size(), 73u) << "Yes in frame 72 ends the run after that frame";
    EXPECT_EQ(Field(trace[44], "volume"), "0.500") << "hovering the knob leaves the volume";
    EXPECT_EQ(Field(trace[45], "volume"), "0.500") << "taking hold of the knob leaves the volume";
    EXPECT_EQ(Field(trace[47], "volume"), "0.700") << "moved 20 units right, 0.2 louder";
    EXPECT_EQ(Field(trace[49], "volume"), "0.700");
    EXPECT_EQ(Field(trace[72], "next"), "5");
}

TEST(MenuProgram, ALevelEnteredAfterOptionsPlaysAtTheVolumeChosenThere)
{
    // The knob dragged from 0.5 to either end of its bar, Close, then Play.
    const struct
    {
        int dragTo;
        const char* volume;
    } cases[] = {{200, "1.000"}, {-100, "0.000"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        const std::string script =
            CursorAt(0, 0, -10) + Press(2, "LBUTTON") + Press(30, "RETURN") + CursorAt(40, 80, -65) +
            "@45 down LBUTTON\n" + CursorAt(47, c.dragTo, -65) + "@50 up LBUTTON\n" +
            CursorAt(51, -350, -250) + Press(53, "LBUTTON") + CursorAt(60, 0, 50) + Press(62, "LBUTTON");
        std::vector<std::string> trace;
        ASSERT_EQ(RunScript("menu_volume_to_level", script, 200, &trace), 0);
        const int entered = FirstFrame(trace, "state", "2");
        ASSERT_GT(entered, 62) << "level 1 was not entered";
        EXPECT_EQ(Field(trace[entered], "volume"), c.volume);
        EXPECT_EQ(Field(trace.back(), "volume"), c.volume);
    }
}

TEST(MenuProgram, TheVolumeAndWindowModeAreKeptInTheSettingsFolderOnly)
{
    // Options, the knob dragged from 0.5 to 0.7 and let go, then the full-screen switch: the window.
    const std::string script = CursorAt(0, 0, -10) + Press(2, "LBUTTON") + Press(30, "RETURN") +
                               CursorAt(40, 80, -65) + "@45 down LBUTTON\n" + CursorAt(47, 100, -65) +
                               "@50 up LBUTTON\n" + CursorAt(55, 90, 40) + Press(60, "LBUTTON");
    const std::string dir = ::testing::TempDir() + "kept_settings";
    const std::string home = ::testing::TempDir() + "kept_home";
    std::system(("rm -rf '" + dir + "' '" + home + "'").c_str());
    std::vector<std::string> trace;
    ASSERT_EQ(RunScript("settings_kept", script, 70, &trace, "QX_SETTINGS_DIR=" + dir), 0);
    std::ifstream in(dir + "/settings");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("volume = 0.7\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("fullscreen = no\n"), std::string::npos) << text.str();

    // The next run starts with them: the splash ends at 0.7.
    trace.clear();
    ASSERT_EQ(RunScript("settings_read", CursorAt(0, -350, 270), 205, &trace, "QX_SETTINGS_DIR=" + dir), 0);
    ASSERT_EQ(trace.size(), 205u);
    EXPECT_EQ(Field(trace[199], "volume"), "0.700");

    // Without the folder a test-hook run neither writes the player's file nor reads it.
    const std::string player = "XDG_CONFIG_HOME=" + home + "/config HOME=" + home;
    trace.clear();
    ASSERT_EQ(RunScript("settings_none", script, 70, &trace, player), 0);
    EXPECT_EQ(Field(trace[49], "volume"), "0.700") << "the drag did not run";
    EXPECT_NE(std::system(("test -e '" + home + "'").c_str()), 0) << "the player's settings were written";
    std::system(("mkdir -p '" + home + "/config/gloamfell' && echo 'volume = 0.9' >'" + home +
                 "/config/gloamfell/settings'")
                    .c_str());
    trace.clear();
    ASSERT_EQ(RunScript("settings_unread", CursorAt(0, -350, 270), 205, &trace, player), 0);
    ASSERT_EQ(trace.size(), 205u);
    EXPECT_EQ(Field(trace[199], "volume"), "0.500") << "the player's settings were read";
}
} // namespace
