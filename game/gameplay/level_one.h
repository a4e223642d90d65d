// LevelOne: the gameplay state that serves all three levels; overrides every operation of Level.
// Depends on Level.
#pragma once

#include "game/level.h"

class LevelOne : public Level
{
  public:
    void Load() override;
    void Initialize() override;
    void HandleInput() override;
    void Update() override;
    void Draw() override;
    void Free() override;
    void Unload() override;
    void CreateObjects() override;
};
