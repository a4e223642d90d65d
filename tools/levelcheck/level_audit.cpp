#include "tools/levelcheck/level_audit.h"

#include "game/gameplay/flashlight.h"
#include "game/gameplay/player_control.h"
#include "game/gameplay/traps_switches.h"
#include "game/objects/player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <sstream>
#include <tuple>

namespace
{
// Sizes of what stands in a room, world units (the templates' sprites).
const float kItemSize = 60.0f;
const float kEnemySize = 40.0f;
const float kDoorSize = 60.0f;
const float kPlayerSize = 60.0f;
const float kStairsSize = 70.0f;
const float kWallSize = 60.0f;
// The level exit's reach from the stairs' centre on each axis, and the player's steps (on both axes at
// once when walking diagonally).
const float kStairsReach = 50.0f;
const float kPlayerStep = 3.0f;
// How far from a door the player first comes in by an enemy must start.
const float kEnemyDoorDistance = 250.0f;
// Lit frames that turn a switch on, and the battery they take at the widest beam (light level 1).
const float kSwitchLitFrames =
    static_cast<float>((kSwitchFullCharge + kSwitchChargePerLitFrame - 1) / kSwitchChargePerLitFrame);
const float kSwitchCharge = kSwitchLitFrames * kLightDrainPerLevel;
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

std::vector<std::vector<Box>> WallsByCell(const RoomMap& map, const WallList& walls)
{
    std::vector<std::vector<Box>> boxes(map.cells.size());
    for (const HurdleTriple& w : walls.blocks)
    {
        if (w.room >= 1 && static_cast<std::size_t>(w.room) <= boxes.size())
            boxes[w.room - 1].push_back(BoxAt(w.x * kWallStep, w.y * kWallStep, kWallSize));
    }
    return boxes;
}

bool TouchesAny(const Box& box, const std::vector<Box>& boxes)
{
    return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return Touch(box, b); });
}

// Where the player's centre can be in one room: the walkable area in steps of kFloorStep, a spot free when
// the player's box there touches no wall. Distances are counted in steps with diagonals as one, as the
// player walks.
class Floor
{
  public:
    static constexpr float kFloorStep = 5.0f;
    static constexpr int kUnreached = -1;

    explicit Floor(const std::vector<Box>& walls)
        : m_cols(static_cast<int>(2 * kAreaHalfX / kFloorStep) + 1),
          m_rows(static_cast<int>(2 * kAreaHalfY / kFloorStep) + 1), m_free(m_cols * m_rows, true)
    {
        for (int i = 0; i < m_cols * m_rows; ++i)
            m_free[i] = !TouchesAny(BoxAt(At(i).x, At(i).y, kPlayerSize), walls);
    }

    QXVec2 At(int i) const
    {
        return {-kAreaHalfX + kFloorStep * static_cast<float>(i % m_cols),
                -kAreaHalfY + kFloorStep * static_cast<float>(i / m_cols)};
    }

    bool Free(QXVec2 p) const
    {
        const int i = Nearest(p);
        return i >= 0 && m_free[i];
    }

    // Steps from the nearest free spots of seeds to every spot (kUnreached where none leads).
    std::vector<int> Distances(const std::vector<QXVec2>& seeds) const
    {
        std::vector<int> steps(m_free.size(), kUnreached);
        std::deque<int> queue;
        for (const QXVec2& seed : seeds)
        {
            const int i = Nearest(seed);
            if (i >= 0 && m_free[i] && steps[i] == kUnreached)
            {
                steps[i] = 0;
                queue.push_back(i);
            }
        }
        while (!queue.empty())
        {
            const int i = queue.front();
            queue.pop_front();
            const int c = i % m_cols, r = i / m_cols;
            for (int dr = -1; dr <= 1; ++dr)
            {
                for (int dc = -1; dc <= 1; ++dc)
                {
                    const int nc = c + dc, nr = r + dr;
                    if (nc < 0 || nr < 0 || nc >= m_cols || nr >= m_rows)
                        continue;
                    const int n = nr * m_cols + nc;
                    if (m_free[n] && steps[n] == kUnreached)
                    {
                        steps[n] = steps[i] + 1;
                        queue.push_back(n);
                    }
                }
            }
        }
        return steps;
    }

