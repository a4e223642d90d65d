// The desktop around the window, as the window system itself reports it: whether a window manager is
// there to frame the window and take it to full screen. Part of the system layer; depends on SDL2 and,
// on X11, Xlib.
#pragma once

struct SDL_Window;

/// True when a window manager runs to frame the window and keep its full-screen state: on X11 the server
/// is asked (the root window's _NET_SUPPORTING_WM_CHECK names a live window that names itself); a Wayland
/// compositor always is one. False without a window, on a bare X server, and on the offscreen and dummy
/// drivers.
bool QXSysWindowManagerRunning(SDL_Window* window);
