#include "tools/levelcheck/level_audit.h"

#include "game/gameplay/player_control.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <sstream>

namespace
{
// Sizes of what stands in a room, world units (the templates' sprites).
const float kItemSize = 60.0f;
const float kEnemySize = 40.0f;
const float kDoorSize = 60.0f;
const float kPlayerSize = 60.0f;
const float kStairsSize = 70.0f;
// Where the player's centre can be in a room, and how far past a trap the player stands to lure an enemy
// across it.
const float kAreaHalfX = kWalkHalfWidth;
const float kAreaHalfY = kWalkHalfHeight;
const float kLurePast = 100.0f;
// Largest offset step that keeps a hurdle well inside its room.
const int kMaxOffset = 4;

// Whether a hurdle's offsets keep it inside its room. Compared as they stand: the absolute value of the
// smallest int is not a number an int can hold.
bool InRange(const HurdleTriple& h)
{
    return h.x >= -kMaxOffset && h.x <= kMaxOffset && h.y >= -kMaxOffset && h.y <= kMaxOffset;
}

struct Box
{
    float minX, minY, maxX, maxY;
};

Box BoxAt(float x, float y, float size)
{
    return {x - size / 2, y - size / 2, x + size / 2, y + size / 2};
}

// The game's box test: touching edges count as contact.
bool Touch(const Box& a, const Box& b)
{
    return !(a.minX > b.maxX || a.minY > b.maxY || b.minX > a.maxX || b.minY > a.maxY);
}

// Where a player coming in through the door on side dir of a room can stand right after the transition,
// relative to the room's centre: 208 inside a side wall or 136 above the bottom / 139 below the top,
// anywhere along the door's width that touches it.
Box ArrivalBox(std::int32_t dir)
{
    const float reach = kDoorSize / 2 + kPlayerSize / 2; // player centre range across a door
    const float half = kPlayerSize / 2;
    switch (dir)
    {
    case kDoorLeft:
        return {-208 - half, -reach - half, -208 + half, reach + half};
    case kDoorRight:
        return {208 - half, -reach - half, 208 + half, reach + half};
    case kDoorUp:
        return {-reach - half, 139 - half, reach + half, 139 + half};
    default:
        return {-reach - half, -136 - half, reach + half, -136 + half};
    }
}

bool IsEnemy(int kind)
{
    return kind == kHurdleWalker || kind == kHurdleSpitter;
}

bool IsTrap(int kind)
{
    return kind == kHurdleSpikeTrap || kind == kHurdleProjectileTrap;
}

struct RoomTally
{
    std::uint32_t kinds[kHurdleKindCount] = {};
    std::uint32_t Enemies() const { return kinds[kHurdleWalker] + kinds[kHurdleSpitter]; }
    std::uint32_t Traps() const { return kinds[kHurdleSpikeTrap] + kinds[kHurdleProjectileTrap]; }
};

std::vector<RoomTally> Tally(const RoomMap& map, const HurdleList& hurdles)
{
    std::vector<RoomTally> rooms(map.cells.size());
    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
    {
        const HurdleTriple& h = hurdles.hurdles[i];
        const int kind = HurdleKindAt(hurdles.counts, i);
        if (h.room >= 1 && static_cast<std::size_t>(h.room) <= rooms.size() && kind < kHurdleKindCount)
            ++rooms[h.room - 1].kinds[kind];
    }
    return rooms;
}

std::string RoomName(std::uint32_t cell)
{
    return "room " + std::to_string(cell + 1);
}

std::string HurdleName(const HurdleList& hurdles, std::uint32_t i)
{
    const HurdleTriple& h = hurdles.hurdles[i];
    return "hurdle " + std::to_string(i + 1) + " (" + HurdleKindName(HurdleKindAt(hurdles.counts, i)) +
           ") in room " + std::to_string(h.room) + " at (" + std::to_string(h.x) + ", " +
           std::to_string(h.y) + ")";
}

void AuditHurdle(const RoomMap& map, const HurdleList& hurdles, std::uint32_t i, std::uint32_t startCell,
                 std::uint32_t stairsCell, LevelAudit* audit)
{
    const HurdleTriple& h = hurdles.hurdles[i];
    const int kind = HurdleKindAt(hurdles.counts, i);
    const std::string name = HurdleName(hurdles, i);
    if (!InRange(h))
    {
        audit->faults.push_back(name + ": offsets lie outside -4..4");
        return;
    }
    const std::uint32_t cell = static_cast<std::uint32_t>(h.room - 1);
    const Box box = BoxAt(h.x * kHurdleStepX, h.y * kHurdleStepY, IsEnemy(kind) ? kEnemySize : kItemSize);
    for (std::int32_t dir : CellDoors(map.rows, map.cols, cell))
    {
        float dx = 0, dy = 0;
        DoorOffset(dir, &dx, &dy);
        if (Touch(box, BoxAt(dx, dy, kDoorSize)))
            audit->faults.push_back(name + ": stands on a door");
        else if ((IsEnemy(kind) || IsTrap(kind)) && Touch(box, ArrivalBox(dir)))
            audit->faults.push_back(name + ": stands where the player comes in through a door");
    }
    // Two hurdles on one spot: an enemy born on a trap dies at once, a battery under a trap is a trap.
    for (std::uint32_t j = 0; j < i; ++j)
    {
        const HurdleTriple& o = hurdles.hurdles[j];
        const int otherKind = HurdleKindAt(hurdles.counts, j);
        if (o.room == h.room && InRange(o) &&
            Touch(box,
                  BoxAt(o.x * kHurdleStepX, o.y * kHurdleStepY, IsEnemy(otherKind) ? kEnemySize : kItemSize)))
            audit->faults.push_back(name + ": overlaps hurdle " + std::to_string(j + 1));
    }
    if (cell == stairsCell && Touch(box, BoxAt(0, 0, kStairsSize)))
        audit->faults.push_back(name + ": stands on the stairs");
    if (map.hasStart && cell == startCell && Touch(box, BoxAt(0, 0, kPlayerSize)))
        audit->faults.push_back(name + ": stands on the player's start");
}

// Cells reachable from the start. A locked room whose enemies have no trap to die in never opens: it can
// be entered but not left.
std::vector<bool> Reachable(const RoomMap& map, const std::vector<RoomTally>& rooms, std::uint32_t start)
{
    std::vector<bool> seen(map.cells.size(), false);
    std::deque<std::uint32_t> queue = {start};
    seen[start] = true;
    while (!queue.empty())
    {
        const std::uint32_t cell = queue.front();
        queue.pop_front();
        if (map.cells[cell] == kCellLocked && rooms[cell].Enemies() > 0 && rooms[cell].Traps() == 0)
            continue;
        for (std::int32_t dir : {kDoorUp, kDoorRight, kDoorDown, kDoorLeft})
        {
            std::uint32_t next = 0;
            if (CellNeighbour(map.rows, map.cols, cell, dir, &next) && !seen[next])
            {
                seen[next] = true;
                queue.push_back(next);
            }
        }
    }
    return seen;
}

// What the heads-up display covers, relative to the room's centre (the view is the room): the battery
// frame (100 by 32) at the bottom left, the health picture (90 by 120) at the top left, and the minimap's
// tiles (20 by 15 per cell, the start cell's tile at (300, -200)) at the bottom right.
std::vector<Box> HudBoxes(const RoomMap& map)
{
    std::vector<Box> boxes = {{-370.0f, -271.0f, -270.0f, -239.0f}, {-365.0f, 195.0f, -275.0f, 315.0f}};
    if (!map.hasStart)
        return boxes;
    const float left = 300.0f - 20.0f * static_cast<float>(map.startCol) - 10.0f;
    const float right = 300.0f + 20.0f * static_cast<float>(map.cols - 1 - map.startCol) + 10.0f;
    const float top = -200.0f + 15.0f * static_cast<float>(map.startRow) + 7.5f;
    const float bottom = -200.0f - 15.0f * static_cast<float>(map.rows - 1 - map.startRow) - 7.5f;
    boxes.push_back({left, bottom, right, top});
    return boxes;
}

// Where the player stands right after coming in through the door on side dir: the middle and both ends
// of the door's width.
std::vector<QXVec2> ArrivalSpots(std::int32_t dir)
{
    const float across = kDoorSize / 2 + kPlayerSize / 2;
    std::vector<QXVec2> spots;
    for (float along : {-across, 0.0f, across})
    {
        switch (dir)
        {
        case kDoorLeft:
            spots.push_back({-208.0f, along});
            break;
        case kDoorRight:
            spots.push_back({208.0f, along});
            break;
        case kDoorUp:
            spots.push_back({along, 139.0f});
            break;
        default:
            spots.push_back({along, -136.0f});
            break;
        }
    }
    return spots;
}

// Whether an enemy walking straight from `from` to `to` touches the box on the way (steps of 5 units).
bool PathTouches(QXVec2 from, QXVec2 to, const Box& box)
{
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, static_cast<int>(length / 5.0f));
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (Touch(BoxAt(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, kEnemySize), box))
            return true;
    }
    return false;
}

