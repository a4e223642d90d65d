// The live pointer position. Over the window SDL's own state is current: its motion events bring every
// move. Outside it, SDL refreshes its desktop position on X11 only on raw device motion, which some
// servers never send (Xvfb, XTest input), so a pointer outside the window would keep an old position:
// there, and only there, the X server is asked (a round trip, across the network on a remote display).
#include "engine/system/system.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace
{
// Elsewhere than over the window: the desktop position relative to the client area's corner.
bool SdlPointerPosition(int* x, int* y)
{
    int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    SDL_GetWindowPosition(gQXWindowHandle, &windowX, &windowY);
    *x = globalX - windowX;
    *y = globalY - windowY;
    return true;
}
} // namespace

bool QXSysGetPointerPosition(int* x, int* y)
{
    if (!gQXWindowHandle)
        return false;
    if (SDL_GetMouseFocus() == gQXWindowHandle)
    {
        // Over the window (or dragging out of it with a button held): the events' position.
        SDL_GetMouseState(x, y);
        return true;
    }
#if defined(QX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(gQXWindowHandle, &info) && info.subsystem == SDL_SYSWM_X11)
    {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        // Relative to the window itself, so these are client pixels; false when on another X screen.
        if (!XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                           &windowX, &windowY, &buttons))
            return false;
        *x = windowX;
        *y = windowY;
        return true;
    }
#endif
    return SdlPointerPosition(x, y);
}

void QXSysWarpPointer(int x, int y)
{
    if (gQXWindowHandle)
        SDL_WarpMouseInWindow(gQXWindowHandle, x, y);
}
