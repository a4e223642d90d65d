// Frame statistics for measuring the whole program from outside. Off unless the environment holds
// QX_FRAME_STATS=FILE; then every frame's work time (frame start to the end of the buffer swap, without
// the wait to the frame limit) and its measured frame time (with the wait) are kept in memory, and FILE
// is written once, when the process exits:
//   # start_ns N          CLOCK_MONOTONIC nanoseconds when the program's static data was set up
//   # frame work_us frame_us swapped_ns
//   0 812.345 16666.667 123456789012      one line per frame, frame numbers from 0
// swapped_ns is CLOCK_MONOTONIC when the frame's swap returned, so an outside clock on the same machine
// can time the start-up to the first drawn frame. Costs two clock reads and one stored record per frame
// while on, one flag test while off. Depends on the frame-rate controller and the C library's clock.
#pragma once

/// Start of a frame, before anything of it runs: reads the environment on the first call.
void QXFrameStatsFrameStart();

/// After the buffer swap, before the wait to the frame limit: ends the frame's work time.
void QXFrameStatsBeforeWait();

/// After the wait: records the frame's measured time (seconds, from the frame-rate controller).
void QXFrameStatsFrameEnd();
