// Frame trace for end-to-end tests: with QX_TRACE=FILE set, one line per frame after Draw, with
// space-separated key=value fields in this order:
//   frame state next fade volume cam=X,Y
// and while a level runs also
//   player=X,Y health battery light level paused cell
// Floats with three decimals. Without QX_TRACE nothing is written. Depends on the game-state globals,
// the camera and the test hooks' frame number.
#pragma once

/// The gameplay's part of a trace line.
struct TraceLevelFields
{
    float playerX = 0.0f, playerY = 0.0f; // world units
    float health = 0.0f;
    float battery = 0.0f; // 1.0 full
    int light = 0;        // flashlight on 1, off 0
    int level = 0;        // flashlight level 1-5
    int paused = 0;       // 1 while the pause menu is up
    int cell = 0;         // the minimap's current cell
};

/// Fills the fields for the running level; returns false when it has nothing to report.
typedef bool (*TraceLevelFieldsSource)(TraceLevelFields* fields);

/// The gameplay registers its source here; it is asked only while Level1, Level2 or Level3 runs.
/// Null removes it.
void TraceSetLevelFieldsSource(TraceLevelFieldsSource source);

/// Opens the file named by QX_TRACE (truncating it), if set; one console line when it cannot, and the
/// run ends before its first frame (QXTestHookWriteFailed).
void TraceOpen();

/// Writes this frame's line; does nothing when no trace is open. The first line that cannot be written
/// (a full disk) gives one stderr line, ends the trace and ends the run after this frame.
void TraceFrame();

/// Closes the trace file (a failed final write counts as a failed write).
void TraceClose();

/// True when QX_TRACE was set and the trace could not be opened or written whole since TraceOpen: the
/// program then ends with a non-zero status.
bool TraceFailed();
