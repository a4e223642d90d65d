// The front-end menu: Level's own eight operations. Nothing visible yet.
#include "game/level.h"

void Level::Load() {}

void Level::Initialize() {}

void Level::HandleInput() {}

void Level::Update() {}

void Level::Draw() {}

void Level::Free() {}

void Level::Unload() {}

void Level::CreateObjects() {}
