#include "engine/system/system.h"

#include "engine/graphics/graphics.h"
#include "engine/system/frame_rate.h"
#include "engine/system/frame_stats.h"
#include "engine/system/gamepad.h"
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
bool sGamepadsUp = false;
bool sFullScreen = false;
// Where the window's client area was before full screen, to go back there.
int sWindowedX = 0, sWindowedY = 0;

// Bounds of the display the window is on (the first display before the window exists), desktop pixels.
QXSysRect DisplayBounds()
{
    int display = gQXWindowHandle ? SDL_GetWindowDisplayIndex(gQXWindowHandle) : 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        bounds = SDL_Rect{};
    return {bounds.x, bounds.y, bounds.w, bounds.h};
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

    const QXSysRect place = QXSysPlaceWindow(DisplayBounds(), width, height, false);
    QXSysGLContextPrepare();
    gQXWindowHandle = SDL_CreateWindow("Quorvix", place.x, place.y, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gQXWindowHandle)
    {
        std::fprintf(stderr, "Quorvix: cannot create the window: %s\n", SDL_GetError());
        return 0;
    }
    gQXScaleX = gQXScaleY = 1.0f;
    sFullScreen = false;
    if (show)
        SDL_ShowWindow(gQXWindowHandle);
    gQXWindowExists = 1;
    // Pads already plugged in are reported as plugged in at the first pump (the input module opens them).
    sGamepadsUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!sGamepadsUp)
        std::fprintf(stderr, "Quorvix: no gamepads: %s\n", SDL_GetError());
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
    {
        QXInputHandleEvent(&event);
        sProcedure(&event);
    }
}

void QXSysExit()
{
    QXGamepadCloseAll();
    if (sGamepadsUp)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sGamepadsUp = false;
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
    const QXSysRect display = DisplayBounds();
    const int width = QXGetWindowWidth();
    const int height = QXGetWindowHeight();
    if (fullScreen)
    {
        if (!sFullScreen)
            SDL_GetWindowPosition(gQXWindowHandle, &sWindowedX, &sWindowedY);
        const QXSysRect place = QXSysPlaceWindow(display, width, height, true);
        gQXScaleX = static_cast<float>(place.width) / static_cast<float>(width);
        gQXScaleY = static_cast<float>(place.height) / static_cast<float>(height);
        // Borderless and on top over the display's bounds: no video-mode change, and the X window really
        // covers the screen (a desktop full-screen flag alone does not resize it without a window manager).
        SDL_SetWindowBordered(gQXWindowHandle, SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(gQXWindowHandle, SDL_TRUE);
        SDL_SetWindowSize(gQXWindowHandle, place.width, place.height);
        SDL_SetWindowPosition(gQXWindowHandle, place.x, place.y);
        sFullScreen = true;
    }
    else
    {
        gQXScaleX = gQXScaleY = 1.0f;
        QXSysRect place = QXSysPlaceWindow(display, width, height, false);
        if (sFullScreen)
        {
            place.x = sWindowedX;
            place.y = sWindowedY;
        }
        // A window in front of every other one belongs to full screen only.
        SDL_SetWindowAlwaysOnTop(gQXWindowHandle, SDL_FALSE);
        SDL_SetWindowBordered(gQXWindowHandle, SDL_TRUE);
        SDL_SetWindowSize(gQXWindowHandle, width, height);
        SDL_SetWindowPosition(gQXWindowHandle, place.x, place.y);
        SDL_ShowWindow(gQXWindowHandle);
        sFullScreen = false;
    }
}

bool QXSysIsFullScreen()
{
    return sFullScreen;
}

QXSysRect QXSysPlaceWindow(const QXSysRect& display, int designWidth, int designHeight, bool fullScreen)
{
    if (fullScreen)
        return display;
    return {display.x + display.width / 2 - designWidth / 2, display.y + display.height / 2 - designHeight / 2,
            designWidth, designHeight};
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