    // Fewest steps to a spot whose centre lies in zone (a box of player centres); kUnreached if none.
    int StepsTo(const std::vector<int>& steps, const Box& zone) const
    {
        int best = kUnreached;
        for (int i = 0; i < static_cast<int>(steps.size()); ++i)
        {
            const QXVec2 p = At(i);
            if (steps[i] != kUnreached && p.x >= zone.minX && p.x <= zone.maxX && p.y >= zone.minY &&
                p.y <= zone.maxY && (best == kUnreached || steps[i] < best))
                best = steps[i];
        }
        return best;
    }

  private:
    int Nearest(QXVec2 p) const
    {
        const int c = static_cast<int>(std::lround((p.x + kAreaHalfX) / kFloorStep));
        const int r = static_cast<int>(std::lround((p.y + kAreaHalfY) / kFloorStep));
        return c < 0 || r < 0 || c >= m_cols || r >= m_rows ? -1 : r * m_cols + c;
    }

    int m_cols;
    int m_rows;
    std::vector<bool> m_free;
};

std::vector<QXVec2> ArrivalSpots(std::int32_t dir);

// The side a player comes in by after leaving a room through its door on side dir.
std::int32_t Opposite(std::int32_t dir)
{
    return (dir + 2) % 4;
}

// A player in a room, come in by one side (or standing at the start): in walking frames, how far each
// of the room's doors and its stairs are (negative: out of reach behind walls).
struct Entry
{
    float exitFrames[4] = {-1, -1, -1, -1};
    float stairsFrames = -1;
};

// The level's rooms seen as a player walks them: a state is a room and the side the player came in by
// (kStartSide for the start), each worked out once.
class LevelWays
{
  public:
    static constexpr std::int32_t kStartSide = 4;
    static constexpr std::uint32_t kSides = 5;

    LevelWays(const RoomMap& map, const WallList& walls, std::uint32_t stairsCell)
        : m_map(map), m_walls(WallsByCell(map, walls)), m_stairsCell(stairsCell),
          m_entries(map.cells.size() * kSides), m_done(map.cells.size() * kSides, false)
    {
    }

    std::uint32_t Start() const
    {
        return (m_map.startRow * m_map.cols + m_map.startCol) * kSides + kStartSide;
    }
    const std::vector<Box>& Walls(std::uint32_t cell) const { return m_walls[cell]; }

    const Entry& At(std::uint32_t state)
    {
        if (!m_done[state])
        {
            m_done[state] = true;
            m_entries[state] = Work(state / kSides, static_cast<std::int32_t>(state % kSides));
        }
        return m_entries[state];
    }

    const Floor& FloorOf(std::uint32_t cell)
    {
        auto it = m_floors.find(cell);
        if (it == m_floors.end())
            it = m_floors.emplace(cell, Floor(m_walls[cell])).first;
        return it->second;
    }

  private:
    Entry Work(std::uint32_t cell, std::int32_t side)
    {
        const Floor& floor = FloorOf(cell);
        const std::vector<int> steps =
            floor.Distances(side == kStartSide ? std::vector<QXVec2>{{0.0f, 0.0f}} : ArrivalSpots(side));
        const float frames = Floor::kFloorStep / kPlayerStep;
        Entry entry;
        for (std::int32_t dir : CellDoors(m_map.rows, m_map.cols, cell))
        {
            float dx = 0, dy = 0;
            DoorOffset(dir, &dx, &dy);
            const int n = floor.StepsTo(steps, BoxAt(dx, dy, kDoorSize + kPlayerSize));
            entry.exitFrames[dir] = n == Floor::kUnreached ? -1.0f : static_cast<float>(n) * frames;
        }
        if (cell == m_stairsCell)
        {
            const int n = floor.StepsTo(steps, BoxAt(0, 0, 2 * kStairsReach));
            entry.stairsFrames = n == Floor::kUnreached ? -1.0f : static_cast<float>(n) * frames;
        }
        return entry;
    }

    const RoomMap& m_map;
    std::vector<std::vector<Box>> m_walls;
    std::uint32_t m_stairsCell;
    std::vector<Entry> m_entries;
    std::vector<bool> m_done;
    std::map<std::uint32_t, Floor> m_floors;
};

// Cheapest ways from the start over LevelWays states: stepping into a room costs what cost says (the
// room left, the door side, the room entered); a room for which sealed is true is never left, one for
// which barred is true never entered.
struct WaySearch
{
    std::vector<double> cost;       // per state; infinity where no way leads
    std::vector<std::int64_t> from; // the state before on the cheapest way; -1 at the start
};

