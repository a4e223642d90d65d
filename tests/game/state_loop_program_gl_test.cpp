// The gloamfell program itself, run as a child process: console lines, exit statuses, the close path,
// the refused input script and the names it exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{
// Starts the built program through the shell and judges it from outside, by its exit status, its
// two output streams, its trace file and its dynamic symbols. RunProgram sends the streams to
// files in the test folder, and Slurp reads them back once the run has ended. The names of those
// two files are fixed, so each run replaces the output of the one before.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Result
{
    int status = -1;
    std::string out, err;
};

// Runs the program from the source folder (where Data lives) with the given environment assignments.
Result RunProgram(const std::string& env)
{
    const char* bin = std::getenv("QX_BINARY_DIR");
    const char* src = std::getenv("QX_SOURCE_DIR");
    // ADD_FAILURE records the problem and goes on, since ASSERT cannot be used in a function that
    // returns a value; the fallbacks below keep a null pointer out of the string.
    if (!bin || !src)
        ADD_FAILURE() << "QX_BINARY_DIR / QX_SOURCE_DIR unset: run this test through ctest";
    std::string dir = ::testing::TempDir();
    std::string command = std::string("cd '") + (src ? src : ".") + "' && env SDL_AUDIODRIVER=dummy " + env +
                          " '" + (bin ? bin : ".") + "/gloamfell' >" + dir + "program.out 2>" + dir +
                          "program.err";
    Result r;
    int raw = std::system(command.c_str());
    // system returns a wait status, which holds an exit code only after a normal exit; anything
    // else becomes -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir + "program.out");
    r.err = Slurp(dir + "program.err");
    return r;
}

std::string WriteFile(const std::string& name, const std::string& text)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}

TEST(ProgramTest, ClosingTheWindowEndsTheRunWithStatusZero)
{
    std::string script = WriteFile("program_close.input", "# close after three frames\n@2 close\n");
    std::string trace = ::testing::TempDir() + "program_trace.txt";
    Result r = RunProgram("QX_FIXED_FRAME_TIME=1 QX_INPUT_SCRIPT=" + script + " QX_TRACE=" + trace);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Quorvix version: 3.04\n\n"), 0u) << r.out;
    EXPECT_NE(r.out.find("Graphics: OpenGL\n"), std::string::npos) << r.out;

    std::istringstream lines(Slurp(trace));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.rfind("frame=" + std::to_string(count) + " state=0 ", 0), 0u) << line;
    // Frames count from 0, so a close at @2 ends the run after frames 0, 1 and 2.
    EXPECT_EQ(count, 3);
}

TEST(ProgramTest, AMalformedScriptIsRefusedBeforeTheWindowWithStatusTwo)
{
    std::string script = WriteFile("program_bad.input", "@0 down W\n\n@x up W\n");
    Result r = RunProgram("QX_INPUT_SCRIPT=" + script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "QX_INPUT_SCRIPT: " + script + ":3: bad frame number after @\n");
    // A normal run starts its output with the version line, so empty output shows that the script
    // was refused before that was printed.
    EXPECT_EQ(r.out, "");
}

TEST(ProgramTest, EngineFunctionsAreExportedByName)
{
    const char* bin = std::getenv("QX_BINARY_DIR");
    std::string out = ::testing::TempDir() + "program_nm.txt";
    // -D lists the dynamic symbols, -C demangles them, and --defined-only leaves out those the
    // program merely imports.
    ASSERT_EQ(
        std::system(
            ("nm -D -C --defined-only '" + std::string(bin ? bin : ".") + "/gloamfell' >" + out).c_str()),
        0);
    std::string names = Slurp(out);
    for (const char* name :
         {"QXSysInit", "QXSysExit", "QXToggleFullScreen", "QXSysWindowProc", "QXInputUpdate",
          "QXInputCheckTriggered", "QXInputGetCursorPosition", "QXFrameRateControllerEnd",
          "QXFrameRateControllerGetFrameTime", "gQXKeyCurr", "gQXScaleX", "gQXWindowHandle"})
    {
        // Demangled: functions as " QXName(args)", variables as " gQXName" at the end of the line.
        bool found = names.find(std::string(" ") + name + "(") != std::string::npos ||
                     names.find(std::string(" ") + name + "\n") != std::string::npos;
        EXPECT_TRUE(found) << name;
    }
}
} // namespace
