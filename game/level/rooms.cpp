// LevelOne's rooms: the doors between neighbouring cells, and putting rooms, doors, hurdles and walls at
// their world positions when a level starts. Grid geometry comes from level_data.h.
#include "game/gameplay/level_one.h"

#include "game/game_state.h"
#include "game/objects/door.h"
#include "game/objects/game_object.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"

#include <algorithm>

namespace
{
// Template slot of the door that leads out of a room in each direction (up, right, down, left).
const std::size_t kDoorSlots[4] = {kSlotDoorUp, kSlotDoorRight, kSlotDoorDown, kSlotDoorLeft};

// Frame of the door sheet (up, left, right, down side by side) that each direction shows.
const float kDoorFrameU[4] = {0.0f, 0.5f, 0.75f, 0.25f};
} // namespace

std::uint32_t LevelOne::BuildDoors()
{
    // The table grows while doors are appended; the doors themselves are not rooms and are passed over.
    for (std::size_t i = m_slotCount; i < m_objects.size(); ++i)
    {
        if (m_objects[i]->GetType() != "Room")
            continue;
        const std::uint32_t k = static_cast<std::uint32_t>(i - m_slotCount);
        if (k >= m_lockable.size())
            continue;
        for (std::int32_t dir : CellDoors(m_rows, m_cols, k))
        {
            Door* door = new Door(*static_cast<Door*>(m_objects[kDoorSlots[dir]]));
            door->m_room = static_cast<std::uint32_t>(i);
            door->m_locked = m_lockable[k] != 0;
            m_objects.push_back(door);
        }
    }
    return static_cast<std::uint32_t>(m_objects.size());
}

void LevelOne::PlaceRoom(std::uint32_t index)
{
    if (index < m_slotCount || index >= m_objects.size())
        return;
    GameObject* room = m_objects[index];
    const std::uint32_t cell = index - m_slotCount;
    if (room->GetType() != "Room" || cell >= m_roomCentres.size())
        return;
    room->m_transform->m_position = m_roomCentres[cell];
    room->m_transform->SetZ(1.0f);
}

void LevelOne::PlaceDoor(std::uint32_t index)
{
    if (index >= m_objects.size() || m_objects[index]->GetType() != "Door")
        return;
    Door* door = static_cast<Door*>(m_objects[index]);
    float dx = 0.0f;
    float dy = 0.0f;
    if (door->m_room < m_slotCount || door->m_room - m_slotCount >= m_roomCentres.size() ||
        !DoorOffset(door->m_direction, &dx, &dy))
        return;
    const QXVec2 centre = m_roomCentres[door->m_room - m_slotCount];
    door->m_transform->m_position = {centre.x + dx, centre.y + dy};
    // The frame is this door's own; the mesh and texture are its direction's template's.
    door->GetSprite()->m_texOffset = {kDoorFrameU[door->m_direction], 0.0f};
}

void LevelOne::PlaceHurdles(const std::uint32_t* first, const std::uint32_t* count)
{
    if (!first || !count || *first == 0 || *count == 0 || *first >= m_objects.size())
        return;
    const std::size_t triples = std::min<std::size_t>(*count / 3, m_hurdles.size());
    for (std::size_t j = *first; j < m_objects.size() && j - *first < triples; ++j)
    {
        const HurdleTriple& h = m_hurdles[j - *first];
        // The reader refuses rooms outside the grid; a triple from an older grid must still not index past
        // it.
        if (h.room < 1 || static_cast<std::size_t>(h.room) > m_roomCentres.size())
            continue;
        GameObject* hurdle = m_objects[j];
        const QXVec2 centre = m_roomCentres[h.room - 1];
        hurdle->m_room = m_slotCount - 1 + static_cast<std::uint32_t>(h.room);
        hurdle->m_transform->m_position = {static_cast<float>(h.x) * kHurdleStepX + centre.x,
                                           static_cast<float>(h.y) * kHurdleStepY + centre.y};
    }
}

void LevelOne::PlaceWalls()
{
    for (std::size_t i = 0; i < m_walls.size() && m_firstWall + i < m_objects.size(); ++i)
    {
        const HurdleTriple& w = m_walls[i];
        if (w.room < 1 || static_cast<std::size_t>(w.room) > m_roomCentres.size())
            continue;
        GameObject* wall = m_objects[m_firstWall + i];
        const QXVec2 centre = m_roomCentres[w.room - 1];
        wall->m_room = m_slotCount - 1 + static_cast<std::uint32_t>(w.room);
        wall->m_transform->m_position = {static_cast<float>(w.x) * kWallStep + centre.x,
                                         static_cast<float>(w.y) * kWallStep + centre.y};
        // Walls never move: their box is right from the first frame, also for the enemies that scan
        // them before Update has come to them.
        wall->PlaceCollider();
        wall->m_transform->SetZ(1.0f);
    }
}

QXVec2 LevelOne::StairsCentre() const
{
    const std::uint32_t cell = StairsCell(gCurrentState);
    return cell < m_roomCentres.size() ? m_roomCentres[cell] : QXVec2{0.0f, 0.0f};
}
