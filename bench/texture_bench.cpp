// Cost of loading a 1024 by 1024 PNG through QXGfxTextureLoad (decode, GL texture, upload, finished)
// against decoding the same file with libpng's own simplified reader alone (the floor), and the engine's
// decoder without GL in between. Needs a display (run under xvfb-run); the window and context come from
// QXSysInit. The picture is written to a scratch file once: a dark gradient with noise, so it compresses
// about as the game's sprites do.
#include "engine/graphics/png_decode.h"
#include "engine/graphics/texture.h"
#include "engine/system/system.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kSide = 1024;
std::string gPath;
bool gStarted = false;

void WritePicture(const std::string& path)
{
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    unsigned int seed = 12345;
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            seed = seed * 1103515245u + 12345u;
            const unsigned noise = (seed >> 16) & 15;
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
            p[0] = static_cast<unsigned char>(x / 8 + noise);
            p[1] = static_cast<unsigned char>(y / 8 + noise);
            p[2] = static_cast<unsigned char>(40 + noise);
            p[3] = static_cast<unsigned char>((x + y) % 512 < 256 ? 255 : 96);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
    {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
        std::exit(1);
    }
}

void SetUp()
{
    if (gStarted)
        return;
    if (!QXSysInit(nullptr, 1, 800, 600, 0, 60, nullptr))
    {
        std::fprintf(stderr, "no window or OpenGL context: run under xvfb-run\n");
        std::exit(1);
    }
    const char* dir = std::getenv("TMPDIR");
    gPath = std::string(dir ? dir : "/tmp") + "/qx_texture_bench_1024.png";
    WritePicture(gPath);
    gStarted = true;
}

// The whole loader: file to GL texture, upload finished. Unloading is outside the measured time.
void BM_TextureLoad(benchmark::State& state)
{
    SetUp();
    for (auto _ : state)
    {
        QXGfxTexture* texture = QXGfxTextureLoad(gPath.c_str());
        glFinish();
        state.PauseTiming();
        if (!texture || *texture->pTexName == 0)
            state.SkipWithError("the picture did not load");
        QXGfxTextureUnload(texture);
        glFinish();
        state.ResumeTiming();
    }
}

// The engine's decoder alone (file to RGBA in memory), without GL.
void BM_PngDecodeFile(benchmark::State& state)
{
    SetUp();
    for (auto _ : state)
    {
        QXPngImage image;
        std::string fault;
        if (!QXPngDecodeFile(gPath.c_str(), &image, &fault))
            state.SkipWithError(fault.c_str());
        benchmark::DoNotOptimize(image.rgba.get());
    }
}

// The floor: libpng's simplified reader decoding the same file to 8-bit RGBA.
void BM_LibpngAlone(benchmark::State& state)
{
    SetUp();
    for (auto _ : state)
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, gPath.c_str()))
            state.SkipWithError("libpng cannot read the picture");
        image.format = PNG_FORMAT_RGBA;
        // Left uninitialised, as the engine's decoder leaves its buffer before the rows arrive.
        std::unique_ptr<unsigned char[]> out(new unsigned char[PNG_IMAGE_SIZE(image)]);
        if (!png_image_finish_read(&image, nullptr, out.get(), 0, nullptr))
            state.SkipWithError("libpng cannot decode the picture");
        benchmark::DoNotOptimize(out.get());
    }
}

BENCHMARK(BM_TextureLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecodeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngAlone)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gStarted)
    {
        std::remove(gPath.c_str());
        QXSysExit();
    }
    return 0;
}
