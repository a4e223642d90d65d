/*
 * Defines the shared globals; the three state numbers start equal, requesting no transition.
 */
#include "game/game_state.h"

std::int32_t gCurrentState = 0;
std::int32_t gPreviousState = 0;
std::int32_t gNextState = 0;
Level* gCurrentLevel = nullptr;
std::int32_t gFadeMode = 0;
float gVolume = 0.0f;