WaySearch SearchWays(LevelWays& ways, const RoomMap& map,
                     const std::function<double(std::uint32_t, std::int32_t, std::uint32_t)>& cost,
                     const std::function<bool(std::uint32_t)>& sealed,
                     const std::function<bool(std::uint32_t)>& barred)
{
    const double none = std::numeric_limits<double>::infinity();
    WaySearch search;
    search.cost.assign(map.cells.size() * LevelWays::kSides, none);
    search.from.assign(search.cost.size(), -1);
    using Item = std::pair<double, std::uint32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    search.cost[ways.Start()] = 0;
    queue.push({0, ways.Start()});
    while (!queue.empty())
    {
        const auto [at, state] = queue.top();
        queue.pop();
        const std::uint32_t cell = state / LevelWays::kSides;
        if (at > search.cost[state] || sealed(cell))
            continue;
        for (std::int32_t dir : {kDoorUp, kDoorRight, kDoorDown, kDoorLeft})
        {
            std::uint32_t next = 0;
            if (ways.At(state).exitFrames[dir] < 0 || !CellNeighbour(map.rows, map.cols, cell, dir, &next) ||
                barred(next))
                continue;
            const std::uint32_t to = next * LevelWays::kSides + static_cast<std::uint32_t>(Opposite(dir));
            const double c = at + cost(state, dir, next);
            if (c < search.cost[to])
            {
                search.cost[to] = c;
                search.from[to] = state;
                queue.push({c, to});
            }
        }
    }
    return search;
}

// The cheapest state of the search in which the player can reach the stairs; -1 when there is none.
std::int64_t StairsState(LevelWays& ways, const WaySearch& search, std::uint32_t stairsCell)
{
    std::int64_t best = -1;
    for (std::uint32_t side = 0; side < LevelWays::kSides; ++side)
    {
        const std::uint32_t state = stairsCell * LevelWays::kSides + side;
        if (std::isfinite(search.cost[state]) && ways.At(state).stairsFrames >= 0 &&
            (best < 0 || search.cost[state] < search.cost[best]))
            best = state;
    }
    return best;
}

// A locked room whose enemies have no trap to die in never opens: it can be entered but not left.
bool Sealed(const RoomMap& map, const std::vector<RoomTally>& rooms, std::uint32_t cell)
{
    return map.cells[cell] == kCellLocked && rooms[cell].Enemies() > 0 && rooms[cell].Traps() == 0;
}

bool Hurts(const RoomTally& room)
{
    return room.Enemies() + room.Traps() > 0;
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

// Whether an enemy walking straight from `from` to `to` touches the box on the way (steps of 5 units)
// before any of the walls, which stop it there.
bool PathTouches(QXVec2 from, QXVec2 to, const Box& box, const std::vector<Box>& walls = {})
{
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::max(1, static_cast<int>(length / 5.0f));
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Box enemy = BoxAt(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, kEnemySize);
        if (TouchesAny(enemy, walls))
            return false;
        if (Touch(enemy, box))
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
void AuditLurePaths(const RoomMap& map, const HurdleList& hurdles, LevelWays& ways, LevelAudit* audit)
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
                    touched = touched || PathTouches(from, spot, trap, ways.Walls(cell));
            if (touched)
                audit->faults.push_back(HurdleName(hurdles, i) + ": walks into hurdle " +
                                        std::to_string(j + 1) +
                                        " on its way to a player coming in through a door");
        }
    }
}

// An enemy of a locked room is lured into a trap by a player standing past the trap on the enemy's line:
// some trap of the room must leave such a spot, 100 units past the trap or further, inside the area the
// player can walk (325 by 225 from the room's centre) and clear of walls, with no wall on the enemy's
// line to the trap.
void AuditLureSpots(const RoomMap& map, const HurdleList& hurdles, LevelWays& ways, LevelAudit* audit)
{
    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
    {
        const HurdleTriple& e = hurdles.hurdles[i];
        if (!IsEnemy(HurdleKindAt(hurdles.counts, i)) || !InRange(e) ||
            map.cells[static_cast<std::uint32_t>(e.room - 1)] != kCellLocked)
            continue;
        const QXVec2 from{e.x * kHurdleStepX, e.y * kHurdleStepY};
        const std::uint32_t cell = static_cast<std::uint32_t>(e.room - 1);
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
            found = std::fabs(spot.x) <= kAreaHalfX && std::fabs(spot.y) <= kAreaHalfY &&
                    ways.FloorOf(cell).Free(spot) &&
                    PathTouches(from, trap, BoxAt(trap.x, trap.y, kItemSize), ways.Walls(cell));
        }
        if (!found)
            audit->faults.push_back(HurdleName(hurdles, i) +
                                    ": no trap of its room leaves the player a spot past it to lure it from");
    }
}

