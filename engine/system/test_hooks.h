// Test hooks read from the environment, for driving the whole program in tests:
//   QX_INPUT_SCRIPT=FILE          the input snapshots come from FILE (see input_script.h)
//   QX_FIXED_FRAME_TIME=1         every frame measures the minimum frame time and nobody waits
//   QX_MAX_FRAMES=N               after frames 0 to N-1 the window counts as closed (0: no frame runs)
//   QX_CAPTURE_DIR=DIR with QX_CAPTURE_FRAMES=A,B,...
//                                 frame A's back buffer is saved as DIR/frame_NNNNNN.png before the swap
//   QX_TRACE=FILE                 one line of state per frame (game/trace.h)
// With none of them set the program behaves as it always does. Depends on the system layer, input,
// the frame-rate controller, OpenGL (reading the back buffer) and libpng.
#pragma once

#include <cstdint>

/// Reads the environment once, at the start of QXSysInit. Refused here, before any window opens, with
/// one stderr line and exit status 2: a malformed input script ("FILE:LINE: fault"), a
/// QX_FIXED_FRAME_TIME other than 0 or 1, a QX_MAX_FRAMES that is not a whole number from 0, a QX_TRACE
/// that names the input script, a QX_CAPTURE_FRAMES item that is not a whole number from 0 or is not
/// below QX_MAX_FRAMES, and a QX_CAPTURE_DIR that cannot be made or written into. One of QX_CAPTURE_DIR
/// and QX_CAPTURE_FRAMES without the other says so on stderr and captures nothing.
void QXTestHooksInit();

/// Called once the window is shown: with QX_MAX_FRAMES=0 the window counts as closed at once, so the
/// running state is entered and left without a frame.
void QXTestHookWindowShown();

/// True when any test hook's variable is set (non-empty) in the environment: the program then runs
/// unattended and must never wait for a person (no message box).
bool QXTestHooksAnySet();

/// Called at the start of every frame: advances the frame number.
void QXTestHookFrameStart();

/// Number of the running frame: 0 for the run's first frame; -1 before it.
std::int64_t QXTestHookFrame();

/// Called by the graphics frame end after all drawing of a frame and right before the buffer swap:
/// saves the back buffer when this frame is one of QX_CAPTURE_FRAMES; a capture that cannot be written
/// whole ends the run (QXTestHookWriteFailed).
void QXTestHookBeforeSwap();

/// Called at the very end of every frame: once QX_MAX_FRAMES frames have run, marks the window closed.
void QXTestHookFrameEnd();

/// What a hook asked to be written (a capture, the trace) could not be written whole, and the caller has
/// said so in one line: the window counts as closed, so the run ends after this frame, and
/// QXTestHookWriteHasFailed turns true, so the program ends with status 1.
void QXTestHookWriteFailed();

/// True once QXTestHookWriteFailed was called since QXTestHooksInit.
bool QXTestHookWriteHasFailed();

/// Saves the current back buffer at the drawable's pixel size as an 8-bit RGBA PNG, top row first.
/// Returns false after one console line naming the file and the reason when it cannot be written whole,
/// leaving no partial file.
bool QXTestCaptureBackBuffer(const char* path);
