// The program entry's work: start-up, the state loop that enters, runs and leaves the game states, one
// frame, and shut-down. The loop takes its two state objects as arguments so that tests can run it on
// doubles; the program passes gMenu and gGame. Depends on the system layer, input, graphics (clear
// colour), the game-state globals and the trace.
#pragma once

#include <functional>

class Level;
class LevelOne;

/// The two state objects of the program, alive for the whole run.
extern Level gMenu;
extern LevelOne gGame;

/// Start-up: malloc's mmap threshold fixed, window (800 by 600, console, 60 frames per second), title
/// "Gloamfell", engine reset, black clear colour, state globals 0 and gFadeMode Splash, the player's settings
/// read, trace opened. Returns QXSysInit's result.
int StartUp();

/// Runs states from Menu until Quit: menu serves Menu, game serves Level1 to Level3. A window that is
/// closed ends the running state (Free, Unload) as if Quit had been requested. Neither is owned.
/// beforeFrame, when set, runs before every frame (tools that play the game in process write the input
/// snapshot there).
void RunStateLoop(Level* menu, Level* game, const std::function<void()>& beforeFrame = {});

/// One frame: frame start, input snapshot, HandleInput, Update, Draw, trace line, frame end.
void RunFrame();

/// Shut-down: trace closed, QXSysExit.
void ShutDown();

/// The whole program on gMenu and gGame; returns the process exit status: 0, or 1 when the working
/// directory has no Data folder (said on stderr and in a message box, before any window opens), when the
/// window or graphics could not start, or when the QX_TRACE trace could not be written whole.
int RunGloamfell();
