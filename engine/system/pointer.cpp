// The live pointer position. SDL keeps the position its events last brought, and on X11 it refreshes its
// desktop position only on raw device motion, which some servers never send (Xvfb, XTest input): a
// pointer outside the window would keep an old position. On X11 the server is asked directly.
#include "engine/system/system.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace
{
bool SdlPointerPosition(int* x, int* y)
{
    if (SDL_GetMouseFocus() == gQXWindowHandle)
    {
        // Over the window (or dragging out of it with a button held): the events' position.
        SDL_GetMouseState(x, y);
        return true;
    }
    // Elsewhere: the desktop position relative to the client area's corner.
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
