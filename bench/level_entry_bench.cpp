// Entering a level against its floor, with the real window (run under xvfb-run):
//   BM_EnterLevel/L      Load + Initialize of gGame for level L (2 to 4 = Level1 to Level3); leaving it
//                        (Free, Unload) is outside the measured time.
//   BM_LibpngAlone/L     the floor: libpng's simplified reader decoding to 8-bit RGBA every PNG file that
//                        one entry of level L opens, in the same order, as often as the entry opens it.
//   BM_EngineDecode/L    the engine's own decoder on the same list, without GL: what the entry spends
//                        beyond decoding is then textures, meshes, sounds and level files.
// The list is what the entry opens through fopen, recorded by this program's own fopen below.
#include "bench/game_driver.h"
#include "engine/graphics/png_decode.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
bool gRecording = false;
std::vector<std::string> gOpened;
std::map<int, std::vector<std::string>> gPngsOfLevel;

bool IsPng(const char* path)
{
    const std::size_t n = std::strlen(path);
    return n >= 4 && std::strcmp(path + n - 4, ".png") == 0;
}

// The PNG files one entry of the level opens.
const std::vector<std::string>& PngsOf(int level)
{
    auto found = gPngsOfLevel.find(level);
    if (found != gPngsOfLevel.end())
        return found->second;
    gOpened.clear();
    gRecording = true;
    bench::EnterLevel(level);
    gRecording = false;
    bench::LeaveLevel();
    return gPngsOfLevel[level] = gOpened;
}

void BM_EnterLevel(benchmark::State& state)
{
    bench::StartProgram();
    const int level = static_cast<int>(state.range(0));
    state.counters["png_files"] = static_cast<double>(PngsOf(level).size());
    for (auto _ : state)
    {
        bench::EnterLevel(level);
        state.PauseTiming();
        bench::LeaveLevel();
        state.ResumeTiming();
    }
}

void BM_LibpngAlone(benchmark::State& state)
{
    bench::StartProgram();
    const std::vector<std::string>& files = PngsOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& path : files)
        {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_file(&image, path.c_str()))
            {
                state.SkipWithError("libpng cannot read a picture");
                return;
            }
            image.format = PNG_FORMAT_RGBA;
            std::unique_ptr<unsigned char[]> out(new unsigned char[PNG_IMAGE_SIZE(image)]);
            if (!png_image_finish_read(&image, nullptr, out.get(), 0, nullptr))
            {
                state.SkipWithError("libpng cannot decode a picture");
                return;
            }
            benchmark::DoNotOptimize(out.get());
        }
    }
}

void BM_EngineDecode(benchmark::State& state)
{
    bench::StartProgram();
    const std::vector<std::string>& files = PngsOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (const std::string& path : files)
        {
            QXPngImage image;
            std::string fault;
            if (!QXPngDecodeFile(path.c_str(), &image, &fault))
            {
                state.SkipWithError(fault.c_str());
                return;
            }
            benchmark::DoNotOptimize(image.rgba.get());
        }
    }
}

// Side by side per level, so that each ratio is taken from neighbouring measurements.
void Register()
{
    for (int level : {Level1, Level2, Level3})
    {
        for (auto* b : {benchmark::RegisterBenchmark("BM_EnterLevel", BM_EnterLevel),
                        benchmark::RegisterBenchmark("BM_LibpngAlone", BM_LibpngAlone),
                        benchmark::RegisterBenchmark("BM_EngineDecode", BM_EngineDecode)})
            b->Arg(level)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }
}
} // namespace

// Records the PNG files opened while gRecording is on, then opens as the C library does.
extern "C" FILE* fopen(const char* path, const char* mode)
{
    using Fn = FILE* (*)(const char*, const char*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fopen"));
    if (gRecording && path && IsPng(path))
        gOpened.push_back(path);
    return real(path, mode);
}

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ShutDown();
    return 0;
}
