// Cost of drawing one sprite the way the game's draw routine does it: texture program, world position,
// tint, texture with an offset, transparency, then QXGfxMeshDraw of a 6-vertex quad. Needs a display
// (run under xvfb-run); the window and context come from QXSysInit.
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/system/system.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
QXGfxVertexList* gQuad = nullptr;
QXGfxTexture* gTexture = nullptr;

void SetUpScene()
{
    if (gQuad)
        return;
    if (!QXSysInit(nullptr, 1, 800, 600, 0, 60, nullptr))
    {
        std::fprintf(stderr, "no window or OpenGL context: run under xvfb-run\n");
        std::exit(1);
    }
    // A 64 by 64 quad sampling one cell of a 4 by 4 sheet.
    const unsigned int c = 0xFFFFFFFFu;
    QXGfxMeshStart();
    QXGfxTriAdd(-32, -32, c, 0, 0.25f, 32, -32, c, 0.25f, 0.25f, 32, 32, c, 0.25f, 0);
    QXGfxTriAdd(-32, -32, c, 0, 0.25f, 32, 32, c, 0.25f, 0, -32, 32, c, 0, 0);
    gQuad = QXGfxMeshEnd();
    std::vector<unsigned char> pixels(256 * 256 * 4, 200);
    gTexture = QXGfxTextureLoadFromMemory(pixels.data(), 256, 256);
    QXGfxSetBlendMode(1);
}

// Steps 1 to 6 of a sprite draw, uniforms set through the layer's setters as the game does.
void DrawSprite(float x, float y, float transparency)
{
    QXGfxSetRenderMode(2);
    QXGfxSetPosition(x, y);
    QXGfxSetTintColor(1.0f, 0.9f, 0.8f, 1.0f);
    QXGfxTextureSet(gTexture, 0.25f, 0.5f);
    QXGfxSetTransparency(transparency);
    QXGfxMeshDraw(gQuad, 3);
}

// Submission cost: the GPU work is queued and finished once at the end.
void BM_SpriteDraw(benchmark::State& state)
{
    SetUpScene();
    float x = -300.0f;
    for (auto _ : state)
    {
        DrawSprite(x, 0.0f, 0.75f);
        x = x > 300.0f ? -300.0f : x + 1.0f;
    }
    glFinish();
}
BENCHMARK(BM_SpriteDraw);

// The same draw with the rasterising of the 64 by 64 quad waited for on every call.
void BM_SpriteDrawFinished(benchmark::State& state)
{
    SetUpScene();
    for (auto _ : state)
    {
        DrawSprite(0.0f, 0.0f, 0.75f);
        glFinish();
    }
}
BENCHMARK(BM_SpriteDrawFinished);

// QXGfxMeshDraw alone with the program and uniforms already in place: the floor of a sprite draw.
void BM_MeshDrawOnly(benchmark::State& state)
{
    SetUpScene();
    DrawSprite(0.0f, 0.0f, 0.75f);
    for (auto _ : state)
        QXGfxMeshDraw(gQuad, 3);
    glFinish();
}
BENCHMARK(BM_MeshDrawOnly);

// Switching back to mode 0 each time, as every frame end does, so the next draw uploads the matrices.
void BM_SpriteDrawAfterModeReset(benchmark::State& state)
{
    SetUpScene();
    for (auto _ : state)
    {
        QXGfxSetRenderMode(0);
        DrawSprite(0.0f, 0.0f, 0.75f);
    }
    glFinish();
}
BENCHMARK(BM_SpriteDrawAfterModeReset);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gQuad)
    {
        QXGfxMeshFree(gQuad);
        QXGfxTextureUnload(gTexture);
        QXSysExit();
    }
    return 0;
}
