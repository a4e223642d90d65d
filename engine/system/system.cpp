#include "engine/system/system.h"

#include "engine/graphics/graphics.h"
#include "engine/system/frame_rate.h"
#include "engine/system/frame_stats.h"
#include "engine/system/gl_context.h"
#include "engine/system/input.h"
#include "engine/system/test_hooks.h"

#include <SDL.h>

#include <cstdio>
#include <unistd.h>

void* gQXInstance = nullptr;
SDL_Window* gQXWindowHandle = nullptr;
int gQXWindowExists = 0;
int gQXSysAppActive = 0;
float gQXScaleX = 1.0f;
float gQXScaleY = 1.0f;

namespace
{
const Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
const double kVersion = 3.04;

QXSysWindowProcedure sProcedure = QXSysWindowProc;
bool sSubsystemsUp = false;

// Size of the screen the window is on (the first screen before the window exists).
void ScreenSize(int* width, int* height)
{
    int display = gQXWindowHandle ? SDL_GetWindowDisplayIndex(gQXWindowHandle) : 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0)
    {
        mode.w = 0;
        mode.h = 0;
    }
    *width = mode.w;
    *height = mode.h;
}

void SetConsoleTitle()
{
    // The console is the terminal the program runs in, when there is one.
    if (isatty(STDOUT_FILENO))
    {
        std::fputs("\033]0;Quorvix - Console\007", stdout);
        std::fflush(stdout);
    }
}
} // namespace

int QXSysInit(void* instance, int show, int width, int height, int console, unsigned int frameRate,
              QXSysWindowProcedure procedure)
{
    QXTestHooksInit();
    gQXInstance = instance;
    if (console)
        SetConsoleTitle();
    std::printf("Quorvix version: %2.2f\n\n", kVersion);
    std::fflush(stdout);

    sProcedure = procedure ? procedure : QXSysWindowProc;
    if (SDL_InitSubSystem(kSubsystems) != 0)
    {
        std::fprintf(stderr, "Quorvix: no window system: %s\n", SDL_GetError());
        return 0;
    }
    sSubsystemsUp = true;

    int screenWidth = 0, screenHeight = 0;
    ScreenSize(&screenWidth, &screenHeight);
    QXSysGLContextPrepare();
    gQXWindowHandle = SDL_CreateWindow("Quorvix", screenWidth / 2 - width / 2, screenHeight / 2 - height / 2,
                                       width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gQXWindowHandle)
    {
        std::fprintf(stderr, "Quorvix: cannot create the window: %s\n", SDL_GetError());
        return 0;
    }
    gQXScaleX = gQXScaleY = 1.0f;
    if (show)
        SDL_ShowWindow(gQXWindowHandle);
    gQXWindowExists = 1;
    QXTestHookWindowShown();

    if (!QXGfxInit(width, height))
        return 0;
    QXFrameRateControllerInit(frameRate);
    return 1;
}

void QXSysReset()
{
    QXFrameRateControllerReset();
    QXInputReset();
}

void QXSysFrameStart()
{
    QXFrameStatsFrameStart();
    QXTestHookFrameStart();
    QXFrameRateControllerStart();
    QXGfxStart();
}

void QXSysFrameEnd()
{
    QXGfxEnd();
    QXFrameStatsBeforeWait();
    QXFrameRateControllerEnd();
    QXFrameStatsFrameEnd();
    QXSysUpdate();
    QXTestHookFrameEnd();
}

void QXSysUpdate()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        sProcedure(&event);
}

void QXSysExit()
{
    QXGfxExit();
    // Destroyed here rather than left to the process end, so that a new QXSysInit starts clean.
    if (gQXWindowHandle)
        SDL_DestroyWindow(gQXWindowHandle);
    gQXWindowHandle = nullptr;
    gQXWindowExists = 0;
    gQXSysAppActive = 0;
    if (sSubsystemsUp)
        SDL_QuitSubSystem(kSubsystems);
    sSubsystemsUp = false;
}

SDL_Window* QXSysGetWindowHandle()
{
    return gQXWindowHandle;
}

void QXSysSetWindowTitle(const char* title)
{
    if (gQXWindowHandle)
        SDL_SetWindowTitle(gQXWindowHandle, title ? title : "");
}

void QXSysShowFault(const char* title, const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    if (!QXTestHooksAnySet())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

int QXSysDoesWindowExist()
{
    return gQXWindowExists;
}

void QXToggleFullScreen(bool fullScreen)
{
    if (!gQXWindowHandle)
        return;
    int screenWidth = 0, screenHeight = 0;
    ScreenSize(&screenWidth, &screenHeight);
    const int width = QXGetWindowWidth();
    const int height = QXGetWindowHeight();
    if (fullScreen)
    {
        gQXScaleX = static_cast<float>(screenWidth) / static_cast<float>(width);
        gQXScaleY = static_cast<float>(screenHeight) / static_cast<float>(height);
        // Borderless and on top at the desktop's size: no video-mode change, and the X window really
        // covers the screen (a desktop full-screen flag alone does not resize it without a window manager).
        SDL_SetWindowBordered(gQXWindowHandle, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(gQXWindowHandle, SDL_TRUE);
        SDL_SetWindowSize(gQXWindowHandle, screenWidth, screenHeight);
        SDL_SetWindowPosition(gQXWindowHandle, 0, 0);
    }
    else
    {
        gQXScaleX = gQXScaleY = 1.0f;
        SDL_SetWindowBordered(gQXWindowHandle, SDL_TRUE);
        SDL_SetWindowSize(gQXWindowHandle, width, height);
        SDL_SetWindowPosition(gQXWindowHandle, screenWidth / 2 - width / 2, screenHeight / 2 - height / 2);
        SDL_ShowWindow(gQXWindowHandle);
    }
}

int QXSysWindowProc(const SDL_Event* event)
{
    switch (event->type)
    {
    case SDL_WINDOWEVENT:
        switch (event->window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            // The window is gone for the player; it stays alive underneath so that the running state's
            // Free and Unload can still release their textures on its context.
            gQXWindowExists = 0;
            if (gQXWindowHandle)
                SDL_HideWindow(gQXWindowHandle);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            gQXSysAppActive = 1;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            gQXSysAppActive = 0;
            break;
        default:
            break;
        }
        return 0;
    case SDL_QUIT:
        // A termination request (interrupt, session end) ends the run the same clean way as a close.
        gQXWindowExists = 0;
        return 0;
    default:
        return 1;
    }
}
