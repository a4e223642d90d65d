#include "game/state_loop.h"

#include "engine/graphics/graphics.h"
#include "engine/system/input.h"
#include "engine/system/system.h"
#include "engine/system/test_hooks.h"
#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/level.h"
#include "game/settings.h"
#include "game/trace.h"

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <string>

Level gMenu;
LevelOne gGame;

namespace
{
void EnterState(int state, Level* menu, Level* game)
{
    if (state == Restart)
    {
        // Same object as the state just left; only its per-run part starts again.
        gCurrentState = gNextState = gPreviousState;
        gCurrentLevel->Initialize();
        return;
    }
    gCurrentLevel = state == Menu ? menu : game;
    gCurrentLevel->Load();
    gCurrentLevel->Initialize();
}

void RunFrames(const std::function<void()>& beforeFrame)
{
    // No frame runs without a window: a closed window ends the running state like Quit, also before the
    // first frame (a frame limit of 0 closes the window at once).
    if (!QXSysDoesWindowExist())
        gNextState = Quit;
    while (gCurrentState == gNextState)
    {
        if (beforeFrame)
            beforeFrame();
        RunFrame();
        if (!QXSysDoesWindowExist())
            gNextState = Quit;
    }
}

int LeaveState()
{
    gCurrentLevel->Free();
    if (gNextState != Restart)
        gCurrentLevel->Unload();
    gPreviousState = gCurrentState;
    gCurrentState = gNextState;
    return gNextState;
}
} // namespace

int StartUp()
{
    // Pixel buffers of a level (up to 20 MB for one picture) are freed after their upload. glibc would
    // raise its mmap threshold past that size on the first such free and from then on serve them from
    // the heap, whose freed top it keeps: 25 MB more resident after every later level entry. A fixed
    // threshold (glibc's own starting value) returns each large buffer to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The GL driver frees and allocates its command memory for every frame. With glibc's 128 KB trim
    // threshold that freed top of the heap went back to the system after each frame and came back as
    // fresh pages under the next frame's draws (40 to 90 us for each draw that changes texture or
    // fragment uniforms). 2 MB keeps it; the resident set over level changes is the same.
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
    int started = QXSysInit(nullptr, 1, 800, 600, 1, 60, nullptr);
    QXSysSetWindowTitle("Gloamfell");
    QXSysReset();
    if (started)
        QXGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    gCurrentLevel = nullptr;
    gNextState = gCurrentState = gPreviousState = Menu;
    gFadeMode = Splash;
    SettingsLoad();
    TraceOpen();
    return started;
}

void RunStateLoop(Level* menu, Level* game, const std::function<void()>& beforeFrame)
{
    int state = Menu;
    for (;;)
    {
        EnterState(state, menu, game);
        RunFrames(beforeFrame);
        state = LeaveState();
        if (state == Quit)
            break;
    }
}

void RunFrame()
{
    QXSysFrameStart();
    QXInputUpdate();
    gCurrentLevel->HandleInput();
    gCurrentLevel->Update();
    gCurrentLevel->Draw();
    TraceFrame();
    QXSysFrameEnd();
}

void ShutDown()
{
    TraceClose();
    QXSysExit();
}

namespace
{
// One line (and a message box) naming the folder looked in and how to start the game, when the working
// directory holds no Data folder.
bool DataFolderFound()
{
    std::error_code error;
    if (std::filesystem::is_directory("Data", error))
        return true;
    const std::string here = std::filesystem::current_path(error).string();
    const std::string text = "Gloamfell cannot find its Data folder in " + here +
                             ". Start the game with scripts/play from the source folder, or with the "
                             "installed gloamfell command.";
    QXSysShowFault("Gloamfell", text.c_str());
    return false;
}
} // namespace

int RunGloamfell()
{
    // Every picture, sound and level is read from Data under the working directory; started elsewhere
    // the game would open a black window and print a line for every file it misses.
    if (!DataFolderFound())
        return 1;
    if (!StartUp())
    {
        if (QXSysNoDisplay())
        {
            const std::string display = QXSysDisplayName();
            const std::string where = display.empty()
                                          ? ": neither DISPLAY nor WAYLAND_DISPLAY is set"
                                          : (display.rfind("SDL_", 0) == 0 ? " with " : " on ") + display;
            std::fprintf(stderr,
                         "Gloamfell cannot open its window%s. Run it on a desktop, or from the source folder "
                         "with scripts/play, which runs it under Xvfb.\n",
                         where.c_str());
            ShutDown();
            return 1;
        }
        // Every state draws through GL; running them without a context would crash at the first call.
        std::fprintf(stderr, "Gloamfell: the window or its OpenGL context could not be started\n");
        ShutDown();
        return 1;
    }
    RunStateLoop(&gMenu, &gGame);
    ShutDown();
    // A trace or capture that was asked for and lost in part would pass for a shorter run.
    return TraceFailed() || QXTestHookWriteHasFailed() ? 1 : 0;
}
