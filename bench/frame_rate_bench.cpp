// Frame cost and pacing with the real window (run under xvfb-run):
//   BM_EmptyFrame   one frame of a state that does nothing, without the wait (fixed frame time): the
//                   floor every game frame pays (clear, input snapshot, error checks, finish, swap, events).
//   BM_PacedFrames  600 frames paced at 60 per second: mean, spread and shortest measured frame time, the
//                   wall-clock interval between frame starts, and the process's CPU time over the wall
//                   time (the share of a core the waiting frames cost), and where the time of the frames
//                   that ended late went: the work alone overran, the sleep woke past the frame's end, or
//                   the spin, begun in time, ended late (the thread was off its core).
#include "bench/empty_state.h"
#include "engine/system/frame_rate.h"
#include "engine/system/system.h"
#include "game/game_state.h"
#include "game/state_loop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace
{
bench::EmptyState gEmpty;
// A frame past the limit by more than this counts as late (the spin's own step is far below it).
const double kLateSeconds = 20e-6;

void MeanAndSpread(const std::vector<double>& v, double* mean, double* spread, double* lo, double* hi)
{
    double sum = 0.0;
    *lo = v.front();
    *hi = v.front();
    for (double x : v)
    {
        sum += x;
        *lo = std::fmin(*lo, x);
        *hi = std::fmax(*hi, x);
    }
    *mean = sum / static_cast<double>(v.size());
    double sq = 0.0;
    for (double x : v)
        sq += (x - *mean) * (x - *mean);
    *spread = std::sqrt(sq / static_cast<double>(v.size()));
}

double ProcessCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_EmptyFrame(benchmark::State& state)
{
    gCurrentLevel = &gEmpty;
    QXFrameRateControllerSetFixedFrameTime(true);
    for (auto _ : state)
        RunFrame();
    QXFrameRateControllerSetFixedFrameTime(false);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PacedFrames(benchmark::State& state)
{
    gCurrentLevel = &gEmpty;
    QXFrameRateControllerInit(60);
    for (auto _ : state)
    {
        std::vector<double> measured, wall;
        // Per cause: frames, and their time past the limit summed (seconds).
        double overrun[3] = {0, 0, 0}, overrunFrames[3] = {0, 0, 0};
        auto last = std::chrono::steady_clock::now();
        RunFrame();
        auto first = last = std::chrono::steady_clock::now();
        double cpuStart = ProcessCpuSeconds();
        for (int i = 0; i < 600; ++i)
        {
            RunFrame();
            auto now = std::chrono::steady_clock::now();
            wall.push_back(std::chrono::duration<double>(now - last).count());
            measured.push_back(QXFrameRateControllerGetFrameTime());
            last = now;
            const double over = measured.back() - 1.0 / 60.0;
            const QXFrameRateWait w = QXFrameRateControllerGetLastWait();
            const int cause = w.work >= 1.0 / 60.0 ? 0 : (w.slept && w.wokeAt >= 1.0 / 60.0 ? 1 : 2);
            if (over > kLateSeconds)
            {
                overrun[cause] += over;
                overrunFrames[cause] += 1;
            }
        }
        double cpu = ProcessCpuSeconds() - cpuStart;
        state.counters["cpu_share"] = cpu / std::chrono::duration<double>(last - first).count();
        double mean, spread, lo, hi;
        MeanAndSpread(measured, &mean, &spread, &lo, &hi);
        state.counters["frame_mean_us"] = mean * 1e6;
        state.counters["frame_min_us"] = lo * 1e6;
        state.counters["mean_over_limit_pct"] = (mean * 60.0 - 1.0) * 100.0;
        state.counters["frame_sd_us"] = spread * 1e6;
        state.counters["frame_max_us"] = hi * 1e6;
        state.counters["over_limit_mean_us"] = (mean - 1.0 / 60.0) * 1e6;
        std::vector<double> sorted = measured;
        std::sort(sorted.begin(), sorted.end());
        state.counters["over_limit_median_us"] = (sorted[sorted.size() / 2] - 1.0 / 60.0) * 1e6;
        state.counters["over_limit_p99_us"] = (sorted[sorted.size() * 99 / 100] - 1.0 / 60.0) * 1e6;
        MeanAndSpread(wall, &mean, &spread, &lo, &hi);
        const char* causes[3] = {"work_over", "woke_late", "spin_late"};
        for (int c = 0; c < 3; ++c)
        {
            state.counters[std::string(causes[c]) + "_frames"] = overrunFrames[c];
            state.counters[std::string(causes[c]) + "_mean_us"] = overrun[c] / measured.size() * 1e6;
        }
        state.counters["wall_mean_us"] = mean * 1e6;
        state.counters["wall_sd_us"] = spread * 1e6;
        state.counters["wall_min_us"] = lo * 1e6;
        state.counters["wall_max_us"] = hi * 1e6;
    }
}
BENCHMARK(BM_PacedFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    if (!QXSysInit(nullptr, 1, 800, 600, 0, 60, nullptr))
    {
        std::fprintf(stderr, "frame_rate_bench: needs a display (run under xvfb-run)\n");
        return 1;
    }
    QXSysReset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QXSysExit();
    return 0;
}