// Heads-up display: a hurdle under it cannot be seen.
void AuditHudCorners(const RoomMap& map, const HurdleList& hurdles, LevelAudit* audit)
{
    const std::vector<Box> hud = HudBoxes(map);
    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
    {
        const HurdleTriple& h = hurdles.hurdles[i];
        if (!InRange(h))
            continue;
        const int kind = HurdleKindAt(hurdles.counts, i);
        const Box box = BoxAt(h.x * kHurdleStepX, h.y * kHurdleStepY, IsEnemy(kind) ? kEnemySize : kItemSize);
        for (const Box& corner : hud)
        {
            if (Touch(box, corner))
            {
                audit->faults.push_back(HurdleName(hurdles, i) + ": lies under the heads-up display");
                break;
            }
        }
    }
}

// An enemy of a locked room that walks into a trap on its way to a player who has just come in dies
// before the player has drawn it: the trap then teaches nothing and the room opens by itself.
void AuditLurePaths(const RoomMap& map, const HurdleList& hurdles, LevelAudit* audit)
{
    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
    {
        const HurdleTriple& e = hurdles.hurdles[i];
        if (!IsEnemy(HurdleKindAt(hurdles.counts, i)) || !InRange(e))
            continue;
        const QXVec2 from{e.x * kHurdleStepX, e.y * kHurdleStepY};
        const std::uint32_t cell = static_cast<std::uint32_t>(e.room - 1);
        if (map.cells[cell] != kCellLocked)
            continue;
        for (std::uint32_t j = 0; j < hurdles.hurdles.size(); ++j)
        {
            const HurdleTriple& t = hurdles.hurdles[j];
            if (t.room != e.room || !IsTrap(HurdleKindAt(hurdles.counts, j)) || !InRange(t))
                continue;
            const Box trap = BoxAt(t.x * kHurdleStepX, t.y * kHurdleStepY, kItemSize);
            bool touched = false;
            for (std::int32_t dir : CellDoors(map.rows, map.cols, cell))
                for (const QXVec2& spot : ArrivalSpots(dir))
                    touched = touched || PathTouches(from, spot, trap);
            if (touched)
                audit->faults.push_back(HurdleName(hurdles, i) + ": walks into hurdle " + std::to_string(j + 1) +
                                        " on its way to a player coming in through a door");
        }
    }
}

