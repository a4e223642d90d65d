// A game state that does nothing in any of its operations: what the frame bracket alone costs.
// Depends on the Level interface.
#pragma once

#include "game/level.h"

namespace bench
{
class EmptyState : public Level
{
  public:
    void Load() override {}
    void Initialize() override {}
    void HandleInput() override {}
    void Update() override {}
    void Draw() override {}
    void Free() override {}
    void Unload() override {}
    void CreateObjects() override {}
};
} // namespace bench
