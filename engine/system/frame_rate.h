// Frame-rate controller: caps the frame rate at the end of each frame and measures each frame's length,
// the time step the game uses during the following frame. The wait sleeps for all but its last stretch
// and spins on the performance counter only for that stretch, so a frame never ends early and a resting
// game does not keep a core busy. The stretch follows how late the host's sleeps wake (see End).
// Depends on SDL2's performance counter and the C++ library's sleep (both replaceable for tests through
// QXFrameRateControllerSetCounter and QXFrameRateControllerSetSleep).
#pragma once

#include <cstdint>

/// Counter source: current tick count and ticks per second.
typedef std::uint64_t (*QXFrameRateCounterFn)();

/// Sleep of the calling thread for about the given seconds (it may wake later, never much earlier).
typedef void (*QXFrameRateSleepFn)(double seconds);

/// Stores the limit in frames per second (0 = no limit), resets the count and the frame time to the
/// minimum frame time, and starts timing from now.
void QXFrameRateControllerInit(unsigned int maxFrameRate);

/// Frame count 0, frame rate back to the limit, frame time back to the minimum frame time.
void QXFrameRateControllerReset();

/// Marks the start of a frame (refreshes the counter frequency).
void QXFrameRateControllerStart();

/// Waits until the frame has lasted at least the minimum frame time (sleeping, then spinning for the last
/// stretch), then records its length in seconds.
void QXFrameRateControllerEnd();

/// Length of the last completed frame in seconds (the minimum frame time before the first one).
double QXFrameRateControllerGetFrameTime();

/// Frames completed since the last Init or Reset.
std::uint32_t QXFrameRateControllerGetFrameCount();

/// Frames per second of the last completed frame (1 / frame time).
double QXFrameRateControllerGetFrameRate();

/// Replaces the performance counter (both null: back to SDL's). For tests that need a clock they drive.
void QXFrameRateControllerSetCounter(QXFrameRateCounterFn counter, QXFrameRateCounterFn frequency);

/// Replaces the sleep (null: back to the C++ library's). For tests whose clock the sleep must advance.
void QXFrameRateControllerSetSleep(QXFrameRateSleepFn sleep);

/// How the last End's wait went, seconds from the frame's start: where a long frame's time went.
struct QXFrameRateWait
{
    double work = 0.0;     // the frame's own work: the first counter read of End
    bool slept = false;    // whether the wait slept at all
    double wokeAt = 0.0;   // when its last sleep returned
    double lateness = 0.0; // how much later than asked that sleep returned
};

/// The last End's wait (all zero after a fixed-frame-time End or before the first End).
QXFrameRateWait QXFrameRateControllerGetLastWait();

/// Seconds before the frame's end at which the wait stops sleeping and starts spinning.
double QXFrameRateControllerGetSpinStretch();

/// When on, every frame measures exactly the minimum frame time and End does not wait (deterministic runs).
void QXFrameRateControllerSetFixedFrameTime(bool fixed);
