#include "game/gameplay/hud.h"

#include "game/objects/player.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"

namespace
{
// Offset of the heads-up pictures from the view's left edge and from its bottom or top edge.
const float kHudInsetX = 80.0f;
const float kHudInsetY = 45.0f;

void SetHealthFrame(Player* player)
{
    const float h = player->m_health;
    // Exactly 50 and 25 fall between the bands and keep the frame they had.
    if (h > 50.0f && h < 75.0f)
        player->m_hudHealth->m_texOffset = {0.0f, 0.25f};
    else if (h > 25.0f && h < 50.0f)
        player->m_hudHealth->m_texOffset = {0.0f, 0.5f};
    else if (h < 25.0f)
        player->m_hudHealth->m_texOffset = {0.0f, 0.75f};
}
} // namespace

void DrawHud(Player* player)
{
    player->m_hudBatteryFill->m_texOffset = {(1.0f - player->m_battery) * 0.5f, 0.0f};
    SetHealthFrame(player);

    const float x = gQXWinMinX + kHudInsetX;
    player->m_hudBatteryFill->Draw(x, gQXWinMinY + kHudInsetY, 1.0f);
    player->m_hudBatteryFrame->Draw(x, gQXWinMinY + kHudInsetY, 1.0f);
    player->m_hudHealth->Draw(x, gQXWinMaxY - kHudInsetY, 1.0f);
}
