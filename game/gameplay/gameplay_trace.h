// The gameplay's fields of the frame trace: the player's position, health and battery, the flashlight's
// switch and level, the pause flag and the minimap's current cell. Depends on the trace (game/trace.h)
// and LevelOne with its fixed objects.
#pragma once

struct TraceLevelFields;
class LevelOne;

/// The fields of level now; false while it has no player, flashlight or minimap (not loaded).
bool GameplayTraceFields(const LevelOne& level, TraceLevelFields* fields);

/// From now on the trace asks level for its fields (level not owned; null stops it).
void GameplayTraceAttach(const LevelOne* level);
