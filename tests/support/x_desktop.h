// The X desktop around the test window, read from the X server itself through xwininfo (not from SDL's
// own idea of the window), for tests that check placement or drive real pointer and key events.
// Depends on the system layer's window, GoogleTest and the xwininfo and xdotool programs.
#pragma once

#include "engine/system/input.h"
#include "engine/system/system.h"

#include <SDL.h>

#include <string>

struct QXTestGeometry
{
    int x = -1, y = -1, width = -1, height = -1; // screen pixels of the client area
};

/// Runs a shell command and returns what it printed on stdout.
std::string QXTestShell(const std::string& command);

/// X window id of gQXWindowHandle, 0 when it has none.
unsigned long QXTestXWindowId();

/// Position and size of the window's client area as the X server has it.
QXTestGeometry QXTestXGeometry();

/// Lets the X server and SDL settle: a few rounds of short sleeps and event dispatch.
void QXTestPumpEvents();

/// Expects the X server's client area and the GL drawable at (x, y), width by height screen pixels.
void QXTestExpectClientArea(int x, int y, int width, int height);

/// Polls the devices (event pump, then a snapshot) until done() holds; false when it never did within
/// about three seconds (the X server and a window manager answer in their own time).
template <typename F> bool QXTestPollUntil(F done)
{
    for (int i = 0; i < 300; ++i)
    {
        QXSysUpdate();
        QXInputUpdate();
        if (done())
            return true;
        SDL_Delay(10);
    }
    return false;
}
