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

// Runs the program from the source folder with the script; returns its exit status and the trace lines.
int RunScript(const std::string& name, const std::string& script, int maxFrames,
              std::vector<std::string>* trace)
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
                          " QX_TRACE=" + tracePath + " '" + bin + "/gloamfell' >/dev/null 2>&1";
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
                               + CursorAt(40, 0, -65)                    // hovers the knob at x = 0
                               + "@45 down LBUTTON\n" + CursorAt(47, 80, -65) + "@50 up LBUTTON\n" // drag
                               + CursorAt(51, -350, -250) + Press(53, "LBUTTON")                   // Close
                               + CursorAt(60, 0, -210) + Press(62, "LBUTTON")                      // Exit
                               + CursorAt(70, -100, -180) + Press(72, "LBUTTON");                  // Yes
    EXPECT_EQ(RunScript("menu_quit", script, 400, &trace), 0);
    ASSERT_EQ(trace.size(), 73u) << "Yes in frame 72 ends the run after that frame";
    EXPECT_EQ(Field(trace[44], "volume"), "0.500") << "hovering the knob leaves the volume";
    EXPECT_EQ(Field(trace[45], "volume"), "-0.300") << "held, the knob at x = 0 sets it";
    EXPECT_EQ(Field(trace[49], "volume"), "0.500");
    EXPECT_EQ(Field(trace[72], "next"), "5");
}
} // namespace
