// Steps of the gameplay frame that are not written yet: the enemies (reset and step), the player's
// collisions with what it touches (with the doors and room transitions behind them), and the pause
// menu with the lose and win screens. Each does nothing until its own file replaces it here; the frame
// already calls every one of them where it belongs.
#include "game/gameplay/level_one.h"

void LevelOne::EnemyReset(Enemy* /*enemy*/, const float* /*volume*/) {}

void LevelOne::EnemyStep(Enemy* /*enemy*/) {}

void LevelOne::PlayerInteraction(GameObject* /*object*/) {}

void LevelOne::PauseMenuInput() {}

void LevelOne::PauseMenuLayout() {}

void LevelOne::DrawLoseScreen() {}

void LevelOne::DrawWinScreen() {}

void LevelOne::DrawPauseMenu() {}
