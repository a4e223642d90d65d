// Gamepads, through SDL's game-controller interface, read as the keyboard keys and mouse buttons they
// stand for, so that game code tests one set of virtual keys (input.h) whatever the player holds:
//   left stick, D-pad     W A S D (up, left, down, right)
//   right stick           moves the cursor (cursor motion, below)
//   right trigger, A      left mouse button; A is also Enter
//   Y                     R
//   left / right shoulder Q / E
//   Start                 Escape
// Pads are opened when SDL reports them plugged in (also those present at start-up) and closed when they
// are pulled out or by QXGamepadCloseAll. Part of the input module; depends on SDL2 (game controller).
// Main thread only: the system layer's event pump calls QXGamepadHandleEvent.
#pragma once

#include <cstdint>

union SDL_Event;

/// Stick deflection (of 32767) up to which a stick counts as at rest, on each axis for walking and as a
/// radius for the cursor.
constexpr int kQXGamepadDeadZone = 8000;
/// Trigger travel (of 32767) beyond which the right trigger holds the left mouse button.
constexpr int kQXGamepadTriggerPull = 16000;
/// Cursor speed at full deflection of the right stick, design pixels per second (rising with the square
/// of the deflection beyond the dead zone, for fine aim near the centre): 12 a frame at 60 frames a second.
constexpr float kQXGamepadCursorSpeed = 720.0f;
/// Longest time step the cursor moves by, seconds: a stalled frame does not fling the pointer.
constexpr float kQXGamepadLongestStep = 0.1f;

/// Told of every key a pad's button or stick starts (down) or stops (up) holding, in the order of the
/// events, with the virtual-key code.
typedef void (*QXGamepadKeyChange)(std::uint8_t key, bool down);

/// Opens a pad plugged in, closes one pulled out (whatever it held is let go). A button or axis event
/// that changes what a pad holds is passed on to change, key by key. Every other event is ignored.
void QXGamepadHandleEvent(const SDL_Event* event, QXGamepadKeyChange change);

/// Sets bit 7 (0x80) of keys[code] for every key that an open pad holds down now; other bytes untouched.
void QXGamepadReadKeys(std::uint8_t keys[256]);

/// Cursor motion the open pads' right sticks ask for over a step of the given seconds (at most
/// kQXGamepadLongestStep), design pixels (x right, y down). With several pads, each axis follows the pad
/// pushed furthest along it. 0, 0 while every stick rests within the dead zone.
void QXGamepadCursorMotion(double seconds, float* dx, float* dy);

/// Number of pads open now.
int QXGamepadCount();

/// Closes every open pad.
void QXGamepadCloseAll();