std::string SideName(std::int32_t side)
{
    static const char* const kNames[] = {"top", "right", "bottom", "left"};
    return side >= 0 && side < 4 ? kNames[side] : "start";
}

std::string WallName(const WallList& walls, std::uint32_t i)
{
    const HurdleTriple& w = walls.blocks[i];
    return "wall " + std::to_string(i + 1) + " in room " + std::to_string(w.room) + " at (" +
           std::to_string(w.x) + ", " + std::to_string(w.y) + ")";
}

// Walls off the doors, the spots the player comes in at, the start, the stairs, the hurdles and the
// heads-up display: a wall there blocks what the room is for or hides what stands behind the display.
void AuditWalls(const RoomMap& map, const HurdleList& hurdles, const WallList& walls,
                std::uint32_t stairsCell, LevelAudit* audit)
{
    const std::uint32_t startCell = map.startRow * map.cols + map.startCol;
    const std::vector<Box> hud = HudBoxes(map);
    for (std::uint32_t i = 0; i < walls.blocks.size(); ++i)
    {
        const HurdleTriple& w = walls.blocks[i];
        if (w.room < 1 || static_cast<std::size_t>(w.room) > map.cells.size())
            continue;
        const std::uint32_t cell = static_cast<std::uint32_t>(w.room - 1);
        const Box box = BoxAt(w.x * kWallStep, w.y * kWallStep, kWallSize);
        const std::string name = WallName(walls, i);
        for (std::int32_t dir : CellDoors(map.rows, map.cols, cell))
        {
            float dx = 0, dy = 0;
            DoorOffset(dir, &dx, &dy);
            if (Touch(box, BoxAt(dx, dy, kDoorSize)))
                audit->faults.push_back(name + ": stands on a door");
            else if (Touch(box, ArrivalBox(dir)))
                audit->faults.push_back(name + ": stands where the player comes in through a door");
        }
        if (map.hasStart && cell == startCell && Touch(box, BoxAt(0, 0, kPlayerSize)))
            audit->faults.push_back(name + ": stands on the player's start");
        if (cell == stairsCell && Touch(box, BoxAt(0, 0, kStairsSize)))
            audit->faults.push_back(name + ": stands on the stairs");
        for (std::uint32_t j = 0; j < hurdles.hurdles.size(); ++j)
        {
            const HurdleTriple& h = hurdles.hurdles[j];
            const int kind = HurdleKindAt(hurdles.counts, j);
            if (h.room == w.room && InRange(h) &&
                Touch(box,
                      BoxAt(h.x * kHurdleStepX, h.y * kHurdleStepY, IsEnemy(kind) ? kEnemySize : kItemSize)))
                audit->faults.push_back(name + ": overlaps hurdle " + std::to_string(j + 1));
        }
        if (TouchesAny(box, hud))
            audit->faults.push_back(name + ": lies under the heads-up display");
    }
}

// The cheapest walk from the start: a step into the next room costs the frames walked to the door.
WaySearch SearchWalks(LevelWays& ways, const RoomMap& map, const std::vector<RoomTally>& rooms,
                      const std::function<bool(std::uint32_t)>& barred)
{
    return SearchWays(
        ways, map,
        [&](std::uint32_t state, std::int32_t dir, std::uint32_t) { return ways.At(state).exitFrames[dir]; },
        [&](std::uint32_t cell) { return Sealed(map, rooms, cell); }, barred);
}

