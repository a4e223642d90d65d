#include "engine/system/system.h"

#include "engine/graphics/graphics.h"
#include "engine/system/desktop.h"
#include "engine/system/frame_rate.h"
#include "engine/system/frame_stats.h"
#include "engine/system/gamepad.h"
#include "engine/system/gl_context.h"
#include "engine/system/input.h"
#include "engine/system/test_hooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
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
bool sNoDisplay = false;
bool sGamepadsUp = false;
bool sFullScreen = false;
// Full screen is the window manager's own state when one runs (asked on entering full screen); on a bare
// X server, which would leave the window small, the window itself is resized over the display.
bool sThroughWindowManager = false;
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

// Borderless over the display's bounds, not on top: the task switcher must be able to bring another
// program in front. No video-mode change, so a crash never leaves the desktop at another resolution.
void CoverDisplay(const QXSysRect& place)
{
    SDL_SetWindowBordered(gQXWindowHandle, SDL_FALSE);
    SDL_SetWindowSize(gQXWindowHandle, place.width, place.height);
    SDL_SetWindowPosition(gQXWindowHandle, place.x, place.y);
}

// The scale factors from the size the window has now: a window manager may give full screen another
// size than asked for, and says so in a size event.
void SyncScale()
{
    if (!sFullScreen)
    {
        gQXScaleX = gQXScaleY = 1.0f;
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(gQXWindowHandle, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    gQXScaleX = static_cast<float>(width) / static_cast<float>(QXGetWindowWidth());
    gQXScaleY = static_cast<float>(height) / static_cast<float>(QXGetWindowHeight());
}

// libwayland fails, with a console line of its own, when it has no socket to look for.
bool WaylandReachable()
{
    const char* socket = SDL_getenv("WAYLAND_SOCKET");
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return (socket && *socket) || (display && display[0] == '/') || (runtime && *runtime);
}

// The video drivers to try, in SDL's order: those SDL_VIDEODRIVER names, else every one that shows a
// window (without a display SDL would fall back to its offscreen driver, and the game would run unseen
// and never end); Wayland only when it can be reached. False when none is left.
bool ChooseVideoDrivers()
{
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string drivers;
    auto add = [&drivers](const std::string& name)
    {
        if (name.empty() || (name == "wayland" && !WaylandReachable()))
            return;
        drivers += (drivers.empty() ? "" : ",") + name;
    };
    if (asked && *asked)
    {
        std::string list = asked;
        for (std::size_t start = 0, end = 0; start <= list.size(); start = end + 1)
        {
            end = std::min(list.find(',', start), list.size());
            add(list.substr(start, end - start));
        }
    }
    else
        for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        {
            const std::string name = SDL_GetVideoDriver(i);
            if (name != "offscreen" && name != "dummy" && name != "evdev")
                add(name);
        }
    return !drivers.empty() &&
           SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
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
    sNoDisplay = !ChooseVideoDrivers() || SDL_InitSubSystem(kSubsystems) != 0;
    if (sNoDisplay)
        return 0; // the caller tells the player, with QXSysDisplayName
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
    sFullScreen = sThroughWindowManager = false;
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
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            gQXWindowHandle)
            SyncScale();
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

bool QXSysNoDisplay()
{
    return sNoDisplay;
}

std::string QXSysDisplayName()
{
    // The drivers asked for are all that was tried.
    if (const char* drivers = SDL_getenv("SDL_VIDEODRIVER"); drivers && *drivers)
        return std::string("SDL_VIDEODRIVER=") + drivers;
    std::string name;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = SDL_getenv(variable); value && *value)
            name += (name.empty() ? "" : ", ") + std::string(variable) + "=" + value;
    return name;
}

int QXSysDoesWindowExist()
{
    return gQXWindowExists;
}

void QXToggleFullScreen(bool fullScreen)
{
    if (!gQXWindowHandle)
        return;
    const int width = QXGetWindowWidth();
    const int height = QXGetWindowHeight();
    if (fullScreen)
    {
        if (!sFullScreen)
        {
            SDL_GetWindowPosition(gQXWindowHandle, &sWindowedX, &sWindowedY);
            sThroughWindowManager = QXSysWindowManagerRunning(gQXWindowHandle);
        }
        if (sThroughWindowManager)
            SDL_SetWindowFullscreen(gQXWindowHandle, SDL_WINDOW_FULLSCREEN_DESKTOP);
        else
            CoverDisplay(QXSysPlaceWindow(DisplayBounds(), width, height, true));
        sFullScreen = true;
    }
    else
    {
        if (sFullScreen && sThroughWindowManager)
            // The window manager puts the window back where it was before full screen, frame and all.
            SDL_SetWindowFullscreen(gQXWindowHandle, 0);
        else
        {
            QXSysRect place = QXSysPlaceWindow(DisplayBounds(), width, height, false);
            if (sFullScreen)
            {
                place.x = sWindowedX;
                place.y = sWindowedY;
            }
            SDL_SetWindowBordered(gQXWindowHandle, SDL_TRUE);
            SDL_SetWindowSize(gQXWindowHandle, width, height);
            SDL_SetWindowPosition(gQXWindowHandle, place.x, place.y);
        }
        SDL_ShowWindow(gQXWindowHandle);
        sFullScreen = false;
    }
    SyncScale();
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
