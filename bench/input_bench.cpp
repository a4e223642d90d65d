// Cost of one input snapshot (QXInputUpdate) with the pointer over the window, where SDL's own state
// serves, and outside it, where the X server is asked (a round trip, across the network on a remote
// display). Needs a display (run under xvfb-run) and xdotool to place the pointer.
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void SetUpWindow()
{
    if (gQXWindowHandle)
        return;
    if (!QXSysInit(nullptr, 1, 800, 600, 0, 60, nullptr))
    {
        std::fprintf(stderr, "no window or OpenGL context: run under xvfb-run\n");
        std::exit(1);
    }
    QXSysReset();
}

// Puts the pointer on screen pixel (x, y) and pumps until SDL knows whether it is over the window.
void PointerAt(int x, int y, bool over)
{
    const std::string command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y);
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "xdotool failed: the pointer stays where it was\n");
    for (int i = 0; i < 100 && (SDL_GetMouseFocus() == gQXWindowHandle) != over; ++i)
    {
        SDL_Delay(10);
        QXSysUpdate();
    }
}

void BM_SnapshotPointerOverTheWindow(benchmark::State& state)
{
    SetUpWindow();
    PointerAt(960, 540, true); // the centre of the centred window
    for (auto _ : state)
        QXInputUpdate();
    state.counters["over"] = SDL_GetMouseFocus() == gQXWindowHandle;
}
BENCHMARK(BM_SnapshotPointerOverTheWindow)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SnapshotPointerOutsideTheWindow(benchmark::State& state)
{
    SetUpWindow();
    PointerAt(10, 10, false);
    for (auto _ : state)
        QXInputUpdate();
    state.counters["over"] = SDL_GetMouseFocus() == gQXWindowHandle;
}
BENCHMARK(BM_SnapshotPointerOutsideTheWindow)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
