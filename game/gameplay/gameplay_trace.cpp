/*
 * Hands a level's current state to the frame trace on demand: attaching stores the level and
 * registers a callback, which copies the fields out afresh whenever it is called.
 */
#include "game/gameplay/gameplay_trace.h"

#include "game/gameplay/flashlight.h"
#include "game/gameplay/level_one.h"
#include "game/level/minimap.h"
#include "game/objects/player.h"
#include "game/trace.h"

namespace
{
// Borrowed: LevelOne::Unload clears it before deleting the objects the callback reads.
const LevelOne* sTraced = nullptr;

bool TracedFields(TraceLevelFields* fields)
{
    return sTraced && GameplayTraceFields(*sTraced, fields);
}
} // namespace

bool GameplayTraceFields(const LevelOne& level, TraceLevelFields* fields)
{
    const Player* player = level.GetPlayer();
    const Flashlight* light = level.GetFlashlight();
    const Minimap* minimap = level.GetMinimap();
    // Checked before the first write, so a false return leaves fields untouched; the getters give
    // null for a short table or an empty slot.
    if (!player || !light || !minimap)
        return false;
    fields->playerX = player->m_transform->m_position.x;
    fields->playerY = player->m_transform->m_position.y;
    fields->health = player->m_health;
    fields->battery = player->m_battery;
    fields->light = light->on_ ? 1 : 0;
    fields->level = static_cast<int>(light->level_);
    fields->paused = level.m_paused ? 1 : 0;
    fields->cell = static_cast<int>(minimap->m_currentCell);
    return true;
}

void GameplayTraceAttach(const LevelOne* level)
{
    sTraced = level;
    TraceSetLevelFieldsSource(level ? TracedFields : nullptr);
}
