// Frame-rate controller: caps the frame rate by spinning on the performance counter at the end of each
// frame and measures each frame's length, the time step the game uses during the following frame.
// Depends on SDL2's performance counter (replaceable for tests through QXFrameRateControllerSetCounter).
#pragma once

#include <cstdint>

/// Counter source: current tick count and ticks per second.
typedef std::uint64_t (*QXFrameRateCounterFn)();

/// Stores the limit in frames per second (0 = no limit), resets the count and the frame time to the
/// minimum frame time, and starts timing from now.
void QXFrameRateControllerInit(unsigned int maxFrameRate);

/// Frame count 0, frame rate back to the limit, frame time back to the minimum frame time.
void QXFrameRateControllerReset();

/// Marks the start of a frame (refreshes the counter frequency).
void QXFrameRateControllerStart();

/// Spins until the frame has lasted at least the minimum frame time, then records its length in seconds.
void QXFrameRateControllerEnd();

/// Length of the last completed frame in seconds (the minimum frame time before the first one).
double QXFrameRateControllerGetFrameTime();

/// Frames completed since the last Init or Reset.
std::uint32_t QXFrameRateControllerGetFrameCount();

/// Frames per second of the last completed frame (1 / frame time).
double QXFrameRateControllerGetFrameRate();

/// Replaces the performance counter (both null: back to SDL's). For tests that need a clock they drive.
void QXFrameRateControllerSetCounter(QXFrameRateCounterFn counter, QXFrameRateCounterFn frequency);

/// When on, every frame measures exactly the minimum frame time and End does not wait (deterministic runs).
void QXFrameRateControllerSetFixedFrameTime(bool fixed);
