/*
 * Gathers one timing record per frame in memory and writes them out as text at normal process
 * exit. The frame start appends a record and the two later calls fill in that same last record, so
 * they must follow in order: start, before the wait, end. The first frame start settles the mode;
 * until then the later two do nothing.
 */
#include "engine/system/frame_stats.h"

#include "engine/system/frame_rate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
std::int64_t MonotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    // Widened before multiplying, so the product is formed in 64 bits: 3 s and 5 ns give
    // 3000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct FrameRecord
{
    std::int64_t startNs = 0;
    std::int64_t swappedNs = 0;
    double frameSeconds = 0.0;
};

// Taken during static initialisation, as close to the process start as this program can see.
const std::int64_t sStartNs = MonotonicNs();

enum class Mode
{
    Unread,
    Off,
    On
};
Mode sMode = Mode::Unread;
std::string sPath;
std::vector<FrameRecord> sFrames;

void WriteStats()
{
    std::FILE* file = std::fopen(sPath.c_str(), "w");
    if (!file)
    {
        std::fprintf(stderr, "QX_FRAME_STATS: cannot write %s\n", sPath.c_str());
        return;
    }
    std::fprintf(file, "# start_ns %lld\n# frame work_us frame_us swapped_ns\n",
                 static_cast<long long>(sStartNs));
    for (std::size_t i = 0; i < sFrames.size(); ++i)
    {
        const FrameRecord& r = sFrames[i];
        std::fprintf(file, "%zu %.3f %.3f %lld\n", i, static_cast<double>(r.swappedNs - r.startNs) / 1000.0,
                     r.frameSeconds * 1e6, static_cast<long long>(r.swappedNs));
    }
    std::fclose(file);
}

void ReadEnvironment()
{
    const char* path = std::getenv("QX_FRAME_STATS");
    // An empty value counts as unset.
    if (!path || !*path)
    {
        sMode = Mode::Off;
        return;
    }
    sMode = Mode::On;
    sPath = path;
    // Room for a long run up front, so that growing the store stays out of the measured frames.
    sFrames.reserve(1 << 16);
    // Registered once sPath and sFrames exist, so exit runs it before destroying them; an abort
    // skips it.
    std::atexit(WriteStats);
}
} // namespace

void QXFrameStatsFrameStart()
{
    if (sMode == Mode::Unread)
        ReadEnvironment();
    if (sMode != Mode::On)
        return;
    FrameRecord record;
    // Read after the environment setup, which thus stays out of the first frame's work time.
    record.startNs = MonotonicNs();
    sFrames.push_back(record);
}

void QXFrameStatsBeforeWait()
{
    if (sMode == Mode::On && !sFrames.empty())
        sFrames.back().swappedNs = MonotonicNs();
}

void QXFrameStatsFrameEnd()
{
    // The controller's End must have run already, else this stores the previous frame's length.
    if (sMode == Mode::On && !sFrames.empty())
        sFrames.back().frameSeconds = QXFrameRateControllerGetFrameTime();
}