// An enemy that waits by a door the player first comes in by meets a player who has learnt nothing of it
// yet, and a locked room's shut door behind the player leaves no way back; one in the start room chases
// the player from the first frame.
void AuditEncounters(const RoomMap& map, const HurdleList& hurdles, const std::vector<RoomTally>& rooms,
                     LevelWays& ways, LevelAudit* audit)
{
    const std::uint32_t startCell = map.startRow * map.cols + map.startCol;
    for (std::uint32_t cell = 0; cell < map.cells.size(); ++cell)
    {
        if (rooms[cell].Enemies() == 0)
            continue;
        std::vector<std::int32_t> firstDoors;
        if (cell != startCell)
        {
            // The ways into the room that do not pass through it.
            const WaySearch search =
                SearchWalks(ways, map, rooms, [cell](std::uint32_t other) { return other == cell; });
            for (std::int32_t dir : CellDoors(map.rows, map.cols, cell))
            {
                std::uint32_t next = 0;
                CellNeighbour(map.rows, map.cols, cell, dir, &next);
                for (std::uint32_t side = 0; side < LevelWays::kSides; ++side)
                {
                    const std::uint32_t state = next * LevelWays::kSides + side;
                    if (std::isfinite(search.cost[state]) && ways.At(state).exitFrames[Opposite(dir)] >= 0)
                    {
                        firstDoors.push_back(dir);
                        break;
                    }
                }
            }
        }
        for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
        {
            const HurdleTriple& e = hurdles.hurdles[i];
            if (!IsEnemy(HurdleKindAt(hurdles.counts, i)) || e.room != static_cast<std::int32_t>(cell + 1) ||
                !InRange(e))
                continue;
            if (cell == startCell)
            {
                audit->faults.push_back(HurdleName(hurdles, i) +
                                        ": starts in the start room, within reach of the player's start");
                continue;
            }
            for (std::int32_t dir : firstDoors)
            {
                float dx = 0, dy = 0;
                DoorOffset(dir, &dx, &dy);
                const float distance = std::hypot(e.x * kHurdleStepX - dx, e.y * kHurdleStepY - dy);
                if (distance < kEnemyDoorDistance)
                    audit->faults.push_back(HurdleName(hurdles, i) + ": starts " +
                                            std::to_string(static_cast<int>(distance)) + " units from the " +
                                            SideName(dir) +
                                            " door, which the player first comes in by; at least " +
                                            std::to_string(static_cast<int>(kEnemyDoorDistance)));
            }
        }
    }
}

// Every room of a level has a layout of its own: a room that repeats another's hurdles and walls, spot
// for spot, offers the player nothing new. The start and the stairs count as part of their room.
void AuditLayouts(const RoomMap& map, const HurdleList& hurdles, const WallList& walls,
                  std::uint32_t stairsCell, LevelAudit* audit)
{
    // One entry per thing in a room: its kind (kHurdleKindCount for a wall block, one past that for the
    // start and for the stairs) and its centre, world units.
    using Thing = std::tuple<int, float, float>;
    std::vector<std::vector<Thing>> layouts(map.cells.size());
    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
    {
        const HurdleTriple& h = hurdles.hurdles[i];
        if (h.room >= 1 && static_cast<std::size_t>(h.room) <= layouts.size())
            layouts[h.room - 1].emplace_back(HurdleKindAt(hurdles.counts, i), h.x * kHurdleStepX,
                                             h.y * kHurdleStepY);
    }
    for (const HurdleTriple& w : walls.blocks)
    {
        if (w.room >= 1 && static_cast<std::size_t>(w.room) <= layouts.size())
            layouts[w.room - 1].emplace_back(kHurdleKindCount, w.x * kWallStep, w.y * kWallStep);
    }
    if (map.hasStart)
        layouts[map.startRow * map.cols + map.startCol].emplace_back(kHurdleKindCount + 1, 0.0f, 0.0f);
    if (stairsCell < layouts.size())
        layouts[stairsCell].emplace_back(kHurdleKindCount + 2, 0.0f, 0.0f);
    for (std::vector<Thing>& layout : layouts)
        std::sort(layout.begin(), layout.end());
    for (std::uint32_t cell = 1; cell < layouts.size(); ++cell)
    {
        for (std::uint32_t other = 0; other < cell; ++other)
        {
            if (layouts[other] == layouts[cell])
            {
                audit->faults.push_back(RoomName(cell) + " has the same layout as " + RoomName(other) +
                                        " (the same hurdles and walls in the same places)");
                break;
            }
        }
    }
}

// Whether a room must be cleared before the player can leave it: locked, with enemies or switches.
bool ToClear(const RoomMap& map, const std::vector<RoomTally>& rooms, std::uint32_t cell)
{
    return map.cells[cell] == kCellLocked && rooms[cell].Enemies() + rooms[cell].kinds[kHurdleSwitch] > 0;
}