// An enemy of a locked room is lured into a trap by a player standing past the trap on the enemy's line:
// some trap of the room must leave such a spot, 100 units past the trap or further, inside the area the
// player can walk (325 by 225 from the room's centre).
void AuditLureSpots(const RoomMap& map, const HurdleList& hurdles, LevelAudit* audit)
{
    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
    {
        const HurdleTriple& e = hurdles.hurdles[i];
        if (!IsEnemy(HurdleKindAt(hurdles.counts, i)) || !InRange(e) ||
            map.cells[static_cast<std::uint32_t>(e.room - 1)] != kCellLocked)
            continue;
        const QXVec2 from{e.x * kHurdleStepX, e.y * kHurdleStepY};
        bool found = false;
        for (std::uint32_t j = 0; j < hurdles.hurdles.size() && !found; ++j)
        {
            const HurdleTriple& t = hurdles.hurdles[j];
            if (t.room != e.room || !IsTrap(HurdleKindAt(hurdles.counts, j)) || !InRange(t))
                continue;
            const QXVec2 trap{t.x * kHurdleStepX, t.y * kHurdleStepY};
            const float length = std::hypot(trap.x - from.x, trap.y - from.y);
            if (length < 1.0f)
                continue;
            const QXVec2 spot{trap.x + (trap.x - from.x) / length * kLurePast,
                              trap.y + (trap.y - from.y) / length * kLurePast};
            found = std::fabs(spot.x) <= kAreaHalfX && std::fabs(spot.y) <= kAreaHalfY;
        }
        if (!found)
            audit->faults.push_back(HurdleName(hurdles, i) +
                                    ": no trap of its room leaves the player a spot past it to lure it from");
    }
}
} // namespace

std::uint32_t LockedRoomsOnTheWay(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell)
{
    const std::uint32_t cells = static_cast<std::uint32_t>(map.cells.size());
    if (!map.hasStart || stairsCell >= cells)
        return 0;
    const std::vector<RoomTally> rooms = Tally(map, hurdles);
    // A locked room keeps the player in until it is cleared, unless nothing in it is pending; the
    // stairs' own room needs no clearing. Fewest such rooms on any way: a shortest path where passing
    // through a room to clear costs 1 (0-1 breadth-first search).
    auto toClear = [&](std::uint32_t cell) {
        return cell != stairsCell && map.cells[cell] == kCellLocked &&
               rooms[cell].Enemies() + rooms[cell].kinds[kHurdleSwitch] > 0;
    };
    const std::uint32_t none = UINT32_MAX;
    std::vector<std::uint32_t> cost(cells, none);
    std::deque<std::uint32_t> queue;
    const std::uint32_t start = map.startRow * map.cols + map.startCol;
    cost[start] = 0;
    queue.push_back(start);
    while (!queue.empty())
    {
        const std::uint32_t cell = queue.front();
        queue.pop_front();
        for (std::int32_t dir : {kDoorUp, kDoorRight, kDoorDown, kDoorLeft})
        {
            std::uint32_t next = 0;
            if (!CellNeighbour(map.rows, map.cols, cell, dir, &next))
                continue;
            const std::uint32_t step = toClear(next) ? 1 : 0;
            if (cost[cell] + step < cost[next])
            {
                cost[next] = cost[cell] + step;
                if (step == 0)
                    queue.push_front(next);
                else
                    queue.push_back(next);
            }
        }
    }
    return cost[stairsCell] == none ? 0 : cost[stairsCell];
}

