// Resident memory over a long session, with the real window (run under xvfb-run): the menu, the first
// level entry, then 100 restarts (Free + Initialize, as the state loop runs Restart) and 30 level changes
// (Free + Unload, then Load + Initialize of the next of Level1, Level2, Level3, menu, ...), 10 frames after
// each.
// Counters, in MB from /proc/self/status: resident after the first entry, after the restarts, at the
// end, the growth, and the peak resident set of the whole process; heap in use (mallinfo2) beside them
// tells the program's own allocations from what the C library and the GL driver keep.
#include "bench/game_driver.h"
#include "game/level.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

namespace
{
// A field of /proc/self/status ("VmRSS", "VmHWM") in MB; 0 when absent.
double StatusMb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0.0;
}

double HeapMb()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void Frames(Level* level, int count)
{
    gCurrentLevel = level;
    for (int i = 0; i < count; ++i)
        RunFrame();
}

void BM_RestartsAndLevelChanges(benchmark::State& state)
{
    bench::StartProgram();
    for (auto _ : state)
    {
        // The program reaches level 1 through the menu, which puts the window in full screen: the first
        // entry is measured at the window size every later level runs at, not at the 800 by 600 start.
        gCurrentState = gNextState = Menu;
        gMenu.Load();
        gMenu.Initialize();
        Frames(&gMenu, 10);
        gMenu.Free();
        gMenu.Unload();
        gPreviousState = Menu;
        bench::EnterLevel(Level1);
        Frames(&gGame, 10);
        const double afterEntry = StatusMb("VmRSS");
        const double heapAfterEntry = HeapMb();
        for (int i = 0; i < 100; ++i)
        {
            gGame.Free();
            gCurrentState = gNextState = Level1;
            gGame.Initialize();
            Frames(&gGame, 10);
        }
        const double afterRestarts = StatusMb("VmRSS");
        const double heapAfterRestarts = HeapMb();
        Level* current = &gGame;
        int next = Level1;
        for (int i = 0; i < 30; ++i)
        {
            current->Free();
            current->Unload();
            next = next == Level3 ? Menu : next == Menu ? Level1 : next + 1;
            gPreviousState = gCurrentState;
            gCurrentState = gNextState = next;
            current = next == Menu ? &gMenu : static_cast<Level*>(&gGame);
            current->Load();
            current->Initialize();
            Frames(current, 10);
            if (std::getenv("QX_MEMORY_TRACE"))
                std::fprintf(stderr, "change %d to state %d: heap %.3f MB, resident %.3f MB\n", i + 1, next,
                             HeapMb(), StatusMb("VmRSS"));
        }
        const double atEnd = StatusMb("VmRSS");
        const double heapAtEnd = HeapMb();
        current->Free();
        current->Unload();
        state.counters["rss_after_entry_mb"] = afterEntry;
        state.counters["rss_after_restarts_mb"] = afterRestarts;
        state.counters["rss_at_end_mb"] = atEnd;
        state.counters["heap_after_entry_mb"] = heapAfterEntry;
        state.counters["heap_after_restarts_mb"] = heapAfterRestarts;
        state.counters["heap_at_end_mb"] = heapAtEnd;
        state.counters["rss_growth_mb"] = atEnd - afterEntry;
        state.counters["rss_peak_mb"] = StatusMb("VmHWM");
    }
}
BENCHMARK(BM_RestartsAndLevelChanges)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutDown();
    return 0;
}