// The switches of a locked room are lit with the battery a player can have there: full at the start,
// refilled by every battery of the rooms on the shortest walk there, spent by the light kept on at the
// widest beam while walking and on every switch of a locked room passed on the way. A player who is kept
// in a locked room alive with nothing that can end the run, or who comes into a room from which no door
// and no stairs can be reached, can only quit the level.
void AuditSwitchesAndTraps(const RoomMap& map, const std::vector<RoomTally>& rooms, std::uint32_t stairsCell,
                           LevelWays& ways, LevelAudit* audit)
{
    const WaySearch search = SearchWalks(ways, map, rooms, [](std::uint32_t) { return false; });
    const float drain = kLightDrainPerLevel; // per frame at light level 1, the widest beam
    std::vector<bool> reported(map.cells.size(), false);
    for (std::uint32_t state = 0; state < search.cost.size(); ++state)
    {
        const std::uint32_t cell = state / LevelWays::kSides;
        if (!std::isfinite(search.cost[state]) || reported[cell])
            continue;
        const Entry& entry = ways.At(state);
        const bool leaves = std::any_of(std::begin(entry.exitFrames), std::end(entry.exitFrames),
                                        [](float f) { return f >= 0; }) ||
                            entry.stairsFrames >= 0;
        if (!leaves && !Hurts(rooms[cell]))
        {
            reported[cell] = true;
            audit->faults.push_back(RoomName(cell) + ": a player who comes in by its " +
                                    SideName(static_cast<std::int32_t>(state % LevelWays::kSides)) +
                                    " side reaches no door, and nothing there can end the run");
        }
    }

    // A locked room keeps its doors shut until it is cleared: walls that part one of its doors from where
    // a player comes in keep that player from its enemies and switches, shut in, alive.
    for (std::uint32_t state = 0; state < search.cost.size(); ++state)
    {
        const std::uint32_t cell = state / LevelWays::kSides;
        if (!std::isfinite(search.cost[state]) || reported[cell] || !ToClear(map, rooms, cell))
            continue;
        const Entry& entry = ways.At(state);
        for (std::int32_t dir : CellDoors(map.rows, map.cols, cell))
        {
            if (entry.exitFrames[dir] < 0)
            {
                reported[cell] = true;
                audit->faults.push_back(RoomName(cell) +
                                        " is locked and its walls part it: a player who comes in by its " +
                                        SideName(static_cast<std::int32_t>(state % LevelWays::kSides)) +
                                        " side cannot walk to its " + SideName(dir) + " door");
                break;
            }
        }
    }

    for (std::uint32_t cell = 0; cell < map.cells.size(); ++cell)
    {
        const std::uint32_t switches = rooms[cell].kinds[kHurdleSwitch];
        if (map.cells[cell] != kCellLocked || switches == 0)
            continue;
        const float need = static_cast<float>(switches) * kSwitchCharge;
        const float own = static_cast<float>(rooms[cell].kinds[kHurdleBattery]) * kBatteryRefill;
        if (cell != stairsCell && !Hurts(rooms[cell]) && own < need)
            audit->faults.push_back(
                RoomName(cell) + " is locked with light switches and nothing that can end the run: a player "
                                 "who comes in with an empty battery is kept there alive (a battery of its "
                                 "own would light them)");
        else if (cell != stairsCell && rooms[cell].Traps() == 0)
            // Its enemies die, and a battery can be spent on the way to the switches (a long beam drains
            // it five times as fast); only a trap is sure to be there to end the run.
            audit->faults.push_back(RoomName(cell) +
                                    " is locked with light switches and no trap: a player who has spent the "
                                    "battery before lighting them is kept there alive");

        // The cheapest state in the room and the way that leads there, start first.
        std::int64_t best = -1;
        for (std::uint32_t side = 0; side < LevelWays::kSides; ++side)
        {
            const std::uint32_t state = cell * LevelWays::kSides + side;
            if (std::isfinite(search.cost[state]) && (best < 0 || search.cost[state] < search.cost[best]))
                best = state;
        }
        if (best < 0)
            continue;
        std::vector<std::uint32_t> way;
        for (std::int64_t s = best; s >= 0; s = search.from[s])
            way.insert(way.begin(), static_cast<std::uint32_t>(s));
        float charge = kBatteryFull;
        std::vector<bool> visited(map.cells.size(), false);
        for (std::size_t j = 0; j < way.size(); ++j)
        {
            const std::uint32_t at = way[j] / LevelWays::kSides;
            if (!visited[at])
            {
                visited[at] = true;
                charge = std::min(kBatteryFull, charge + static_cast<float>(rooms[at].kinds[kHurdleBattery]) *
                                                             kBatteryRefill);
                if (j + 1 == way.size())
                    break;
                if (ToClear(map, rooms, at))
                    charge -= static_cast<float>(rooms[at].kinds[kHurdleSwitch]) * kSwitchCharge;
            }
            if (j + 1 < way.size())
            {
                const std::int32_t dir = Opposite(static_cast<std::int32_t>(way[j + 1] % LevelWays::kSides));
                charge = std::max(0.0f, charge - ways.At(way[j]).exitFrames[dir] * drain);
            }
        }
        if (charge < need)
        {
            std::ostringstream line;
            line.precision(3);
            line << RoomName(cell) << ": its " << switches << " light switch" << (switches == 1 ? "" : "es")
                 << " take " << need << " of the battery at the widest beam; a player comes in with at most "
                 << charge;
            audit->faults.push_back(line.str());
        }
    }
}
} // namespace

