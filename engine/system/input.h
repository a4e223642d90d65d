// Input: one snapshot of the whole keyboard (mouse buttons included) and the cursor per frame, beside
// the previous frame's. Snapshots are 256 bytes indexed by Windows virtual-key code (bit 7 = down), so
// game code may test them directly with the same rules as the queries here. Presses and releases are
// latched in the order they came and each snapshot takes the oldest one not yet seen, else the key's
// held state: a tap within one frame is just pressed in one snapshot and just released in the next, and
// a double tap counts twice over four snapshots (no tap is lost). Gamepads stand in for
// keys and buttons and move the cursor (gamepad.h). Depends on SDL2 (keyboard, mouse and gamepad state,
// and the events the system layer's pump passes on at the end of the previous frame) and the system layer
// (live pointer, window size, full-screen scale); an input script, when set, replaces every device.
#pragma once

#include <cstdint>

struct QXInputScript;
union SDL_Event;

/// Key state of this frame by virtual-key code; 0x80 set = down.
extern std::uint8_t gQXKeyCurr[256];
/// Key state of the previous frame.
extern std::uint8_t gQXKeyPrev[256];
/// Cursor in client pixels of the real client area, top-left origin, y down; may lie outside the window.
/// The pointer's live position at the update, inside the window or outside it.
extern int gQXCursorX, gQXCursorY;
/// Cursor change since the previous update, client pixels; a change beyond the int range is held at
/// INT_MIN or INT_MAX.
extern int gQXCursorDeltaX, gQXCursorDeltaY;

/// Does nothing; returns 1.
int QXInputInit();
/// Clears both snapshots, the cursor and its delta, and forgets presses not yet in a snapshot.
void QXInputReset();
/// Previous := current, then reads the keyboard, the mouse buttons, the gamepads and the cursor, with
/// every press seen since the last update (or only the input script, when one is set).
void QXInputUpdate();
/// Reads one window-system event as it arrives (the system layer's pump passes each one here before the
/// window procedure): latches a key's, mouse button's or gamepad control's press or release and the
/// window's loss of the focus for the snapshots; opens and closes gamepads as they are plugged in and
/// pulled out. Other events are ignored.
void QXInputHandleEvent(const SDL_Event* event);
/// Does nothing.
void QXInputExit();

/// Key down in this frame's snapshot.
bool QXInputCheckCurr(std::uint8_t key);
/// Key down in the previous frame's snapshot.
bool QXInputCheckPrev(std::uint8_t key);
/// Down now and not in the previous snapshot.
bool QXInputCheckTriggered(std::uint8_t key);
/// Down in the previous snapshot and not now.
bool QXInputCheckReleased(std::uint8_t key);

/// The window lost the input focus between the previous snapshot and this one (never in a scripted run:
/// the script is its only input).
bool QXInputCheckFocusLost();

/// Client pixels to design pixels: pixels / scale truncated toward zero, where a quotient that is a whole
/// number but for the float rounding of the scale counts as that number ((960, 540) at 2.4 by 1.8 is
/// (400, 300)). Game code converting the cursor itself should use this too.
int QXInputClientToDesign(int pixels, float scale);

/// Cursor in design pixels: client pixels divided by gQXScaleX / gQXScaleY (QXInputClientToDesign).
void QXInputGetCursorPosition(int* x, int* y);
/// Cursor delta in design pixels, converted like the position.
void QXInputGetCursorPositionDelta(int* x, int* y);
/// Counts the cursor shown (true) or hidden (false) once more; it shows while shows >= hides.
void QXInputShowCursor(bool show);

/// Takes the snapshots from script from now on instead of the devices (null: the devices again).
/// The script is not owned; it must outlive its use. Its frames count the updates made since this call.
/// A close command marks the window as closed, as the title bar's close button does.
void QXInputUseScript(QXInputScript* script);
