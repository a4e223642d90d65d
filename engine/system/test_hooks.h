// Test hooks read from the environment (QX_INPUT_SCRIPT, QX_FIXED_FRAME_TIME, QX_MAX_FRAMES,
// QX_CAPTURE_DIR/QX_CAPTURE_FRAMES, QX_TRACE). With none of them set the program behaves as it always does.
#pragma once

/// Called by the graphics frame end after all drawing of a frame and right before the buffer swap:
/// saves the back buffer when this frame is one of QX_CAPTURE_FRAMES.
void QXTestHookBeforeSwap();
