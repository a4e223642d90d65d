#include "game/trace.h"

#include "engine/graphics/camera.h"
#include "engine/system/test_hooks.h"
#include "game/game_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
std::FILE* sFile = nullptr;
std::string sPath;
bool sFailed = false;
TraceLevelFieldsSource sSource = nullptr;

// One line for the first failure; the run then ends (a trace cut short would pass for a shorter run).
void Failed(int error)
{
    std::fprintf(stderr, "%s: cannot write the trace: %s\n", sPath.c_str(), std::strerror(error));
    sFailed = true;
    QXTestHookWriteFailed();
}

// The first failed write is reported, and the trace given up: every later line would be lost as well.
void WriteFailed()
{
    Failed(errno);
    std::fclose(sFile);
    sFile = nullptr;
}
} // namespace

void TraceSetLevelFieldsSource(TraceLevelFieldsSource source)
{
    sSource = source;
}

void TraceOpen()
{
    TraceClose();
    sFailed = false;
    const char* path = std::getenv("QX_TRACE");
    if (!path || !*path)
        return;
    sPath = path;
    sFile = std::fopen(path, "w");
    if (!sFile)
        Failed(errno);
}

void TraceFrame()
{
    if (!sFile)
        return;
    float camX = 0.0f, camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    std::fprintf(sFile, "frame=%lld state=%d next=%d fade=%d volume=%.3f cam=%.3f,%.3f",
                 static_cast<long long>(QXTestHookFrame()), static_cast<int>(gCurrentState),
                 static_cast<int>(gNextState), static_cast<int>(gFadeMode), gVolume, camX, camY);
    TraceLevelFields level;
    bool levelRuns = gCurrentState >= Level1 && gCurrentState <= Level3;
    if (levelRuns && sSource && sSource(&level))
    {
        std::fprintf(sFile, " player=%.3f,%.3f health=%.3f battery=%.3f light=%d level=%d paused=%d cell=%d",
                     level.playerX, level.playerY, level.health, level.battery, level.light, level.level,
                     level.paused, level.cell);
    }
    std::fputc('\n', sFile);
    // Flushed per line so that a run that dies still leaves every frame it drew; the flush also tells
    // whether the line reached the file.
    if (std::fflush(sFile) != 0 || std::ferror(sFile))
        WriteFailed();
}

void TraceClose()
{
    if (sFile && std::fclose(sFile) != 0 && !sFailed)
        Failed(errno);
    sFile = nullptr;
}

bool TraceFailed()
{
    return sFailed;
}
