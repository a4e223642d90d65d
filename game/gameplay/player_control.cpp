#include "game/gameplay/player_control.h"

#include "game/game_state.h"
#include "game/objects/player.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"
#include "engine/system/input.h"

#include <algorithm>
#include <cmath>

namespace
{
const std::uint8_t kKeyLeftButton = 0x01;
const std::uint8_t kKeyEnter = 0x0D;
const std::uint8_t kKeyW = 0x57;
const std::uint8_t kKeyA = 0x41;
const std::uint8_t kKeyS = 0x53;
const std::uint8_t kKeyD = 0x44;
const std::uint8_t kKeyR = 0x52;

// Facings and the sheet column (u offset) that shows each.
const std::int32_t kFacingDown = 0;
const std::int32_t kFacingLeft = 1;
const std::int32_t kFacingUp = 2;
const std::int32_t kFacingRight = 3;
const float kColumnDown = 0.0f;
const float kColumnLeft = 0.25f;
const float kColumnUp = 0.5f;
const float kColumnRight = 0.75f;

const std::size_t kLightToggleSound = 1;

// One held movement key: the step it makes, the column it shows and the facing it gives.
void Walk(Player* player, float dx, float dy, float column, std::int32_t facing)
{
    player->m_transform->m_position.x += dx;
    player->m_transform->m_position.y += dy;
    player->m_animColumn = column;
    if (player->m_facingEnabled)
        player->m_facing = facing;
}
} // namespace

void PlayerInputStep(Player* player)
{
    if (player->m_health <= 0.0f)
    {
        if (QXInputCheckCurr(kKeyEnter))
            gNextState = Menu;
        if (QXInputCheckCurr(kKeyR))
            gNextState = Restart;
    }
    if (!player->m_canMove || player->m_health <= 0.0f)
        return;

    // The click sounds whether or not the light can switch.
    if (QXInputCheckTriggered(kKeyLeftButton))
        player->m_sounds[kLightToggleSound]->Play();

    const float step = player->m_speed;
    bool walked = false;
    if (QXInputCheckCurr(kKeyW))
    {
        Walk(player, 0.0f, step, kColumnUp, kFacingUp);
        walked = true;
    }
    if (QXInputCheckCurr(kKeyS))
    {
        Walk(player, 0.0f, -step, kColumnDown, kFacingDown);
        walked = true;
    }
    if (QXInputCheckCurr(kKeyA))
    {
        Walk(player, -step, 0.0f, kColumnLeft, kFacingLeft);
        walked = true;
    }
    if (QXInputCheckCurr(kKeyD))
    {
        Walk(player, step, 0.0f, kColumnRight, kFacingRight);
        walked = true;
    }
    // A wall contact clears this, so that the push-back of the next contact uses the facing it was hit with.
    player->m_facingEnabled = true;

    if (walked)
    {
        if (player->m_animRow > 1.0f)
            player->m_animRow = 0.0f;
        if (player->m_animTick)
            player->m_animRow += player->m_animStep;
        player->m_sprite->m_texOffset = {player->m_animColumn, player->m_animRow};
    }
    else
    {
        player->m_sprite->m_texOffset = {player->m_animColumn, 0.0f};
    }
}

void PlayerMovementStep(Player* player)
{
    player->m_trapCooldown -= QXFrameRateControllerGetFrameTime();
    if (player->m_trapCooldown <= 0.0)
        player->m_trapCooldown = 0.0;

    player->m_animTick = !player->m_animTick;

    QXVec2& kb = player->m_knockback;
    kb.x *= player->m_knockbackDamping;
    kb.y *= player->m_knockbackDamping;
    player->m_transform->m_position.x += kb.x;
    player->m_transform->m_position.y += kb.y;

    // Only x is tested unless it is exactly 0: a push from almost straight above or below returns
    // control while the y component is still large.
    const float v = kb.x != 0.0f ? kb.x : kb.y;
    if (v != 0.0f && !player->m_canMove && std::fabs(v) <= player->m_knockbackStop)
    {
        player->m_canMove = true;
        kb = {0.0f, 0.0f};
    }

    if (player->m_canMove)
        --player->m_hurtFlash;
    if (player->m_hurtFlash == 0)
        player->m_sprite->m_tint = {1.0f, 1.0f, 1.0f, 1.0f};
}

void ClampPlayerToRoom(Player* player)
{
    QXVec2& p = player->m_transform->m_position;
    p.x = std::min(p.x, gQXWinMaxX - kRoomMargin);
    p.x = std::max(p.x, gQXWinMinX + kRoomMargin);
    p.y = std::min(p.y, gQXWinMaxY - kRoomMargin);
    p.y = std::max(p.y, gQXWinMinY + kRoomMargin);
}
