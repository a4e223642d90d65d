// The floor of the program's start-up: an SDL window with an OpenGL context alone, cleared and swapped
// once, then closed. Run under xvfb-run.
//   startup_floor_bench                 Google Benchmark: BM_WindowWithContext, in one process, repeated
//                                       (the GL driver stays loaded after the first round).
//   startup_floor_bench --first-frame   one round in a fresh process, then prints "swapped_ns N", the
//                                       CLOCK_MONOTONIC nanoseconds when the swap returned, so that the
//                                       caller times exec to first frame as it times the game's.
//   startup_floor_bench --paced FRAMES  the floor of a paced frame: a window over the whole display,
//                                       cleared and swapped FRAMES times at 60 frames a second, asleep
//                                       between frames (no spin), so that the caller can take the CPU
//                                       share of a process that only shows frames.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{
long long MonotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// One window and context as the engine asks for them (800 by 600, double-buffered, 24 depth, 8 stencil),
// one cleared frame swapped. Returns the swap's clock, or -1 when the display refused.
long long FirstFrame()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return -1;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    long long swapped = -1;
    if (context)
    {
        SDL_GL_SetSwapInterval(0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        SDL_GL_SwapWindow(window);
        swapped = MonotonicNs();
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return swapped;
}

// Clears and swaps a borderless window the size of display 0 `frames` times, each frame started on the
// next 1/60 s tick of the monotonic clock. Returns false when the display refused.
bool PacedFrames(long frames)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_Rect bounds{0, 0, 800, 600};
    SDL_GetDisplayBounds(0, &bounds);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", bounds.x, bounds.y, bounds.w, bounds.h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context)
    {
        SDL_GL_SetSwapInterval(0);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        bool quit = false;
        for (long i = 0; i < frames && !quit; ++i)
        {
            glViewport(0, 0, bounds.w, bounds.h);
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
            SDL_GL_SwapWindow(window);
            SDL_Event event;
            // SDL turns SIGTERM into a quit event: the caller's stop.
            while (SDL_PollEvent(&event))
                quit = quit || event.type == SDL_QUIT;
            next.tv_nsec += 1000000000L / 60;
            if (next.tv_nsec >= 1000000000L)
            {
                next.tv_nsec -= 1000000000L;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        }
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return context != nullptr;
}

void BM_WindowWithContext(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (FirstFrame() < 0)
            state.SkipWithError("no window or OpenGL context: run under xvfb-run");
    }
}
BENCHMARK(BM_WindowWithContext)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0)
    {
        const long long swapped = FirstFrame();
        if (swapped < 0)
        {
            std::fprintf(stderr, "startup_floor_bench: no window or OpenGL context\n");
            return 1;
        }
        std::printf("swapped_ns %lld\n", swapped);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--paced") == 0)
    {
        if (!PacedFrames(std::strtol(argv[2], nullptr, 10)))
        {
            std::fprintf(stderr, "startup_floor_bench: no window or OpenGL context\n");
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
