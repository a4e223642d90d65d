// Game-wide state shared by every part of the game: the numbered game states the loop runs, the running
// state object, the screen-fade mode and the one volume. Any code may read these and may write
// gNextState (to request a transition, acted on after the whole frame), gFadeMode and gVolume; the other
// globals are written only by the state loop. No dependencies.
#pragma once

#include <cstdint>

class Level;

/// Game-state numbers, stored as plain integers in the state globals.
enum GameState : std::int32_t
{
    Menu = 0,
    Restart = 1, // run the previous state again without reloading it
    Level1 = 2,
    Level2 = 3,
    Level3 = 4,
    Quit = 5
};

/// Screen-fade modes shared by both state objects.
enum FadeMode : std::int32_t
{
    FadeOut = 0,
    FadeIn = 1,
    Shown = 2,
    Splash = 3
};

/// The state that is running.
extern std::int32_t gCurrentState;
/// The state that ran before the current one (Menu at start).
extern std::int32_t gPreviousState;
/// The state requested for the next pass of the loop; equal to gCurrentState while nothing is requested.
extern std::int32_t gNextState;
/// The running state object; null until the first state is entered. Not owned.
extern Level* gCurrentLevel;
/// One of FadeMode.
extern std::int32_t gFadeMode;
/// The volume of every sound, 0 (silence) to 1 (full); 0 at start and during the splash.
extern float gVolume;
