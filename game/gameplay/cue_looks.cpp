// GameplayCues: what is seen of the locks and the battery, set as the objects' own frames and tints.
#include "game/gameplay/cues.h"

#include "game/gameplay/level_one.h"
#include "game/objects/door.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/sprite.h"

namespace
{
// A switch yellows as it charges: at full charge its blue is this much of itself, its green the other.
const float kChargeBlue = 0.25f;
const float kChargeGreen = 0.8f;
// The gauge's dim half of a blink: red and faint.
const SpriteTint kGaugeDim = {1.0f, 0.3f, 0.25f, 0.35f};
const float kFullCharge = 100.0f;
} // namespace

void GameplayCues::ShowLooks(LevelOne& level)
{
    for (const WatchedEntry& w : m_watched)
    {
        GameObject* o = level.m_objects[w.index];
        if (w.kind == Watched::kDoor)
        {
            // Shut exactly when touching it would do nothing: locked, and its room still holds something.
            Door* door = static_cast<Door*>(o);
            const std::size_t cell = door->m_room - level.m_slotCount;
            const bool inGrid = door->m_room >= level.m_slotCount && cell < m_shutCells.size();
            float row = kDoorOpenRowV;
            if (inGrid && cell < m_flash.size() && m_flash[cell] > 0)
                row = kDoorFlashRowV;
            else if (inGrid && door->m_locked && m_shutCells[cell] > 0)
                row = kDoorShutRowV;
            door->m_sprite->m_texOffset.v = row;
        }
        else if (w.kind == Watched::kSwitch)
        {
            Item* s = static_cast<Item*>(o);
            const float c = s->m_on ? 0.0f : static_cast<float>(s->m_charge) / kFullCharge;
            s->m_sprite->m_tint = {1.0f, 1.0f - (1.0f - kChargeGreen) * c, 1.0f - (1.0f - kChargeBlue) * c,
                                   1.0f};
        }
    }
    for (std::uint8_t& f : m_flash)
    {
        if (f > 0)
            --f;
    }

    Player* player = level.GetPlayer();
    const bool low = player->m_battery < kCueLowCharge;
    m_blink = low ? m_blink + 1 : 0;
    const bool dim = low && ((m_blink - 1) / kCueBlinkFrames) % 2 == 0;
    const SpriteTint tint = dim ? kGaugeDim : SpriteTint{};
    player->m_hudBatteryFill->m_tint = tint;
    player->m_hudBatteryFrame->m_tint = tint;
}
