// System layer: the console lines, the one window, its message pump, activation tracking and the switch
// between windowed and full-screen display, and the live pointer. Start-up also starts the graphics layer,
// the frame-rate controller and the gamepads; the frame bracket wraps the game's own work. Depends on SDL2
// (video, events, game controller; on X11 also Xlib for the pointer), the graphics layer
// (engine/graphics/graphics.h), the frame-rate controller and the input module.
#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;

/// Window procedure: handles one platform event. Returns 0 when the event was handled.
typedef int (*QXSysWindowProcedure)(const SDL_Event* event);

/// Instance handle given to QXSysInit; kept only for symmetry with QXSysExit (SDL has no window class).
extern void* gQXInstance;
/// The one window; null until QXSysInit created it. Owned by the system layer (destroyed by QXSysExit).
extern SDL_Window* gQXWindowHandle;
/// 1 once QXSysInit has shown the window, 0 after the window was closed from its title bar.
extern int gQXWindowExists;
/// 1 while the window has the input focus, 0 when it lost it; set only by the window procedure.
extern int gQXSysAppActive;
/// Screen width / design width while full screen, else 1.0: divides client pixels back to design pixels.
extern float gQXScaleX;
/// Screen height / design height while full screen, else 1.0.
extern float gQXScaleY;

/// Prints the version line, opens a centred fixed-size window whose client area is width by height
/// pixels, starts the graphics layer and the frame-rate controller (frames per second, 0 = no limit) and
/// the gamepads (a failure there only leaves the game without them). A null procedure selects
/// QXSysWindowProc. Returns 1, or 0 when the window or graphics start-up failed.
int QXSysInit(void* instance, int show, int width, int height, int console, unsigned int frameRate,
              QXSysWindowProcedure procedure);

/// Resets the frame-rate controller, then the input snapshots.
void QXSysReset();

/// Starts a frame: frame timer, then the graphics frame start (clear, viewport).
void QXSysFrameStart();

/// Ends a frame: graphics frame end (error check, swap), the wait to the frame limit, then QXSysUpdate.
void QXSysFrameEnd();

/// Dispatches every pending window event, first to the input module (QXInputHandleEvent), then to the
/// window procedure.
void QXSysUpdate();

/// Closes the gamepads, shuts the graphics layer down and destroys the window.
void QXSysExit();

/// Returns the window (owned by the system layer), or null before QXSysInit.
SDL_Window* QXSysGetWindowHandle();

/// Sets the window title; the string is copied.
void QXSysSetWindowTitle(const char* title);

/// Tells the player about a fault that stops the program: text (one line, no newline) on stderr, and
/// in a message box with the given title unless a test hook is set (an unattended run never waits).
/// Needs no window and no QXSysInit.
void QXSysShowFault(const char* title, const char* text);

/// True after a QXSysInit that returned 0 because no display could be opened (nothing is printed then;
/// the caller tells the player, naming QXSysDisplayName). Only the drivers that show a window are tried
/// unless SDL_VIDEODRIVER names one (such as offscreen or dummy).
bool QXSysNoDisplay();

/// The display the window system is pointed at, for messages: "SDL_VIDEODRIVER=..." when drivers are
/// named, else the DISPLAY and WAYLAND_DISPLAY set ("DISPLAY=:1, WAYLAND_DISPLAY=wayland-0"); empty
/// when none is. Needs no QXSysInit.
std::string QXSysDisplayName();

/// Returns gQXWindowExists: 0 once the window has been closed.
int QXSysDoesWindowExist();

/// Switches between full screen and the window, and sets gQXScaleX / gQXScaleY to match. Full screen
/// covers the display the window is on: with a window manager running, through its own full-screen state
/// (SDL's desktop full screen); on a bare X server, borderless over that display's bounds. Never on top
/// of other programs. The scale is the size the window got over the design size, and follows the size
/// events a window manager sends later. Windowed: bordered, the design size, back where it was before full
/// screen (centred on its display when it was not full screen).
void QXToggleFullScreen(bool fullScreen);

/// True while the window is in full screen, false while windowed (before QXSysInit: false).
bool QXSysIsFullScreen();

/// A rectangle in desktop pixels (a display's bounds, a window's client area).
struct QXSysRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

/// The client area that covers a display with these bounds in full screen, or the design-size client
/// area centred on it (integer halves, as at start-up).
QXSysRect QXSysPlaceWindow(const QXSysRect& display, int designWidth, int designHeight, bool fullScreen);

/// Live pointer position in client pixels of the window (top-left origin; may lie outside it): over the
/// window SDL's own state, which its motion events keep current; outside it asked of the window system
/// now, since no event brings it. False, with *x and *y untouched, when there is no
/// window or the pointer cannot be located.
bool QXSysGetPointerPosition(int* x, int* y);

/// Moves the pointer to client pixel (x, y) of the window; nothing without a window.
void QXSysWarpPointer(int x, int y);

/// The engine's window procedure: records close and focus changes; everything else is ignored.
int QXSysWindowProc(const SDL_Event* event);
