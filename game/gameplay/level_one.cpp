#include "game/gameplay/level_one.h"

void LevelOne::Load() {}

void LevelOne::Initialize() {}

void LevelOne::HandleInput() {}

void LevelOne::Update() {}

void LevelOne::Draw() {}

void LevelOne::Free() {}

void LevelOne::Unload() {}

void LevelOne::CreateObjects() {}
