#include "engine/system/desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(QX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace
{
#if defined(QX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
// The window named by a window's _NET_SUPPORTING_WM_CHECK, or 0 when it has none (or is gone).
Window CheckWindowOf(Display* display, Window window)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // A window destroyed meanwhile makes the request fail; Xlib's default handler would end the process.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (data)
        XFree(data);
    return named;
}
#endif
} // namespace

bool QXSysWindowManagerRunning(SDL_Window* window)
{
    if (!window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info))
        return false;
#if defined(QX_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11)
    {
        // A window manager that crashed leaves the root's property behind: the window it names must still
        // name itself.
        Display* display = info.info.x11.display;
        const Window named = CheckWindowOf(display, DefaultRootWindow(display));
        return named != 0 && CheckWindowOf(display, named) == named;
    }
#endif
    return info.subsystem == SDL_SYSWM_WAYLAND;
}