std::uint32_t LockedRoomsOnTheWay(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                                  const WallList& walls)
{
    const std::uint32_t cells = static_cast<std::uint32_t>(map.cells.size());
    if (!map.hasStart || stairsCell >= cells)
        return 0;
    const std::vector<RoomTally> rooms = Tally(map, hurdles);
    LevelWays ways(map, walls, stairsCell);
    // A locked room keeps the player in until it is cleared, unless nothing in it is pending; the
    // stairs' own room needs no clearing. Fewest such rooms on any way: a cheapest way where stepping
    // into a room to clear costs 1.
    const WaySearch search = SearchWays(
        ways, map,
        [&](std::uint32_t, std::int32_t, std::uint32_t next)
        { return next != stairsCell && ToClear(map, rooms, next) ? 1.0 : 0.0; },
        [](std::uint32_t) { return false; }, [](std::uint32_t) { return false; });
    const std::int64_t stairs = StairsState(ways, search, stairsCell);
    return stairs < 0 ? 0 : static_cast<std::uint32_t>(search.cost[stairs]);
}

void AuditLockedWay(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                    std::uint32_t required, LevelAudit* audit, const WallList& walls)
{
    const std::uint32_t found = LockedRoomsOnTheWay(map, hurdles, stairsCell, walls);
    if (found < required)
        audit->faults.push_back("the stairs can be reached by clearing " + std::to_string(found) +
                                " locked room" + (found == 1 ? "" : "s") + "; the level asks for " +
                                std::to_string(required));
}

LevelAudit AuditLevel(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                      const WallList& walls)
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

    for (std::uint32_t i = 0; i < hurdles.hurdles.size(); ++i)
        AuditHurdle(map, hurdles, i, start, stairsCell, &audit);
    AuditHudCorners(map, hurdles, &audit);
    AuditWalls(map, hurdles, walls, stairsCell, &audit);
    AuditLayouts(map, hurdles, walls, stairsCell, &audit);
    if (!map.hasStart || stairsCell >= cells)
        return audit;

    LevelWays ways(map, walls, stairsCell);
    if (StairsState(ways, SearchWalks(ways, map, rooms, [](std::uint32_t) { return false; }), stairsCell) < 0)
        audit.faults.push_back("the stairs cannot be reached from the start");
    AuditLurePaths(map, hurdles, ways, &audit);
    AuditLureSpots(map, hurdles, ways, &audit);
    AuditEncounters(map, hurdles, rooms, ways, &audit);
    AuditSwitchesAndTraps(map, rooms, stairsCell, ways, &audit);
    return audit;
}

std::string DescribeLevel(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                          const WallList& walls)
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
    if (!walls.blocks.empty())
        out << "walls: " << walls.blocks.size() << "\n";
    const std::vector<RoomTally> rooms = Tally(map, hurdles);
    const std::vector<std::vector<Box>> wallBoxes = WallsByCell(map, walls);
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
        if (!wallBoxes[cell].empty())
            line +=
                (line.empty() ? "" : ", ") + std::string("wall ") + std::to_string(wallBoxes[cell].size());
        if (!line.empty())
            out << "  " << RoomName(cell) << ": " << line << "\n";
    }
    return out.str();
}