void AuditLockedWay(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                    std::uint32_t required, LevelAudit* audit)
{
    const std::uint32_t found = LockedRoomsOnTheWay(map, hurdles, stairsCell);
    if (found < required)
        audit->faults.push_back("the stairs can be reached by clearing " + std::to_string(found) +
                                " locked room" + (found == 1 ? "" : "s") + "; the level asks for " +
                                std::to_string(required));
}

LevelAudit AuditLevel(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell)
{
    LevelAudit audit;
    const std::uint32_t cells = static_cast<std::uint32_t>(map.cells.size());
    const std::vector<RoomTally> rooms = Tally(map, hurdles);

    const auto starts = std::count(map.cells.begin(), map.cells.end(), kCellStart);
    if (starts == 0)
        audit.faults.push_back("no start room (code 4)");
    else if (starts > 1)
        audit.faults.push_back(std::to_string(starts) + " start rooms; the last one counts");
    const std::uint32_t start = map.startRow * map.cols + map.startCol;
    if (stairsCell >= cells)
        audit.faults.push_back("the grid has no cell " + std::to_string(stairsCell) + " for the stairs");
    else if (map.hasStart && stairsCell == start)
        audit.faults.push_back("the stairs stand in the start room");

    if (std::count(map.cells.begin(), map.cells.end(), kCellLocked) == 0)
        audit.faults.push_back("no locked room");
    if (hurdles.counts[kHurdleBattery] == 0)
        audit.faults.push_back("no battery");

    for (std::uint32_t cell = 0; cell < cells; ++cell)
    {
        if (map.cells[cell] != kCellLocked)
            continue;
        if (rooms[cell].Enemies() > 0 && rooms[cell].Traps() == 0)
            audit.faults.push_back(RoomName(cell) +
                                   " is locked and holds enemies but no trap to lure them into");
    }

    if (map.hasStart && stairsCell < cells && !Reachable(map, rooms, start)[stairsCell])
        audit.faults.push_back("the stairs cannot be reached from the start");

    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
        AuditHurdle(map, hurdles, i, start, stairsCell, &audit);
    AuditHudCorners(map, hurdles, &audit);
    AuditLurePaths(map, hurdles, &audit);
    AuditLureSpots(map, hurdles, &audit);
    return audit;
}

std::string DescribeLevel(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell)
{
    std::ostringstream out;
    out << "grid: " << map.rows << " by " << map.cols << "\n";
    for (std::uint32_t r = 0; r < map.rows; ++r)
    {
        out << " ";
        for (std::uint32_t c = 0; c < map.cols; ++c)
        {
            const std::uint32_t cell = r * map.cols + c;
            const std::int32_t code = map.cells[cell];
            const char mark = code == kCellStart    ? 'S'
                              : code == kCellLocked ? 'L'
                              : code == kCellSafe   ? 's'
                                                    : '.';
            out << ' ' << mark << (cell == stairsCell ? '*' : ' ');
        }
        out << "\n";
    }
    if (map.hasStart)
        out << "start: room " << map.startRow * map.cols + map.startCol + 1 << " (row " << map.startRow + 1
            << ", column " << map.startCol + 1 << ")\n";
    else
        out << "start: none\n";
    out << "stairs: room " << stairsCell + 1 << "\n";
    out << "locked rooms:";
    for (std::uint32_t cell = 0; cell < map.cells.size(); ++cell)
    {
        if (map.cells[cell] == kCellLocked)
            out << ' ' << cell + 1;
    }
    out << "\nhurdles: " << hurdles.hurdles.size() << "\n";
    const std::vector<RoomTally> rooms = Tally(map, hurdles);
    for (std::uint32_t cell = 0; cell < rooms.size(); ++cell)
    {
        std::string line;
        for (int kind = 0; kind < kHurdleKindCount; ++kind)
        {
            if (rooms[cell].kinds[kind] == 0)
                continue;
            line += (line.empty() ? "" : ", ") + std::string(HurdleKindName(kind)) + " " +
                    std::to_string(rooms[cell].kinds[kind]);
        }
        if (!line.empty())
            out << "  " << RoomName(cell) << ": " << line << "\n";
    }
    return out.str();
}
