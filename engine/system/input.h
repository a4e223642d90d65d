// Input: one snapshot of the whole keyboard (mouse buttons included) and the cursor per frame, beside
// the previous frame's. Snapshots are 256 bytes indexed by Windows virtual-key code (bit 7 = down), so
// game code may test them directly with the same rules as the queries here. Depends on SDL2 (keyboard
// and mouse state, left by the events dispatched at the end of the previous frame) and the system layer
// (window position, full-screen scale); an input script, when set, replaces both devices.
#pragma once

#include <cstdint>

struct QXInputScript;

/// Key state of this frame by virtual-key code; 0x80 set = down.
extern std::uint8_t gQXKeyCurr[256];
/// Key state of the previous frame.
extern std::uint8_t gQXKeyPrev[256];
/// Cursor in client pixels of the real client area, top-left origin, y down; may lie outside the window.
extern int gQXCursorX, gQXCursorY;
/// Cursor change since the previous update, client pixels.
extern int gQXCursorDeltaX, gQXCursorDeltaY;

/// Does nothing; returns 1.
int QXInputInit();
/// Clears both snapshots, the cursor and its delta.
void QXInputReset();
/// Previous := current, then reads the keyboard, the mouse buttons and the cursor (or the input script).
void QXInputUpdate();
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
