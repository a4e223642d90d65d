// Door use: the lock check against the pending list, then the move into the neighbouring room.
#include "game/gameplay/doors.h"

#include "game/level/minimap.h"
#include "game/objects/door.h"
#include "game/objects/player.h"
#include "game/objects/sound_clip.h"

#include "engine/graphics/camera.h"

bool DoorLockCheck(Door* door, const std::int32_t* pending, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (pending[i] == static_cast<std::int32_t>(door->m_room))
            return door->m_locked;
    }
    // Nothing of the room is left to deal with: nothing ever locks this door again.
    door->m_locked = false;
    return false;
}

void DoorUse(Door* door, Player* player, Minimap* minimap, const std::int32_t* pending, std::uint32_t count)
{
    if (DoorLockCheck(door, pending, count))
        return;

    player->m_sounds[0]->Play();

    float camX = 0.0f;
    float camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    const QXVec2 at = door->m_transform->m_position;
    QXVec2& p = player->m_transform->m_position;
    switch (door->m_direction)
    {
    case 0:
        camY += kRoomStepY;
        p.y = at.y + kDoorLandY;
        break;
    case 1:
        camX += kRoomStepX;
        p.x = at.x + kDoorLandX;
        break;
    case 2:
        camY -= kRoomStepY;
        p.y = at.y - kDoorLandY;
        break;
    case 3:
        camX -= kRoomStepX;
        p.x = at.x - kDoorLandX;
        break;
    default:
        break;
    }
    QXGfxSetCamPosition(camX, camY); // also recomputes the world window
    minimap->EnterRoom();
}
