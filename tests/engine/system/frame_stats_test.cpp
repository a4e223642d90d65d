// The frame statistics hook: off without QX_FRAME_STATS; with it, one line per frame written at exit with
// the work time, the controller's frame time and the swap clock. Each case runs in a child process,
// because the file is written by the process's exit.
#include "engine/system/frame_rate.h"
#include "engine/system/frame_stats.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs `frames` frames with fixed frame times at 60 per second in a child, with QX_FRAME_STATS set to
// path (or unset when path is empty); returns the child's exit status.
int RunChild(const std::string& path, int frames)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (path.empty())
            unsetenv("QX_FRAME_STATS");
        else
            setenv("QX_FRAME_STATS", path.c_str(), 1);
        QXFrameRateControllerSetFixedFrameTime(true);
        QXFrameRateControllerInit(60);
        for (int i = 0; i < frames; ++i)
        {
            QXFrameStatsFrameStart();
            QXFrameRateControllerStart();
            QXFrameStatsBeforeWait();
            QXFrameRateControllerEnd();
            QXFrameStatsFrameEnd();
        }
        std::exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ScratchPath()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/qx_frame_stats_" + std::to_string(getpid()) + ".txt";
}
} // namespace

TEST(FrameStats, WritesOneLinePerFrameAtExit)
{
    const std::string path = ScratchPath();
    std::remove(path.c_str());
    ASSERT_EQ(RunChild(path, 3), 0);

    std::ifstream file(path);
    ASSERT_TRUE(file.is_open());
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line.rfind("# start_ns ", 0), 0u) << line;
    const long long start = std::stoll(line.substr(11));
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(line, "# frame work_us frame_us swapped_ns");

    long long lastSwap = start;
    int count = 0;
    while (std::getline(file, line))
    {
        std::istringstream fields(line);
        int frame = -1;
        double work = -1.0, frameUs = -1.0;
        long long swapped = 0;
        ASSERT_TRUE(fields >> frame >> work >> frameUs >> swapped) << line;
        EXPECT_EQ(frame, count);
        EXPECT_GE(work, 0.0);
        // Fixed frame time: exactly the minimum frame time, written with three decimals.
        EXPECT_NEAR(frameUs, 1e6 / 60.0, 0.001);
        EXPECT_GE(swapped, lastSwap);
        lastSwap = swapped;
        ++count;
    }
    EXPECT_EQ(count, 3);
    std::remove(path.c_str());
}

TEST(FrameStats, WritesNothingWhenOff)
{
    const std::string path = ScratchPath();
    std::remove(path.c_str());
    ASSERT_EQ(RunChild("", 3), 0);
    EXPECT_FALSE(std::ifstream(path).is_open());
}
