#include "tests/e2e/autopilot/pilot.h"

#include "game/game_state.h"
#include "game/gameplay/flashlight.h"
#include "game/gameplay/level_one.h"
#include "game/gameplay/player_control.h"
#include "game/level/level_data.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sprite.h"
#include "game/objects/win_obj.h"
#include "game/state_loop.h"

#include "engine/graphics/camera.h"
#include "engine/system/system.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

namespace
{
const std::uint8_t kLeftButton = 0x01;
const std::uint8_t kKeyW = 0x57;
const std::uint8_t kKeyA = 0x41;
const std::uint8_t kKeyS = 0x53;
const std::uint8_t kKeyD = 0x44;
const std::uint8_t kKeyR = 0x52;
const std::uint8_t kKeyQ = 0x51;
const std::uint8_t kKeyE = 0x45;

// Where the player's centre can be inside a room.
const float kAreaHalfX = kWalkHalfWidth;
const float kAreaHalfY = kWalkHalfHeight;
const float kPlayerHalf = 30.0f;
// Walking grid, world units per cell.
const float kGridStep = 5.0f;

// Extra clearance kept from each kind of danger, on top of the boxes touching.
const float kTrapClearance = 6.0f;
const float kEnemyClearance = 24.0f;
const float kShotClearance = 16.0f;
const float kDoorClearance = 4.0f;
// More than one step of 3 units: touching a wall puts the player beside it by the facing, which can be
// a jump along it.
const float kWallClearance = 4.0f;

// Lure distances behind a trap: a spike trap needs only the enemy to cross it; a projectile trap also
// must not see the player within its 150 units of range.
const float kSpikeLure[] = {130.0f, 120.0f, 110.0f, 100.0f};
const float kShotTrapLure[] = {175.0f, 165.0f, 160.0f};

// The light reaches 271 units at level 1; the player holds it on a switch from closer than that.
const float kSwitchStand = 180.0f;
const float kBatteryWanted = 0.8f;
// An enemy closer than this is slowed with the light while the player takes position.
const float kLightOnEnemy = 220.0f;

// The light's reach at beam levels 1 to 5 (its cone's length plus 190).
const float kBeamReach[] = {271.0f, 313.0f, 348.0f, 383.0f, 412.0f};
// Above this charge the light reaches as far as where the pilot goes, below it the wide, cheap beam; below
// the reserve it is on only where it is needed (switches, enemies), and the pilot goes out of its way
// for a battery.
const float kLongBeamCharge = 0.5f;
const float kLightReserve = 0.2f;

// Menu buttons, world units: Options, the full-screen switch, Close, Play.
struct MenuTarget
{
    float x, y;
};
const MenuTarget kFirstMenuVisit[] = {{0.0f, -10.0f}, {90.0f, 40.0f}, {-350.0f, -250.0f}, {0.0f, 50.0f}};
const int kMenuVisitSteps = 4;

bool IsEnemy(const GameObject* o)
{
    return o->m_type == "Enemy" || o->m_type == "EnemyWithProjectile";
}

bool IsTrap(const GameObject* o)
{
    return o->m_type == "Trap" || o->m_type == "TrapWithProjectile";
}

QXVec2 Pos(const GameObject* o)
{
    return o->m_transform->m_position;
}

float Dist(QXVec2 a, QXVec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

QXVec2 Camera()
{
    QXVec2 c{0.0f, 0.0f};
    QXGfxGetCamPosition(&c.x, &c.y);
    return c;
}

bool InRoom(QXVec2 p, QXVec2 cam)
{
    return std::fabs(p.x - cam.x) <= 400.0f && std::fabs(p.y - cam.y) <= 300.0f;
}

bool InArea(QXVec2 p, QXVec2 cam, float inset)
{
    return std::fabs(p.x - cam.x) <= kAreaHalfX - inset && std::fabs(p.y - cam.y) <= kAreaHalfY - inset;
}

float HalfWidth(const GameObject* o)
{
    return (o->m_sprite->m_bounds.maxX - o->m_sprite->m_bounds.minX) / 2.0f;
}

float HalfHeight(const GameObject* o)
{
    return (o->m_sprite->m_bounds.maxY - o->m_sprite->m_bounds.minY) / 2.0f;
}

// What the pilot sees of the current room.
struct RoomView
{
    QXVec2 cam;
    int cell = -1;
    std::vector<GameObject*> enemies, traps, switches, batteries, shots, doors, walls;
};

// The side of its room a door stands on.
int DoorWall(const GameObject* door, QXVec2 cam)
{
    const QXVec2 dp = Pos(door);
    return dp.y - cam.y > 200.0f    ? kDoorUp
           : dp.x - cam.x > 300.0f  ? kDoorRight
           : dp.y - cam.y < -200.0f ? kDoorDown
                                    : kDoorLeft;
}

// What stands in the room centred at cam; with still only, just its walls and doors (what a road through
// rooms not yet entered is planned with).
RoomView ViewAt(QXVec2 cam, bool still)
{
    RoomView v;
    v.cam = cam;
    for (std::size_t k = 0; k < gGame.m_roomCentres.size(); ++k)
    {
        if (Dist(gGame.m_roomCentres[k], v.cam) < 1.0f)
            v.cell = static_cast<int>(k);
    }
    for (std::size_t i = gGame.m_slotCount; i < gGame.m_objects.size(); ++i)
    {
        GameObject* o = gGame.m_objects[i];
        if (o->IsHidden() || !InRoom(Pos(o), v.cam))
            continue;
        if (o->m_type == "Door")
            v.doors.push_back(o);
        else if (o->m_type == "Obstacle")
            v.walls.push_back(o);
        else if (still)
            continue;
        else if (IsEnemy(o))
            v.enemies.push_back(o);
        else if (IsTrap(o))
            v.traps.push_back(o);
        else if (o->m_type == "Switch" && !static_cast<Item*>(o)->m_on)
            v.switches.push_back(o);
        else if (o->m_type == "Battery")
            v.batteries.push_back(o);
        else if (o->m_type == "Projectile" && static_cast<Projectile*>(o)->m_active)
            v.shots.push_back(o);
    }
    return v;
}

RoomView LookAround()
{
    return ViewAt(Camera(), false);
}

bool CellPending(int cell)
{
    const std::int32_t room = static_cast<std::int32_t>(gGame.m_slotCount) + cell;
    for (std::uint32_t i = 0; i < gGame.m_pendingCount; ++i)
    {
        if (gGame.m_pending[i] == room)
            return true;
    }
    return false;
}

bool CellHoldsUs(int cell)
{
    return gGame.m_lockable[cell] != 0 && CellPending(cell);
}

// Cell of the battery still lying in the level nearest to cell from (in rooms, as the crow flies); -1
// when none is left.
int NearestBatteryCell(int from)
{
    int best = -1;
    float bestDist = 0.0f;
    for (std::size_t i = gGame.m_slotCount; i < gGame.m_objects.size(); ++i)
    {
        const GameObject* o = gGame.m_objects[i];
        if (o->m_type != "Battery" || o->IsHidden() || o->m_room < gGame.m_slotCount)
            continue;
        const int cell = static_cast<int>(o->m_room - gGame.m_slotCount);
        const float d = Dist(gGame.m_roomCentres[static_cast<std::size_t>(cell)],
                             gGame.m_roomCentres[static_cast<std::size_t>(from)]);
        if (best < 0 || d < bestDist)
        {
            best = cell;
            bestDist = d;
        }
    }
    return best;
}

// The walking grid over the player's area of a room: points kGridStep apart from its lower left corner.
const int kGridX = static_cast<int>(2.0f * kAreaHalfX / kGridStep) + 1;
const int kGridY = static_cast<int>(2.0f * kAreaHalfY / kGridStep) + 1;

std::size_t GridIndex(int i, int j)
{
    return static_cast<std::size_t>(j * kGridX + i);
}

QXVec2 GridPoint(QXVec2 cam, int i, int j)
{
    return {cam.x - kAreaHalfX + static_cast<float>(i) * kGridStep,
            cam.y - kAreaHalfY + static_cast<float>(j) * kGridStep};
}

int GridX(QXVec2 cam, QXVec2 p)
{
    return std::clamp(static_cast<int>(std::lround((p.x - cam.x + kAreaHalfX) / kGridStep)), 0, kGridX - 1);
}

int GridY(QXVec2 cam, QXVec2 p)
{
    return std::clamp(static_cast<int>(std::lround((p.y - cam.y + kAreaHalfY) / kGridStep)), 0, kGridY - 1);
}

// Per grid point: whether it, or a point next to it, has a road to the goal of dist (a player between
// grid points stands nearest one of them).
std::vector<bool> RoadsFrom(const std::vector<int>& dist)
{
    std::vector<bool> reached(dist.size(), false);
    for (int j = 0; j < kGridY; ++j)
        for (int i = 0; i < kGridX; ++i)
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di)
                {
                    const int a = i + di, b = j + dj;
                    if (a >= 0 && b >= 0 && a < kGridX && b < kGridY && dist[GridIndex(a, b)] >= 0)
                        reached[GridIndex(i, j)] = true;
                }
    return reached;
}

// Whether a player at p in the room centred at cam can walk to the goal of reached (RoadsFrom).
bool Reached(const std::vector<bool>& reached, QXVec2 cam, QXVec2 p)
{
    return reached[GridIndex(GridX(cam, p), GridY(cam, p))];
}

// The walking grid over the player's area of the room.
class Walker
{
  public:
    // Every door but keep is walked around, so that passing one never leaves the room.
    Walker(const RoomView& view, const GameObject* keep) : m_view(view)
    {
        m_blocked.assign(static_cast<std::size_t>(kGridX * kGridY), false);
        for (const GameObject* o : m_view.traps)
            Block(o, kTrapClearance);
        for (const GameObject* o : m_view.enemies)
            Block(o, kEnemyClearance);
        for (const GameObject* o : m_view.shots)
            Block(o, kShotClearance);
        for (const GameObject* o : m_view.doors)
            if (o != keep)
                Block(o, kDoorClearance);
        for (const GameObject* o : m_view.walls)
            Block(o, kWallClearance);
    }

    // Steps from every grid point to the nearest one where goal holds, around every danger (-1: none).
    std::vector<int> Distances(const std::function<bool(QXVec2)>& goal) const
    {
        const int total = kGridX * kGridY;
        std::vector<int> dist(static_cast<std::size_t>(total), -1);
        std::deque<int> queue;
        for (int pass = 0; pass < 2 && queue.empty(); ++pass)
        {
            // Goals inside a danger count only when no safe one exists.
            for (int k = 0; k < total; ++k)
            {
                if ((pass == 1 || !m_blocked[k]) && goal(GridPoint(m_view.cam, k % kGridX, k / kGridX)))
                {
                    dist[k] = 0;
                    queue.push_back(k);
                }
            }
        }
        while (!queue.empty())
        {
            const int k = queue.front();
            queue.pop_front();
            const int i = k % kGridX, j = k / kGridX;
            for (int dj = -1; dj <= 1; ++dj)
                for (int di = -1; di <= 1; ++di)
                {
                    const int a = i + di, b = j + dj;
                    if (a < 0 || b < 0 || a >= kGridX || b >= kGridY)
                        continue;
                    const int q = static_cast<int>(GridIndex(a, b));
                    if (dist[q] >= 0 || m_blocked[q])
                        continue;
                    dist[q] = dist[k] + 1;
                    queue.push_back(q);
                }
        }
        return dist;
    }

    // Keys towards the nearest cell where goal holds, around every danger; none when already there.
    void Steer(QXVec2 player, const std::function<bool(QXVec2)>& goal, PilotInput* in) const
    {
        const std::vector<int> dist = Distances(goal);
        if (goal(player))
            return;
        const int pi = GridX(m_view.cam, player), pj = GridY(m_view.cam, player);
        const std::size_t here = GridIndex(pi, pj);
        int bestDi = 0, bestDj = 0, best = dist[here] >= 0 ? dist[here] : 1 << 30;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
            {
                const int a = pi + di, b = pj + dj;
                if ((di == 0 && dj == 0) || a < 0 || b < 0 || a >= kGridX || b >= kGridY)
                    continue;
                const int d = dist[GridIndex(a, b)];
                if (d >= 0 && d < best)
                {
                    best = d;
                    bestDi = di;
                    bestDj = dj;
                }
            }
        if (bestDi == 0 && bestDj == 0)
        {
            if (dist[here] == 0)
            {
                // On the goal's cell but not on the goal: the last few units straight.
                Fine(player, goal, in);
                return;
            }
            Flee(player, in);
            return;
        }
        Press(bestDi, bestDj, in);
    }

  private:
    // Marks the grid points where a player would come within clearance of o.
    void Block(const GameObject* o, float clearance)
    {
        const QXVec2 q = Pos(o);
        const float reachX = kPlayerHalf + HalfWidth(o) + clearance;
        const float reachY = kPlayerHalf + HalfHeight(o) + clearance;
        // The points that can be within reach, widened by one each way; each is then tested exactly.
        const float left = q.x - reachX - (m_view.cam.x - kAreaHalfX);
        const float bottom = q.y - reachY - (m_view.cam.y - kAreaHalfY);
        const int i0 = std::max(0, static_cast<int>(std::floor(left / kGridStep)) - 1);
        const int j0 = std::max(0, static_cast<int>(std::floor(bottom / kGridStep)) - 1);
        const int i1 =
            std::min(kGridX - 1, static_cast<int>(std::ceil((left + 2.0f * reachX) / kGridStep)) + 1);
        const int j1 =
            std::min(kGridY - 1, static_cast<int>(std::ceil((bottom + 2.0f * reachY) / kGridStep)) + 1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
            {
                const QXVec2 p = GridPoint(m_view.cam, i, j);
                if (std::fabs(p.x - q.x) < reachX && std::fabs(p.y - q.y) < reachY)
                    m_blocked[GridIndex(i, j)] = true;
            }
    }

    static void Press(int dx, int dy, PilotInput* in)
    {
        in->down[kKeyD] = dx > 0;
        in->down[kKeyA] = dx < 0;
        in->down[kKeyW] = dy > 0;
        in->down[kKeyS] = dy < 0;
    }

    static void Fine(QXVec2 player, const std::function<bool(QXVec2)>& goal, PilotInput* in)
    {
        // The one step of 3 units per axis that lands on the goal, if any.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (goal(
                        {player.x + 3.0f * static_cast<float>(dx), player.y + 3.0f * static_cast<float>(dy)}))
                {
                    Press(dx, dy, in);
                    return;
                }
    }

    void Flee(QXVec2 player, PilotInput* in) const
    {
        const GameObject* nearest = nullptr;
        for (const GameObject* o : m_view.enemies)
            if (!nearest || Dist(Pos(o), player) < Dist(Pos(nearest), player))
                nearest = o;
        if (!nearest)
            return;
        const QXVec2 e = Pos(nearest);
        Press(player.x > e.x ? 1 : -1, player.y > e.y ? 1 : -1, in);
    }

    const RoomView& m_view;
    std::vector<bool> m_blocked;
};

// Keys straight from p towards q, whatever stands between.
void WalkStraight(QXVec2 p, QXVec2 q, PilotInput* in)
{
    in->down[kKeyD] = q.x > p.x + 2.0f;
    in->down[kKeyA] = q.x < p.x - 2.0f;
    in->down[kKeyW] = q.y > p.y + 2.0f;
    in->down[kKeyS] = q.y < p.y - 2.0f;
}

// Where a player who comes in by side `side` of a room stands, from the room's centre: where a door of
// the neighbour puts it.
QXVec2 EntrySpot(int side)
{
    switch (side)
    {
    case kDoorUp:
        return {0.0f, 139.0f};
    case kDoorRight:
        return {208.0f, 0.0f};
    case kDoorDown:
        return {0.0f, -136.0f};
    default:
        return {-208.0f, 0.0f};
    }
}

// The grid goal of a player touching o: close enough to walk into it.
std::function<bool(QXVec2)> Touching(const GameObject* o)
{
    const QXVec2 op = Pos(o);
    const float reach = kPlayerHalf + HalfWidth(o) - 4.0f;
    return [op, reach](QXVec2 q) { return std::fabs(q.x - op.x) <= reach && std::fabs(q.y - op.y) <= reach; };
}

// The doors of room cell (bit per direction) that can be walked to from p around its walls.
int DoorsReached(int cell, QXVec2 p, PilotRoomMemo* memo)
{
    const std::size_t cells = static_cast<std::size_t>(gGame.m_rows * gGame.m_cols);
    if (memo->doors.size() != cells)
        memo->doors.assign(cells, {});
    const QXVec2 cam = gGame.m_roomCentres[static_cast<std::size_t>(cell)];
    std::vector<PilotRoomMemo::DoorRoads>& doors = memo->doors[static_cast<std::size_t>(cell)];
    if (doors.empty())
    {
        const RoomView still = ViewAt(cam, true);
        for (const GameObject* d : still.doors)
            doors.push_back({DoorWall(d, cam), RoadsFrom(Walker(still, d).Distances(Touching(d)))});
    }
    int bits = 0;
    for (const PilotRoomMemo::DoorRoads& d : doors)
        if (Reached(d.reached, cam, p))
            bits |= 1 << d.side;
    return bits;
}

// Direction of the first door on the cheapest road from the player at `at` in cell from to the nearest
// cell for which target holds, walking around the walls of every room on the way: every room passed costs
// 1, and leaving a locked room that still holds enemies or unlit switches costs 20 more. -1 without a
// road (cell from itself is never the target). *entryDoors caches, per cell and side come in by, the doors
// reached from there (walls stay put for the whole level; -1 not yet worked out).
int RoadDoor(int from, QXVec2 at, const std::function<bool(int)>& target, PilotRoomMemo* memo)
{
    std::vector<int>* entryDoors = &memo->entryDoors;
    const int n = static_cast<int>(gGame.m_rows * gGame.m_cols);
    if (static_cast<int>(entryDoors->size()) != 4 * n)
        entryDoors->assign(static_cast<std::size_t>(4 * n), -1);
    // States: a cell and the side it was come in by; the last one is the player where it stands.
    const int here = 4 * n;
    const auto doorsFrom = [&](int state)
    {
        if (state == here)
            return DoorsReached(from, at, memo);
        int& bits = (*entryDoors)[static_cast<std::size_t>(state)];
        if (bits < 0)
        {
            const QXVec2 c = gGame.m_roomCentres[static_cast<std::size_t>(state / 4)];
            const QXVec2 e = EntrySpot(state % 4);
            bits = DoorsReached(state / 4, {c.x + e.x, c.y + e.y}, memo);
        }
        return bits;
    };
    std::vector<int> cost(static_cast<std::size_t>(here + 1), std::numeric_limits<int>::max());
    std::vector<int> firstDoor(cost.size(), -1);
    std::vector<bool> done(cost.size(), false);
    cost[here] = 0;
    int best = -1;
    for (;;)
    {
        int next = -1;
        for (int k = 0; k <= here; ++k)
        {
            if (!done[k] && cost[k] != std::numeric_limits<int>::max() && (next < 0 || cost[k] < cost[next]))
                next = k;
        }
        if (next < 0)
            break;
        done[next] = true;
        const int cell = next == here ? from : next / 4;
        if (cell != from && target(cell))
        {
            best = next;
            break;
        }
        const int leave = 1 + (cell != from && CellHoldsUs(cell) ? 20 : 0);
        const int bits = doorsFrom(next);
        for (std::int32_t dir = 0; dir < 4; ++dir)
        {
            std::uint32_t neighbour = 0;
            if (!(bits & (1 << dir)) ||
                !CellNeighbour(gGame.m_rows, gGame.m_cols, static_cast<std::uint32_t>(cell), dir, &neighbour))
                continue;
            const int state = static_cast<int>(neighbour) * 4 + (dir + 2) % 4;
            if (cost[next] + leave < cost[state])
            {
                cost[state] = cost[next] + leave;
                firstDoor[state] = next == here ? dir : firstDoor[next];
            }
        }
    }
    return best < 0 ? -1 : firstDoor[best];
}

// Whether a wall stands on the straight line from a to b, or within a player's reach of b: an enemy
// walking it bounces off, and the player cannot stand there.
bool WallOnLine(const RoomView& v, QXVec2 a, QXVec2 b)
{
    const float len = std::max(1.0f, Dist(a, b));
    for (const GameObject* w : v.walls)
    {
        const QXVec2 q = Pos(w);
        if (std::fabs(q.x - b.x) < 64.0f && std::fabs(q.y - b.y) < 64.0f)
            return true;
        for (float t = 0.0f; t <= len; t += 5.0f)
        {
            const QXVec2 p{a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len};
            if (std::fabs(q.x - p.x) < 52.0f && std::fabs(q.y - p.y) < 52.0f)
                return true;
        }
    }
    return false;
}

// Where to stand so that enemy walks through one of the traps towards the player; false when no trap
// gives such a spot inside the room.
bool LureSpot(const RoomView& v, const GameObject* enemy, QXVec2 player, QXVec2* spot, float* cost)
{
    bool found = false;
    const QXVec2 e = Pos(enemy);
    for (const GameObject* trap : v.traps)
    {
        const QXVec2 t = Pos(trap);
        const float len = Dist(t, e);
        if (len < 1.0f)
            continue;
        const QXVec2 u{(t.x - e.x) / len, (t.y - e.y) / len};
        const bool shooting = trap->m_type == "TrapWithProjectile";
        const float* lure = shooting ? kShotTrapLure : kSpikeLure;
        const int n = shooting ? 3 : 4;
        for (int k = 0; k < n; ++k)
        {
            const QXVec2 p{t.x + u.x * lure[k], t.y + u.y * lure[k]};
            if (!InArea(p, v.cam, 2.0f))
                continue;
            bool clear = !WallOnLine(v, e, p);
            for (const GameObject* other : v.traps)
                if (other != trap && std::fabs(Pos(other).x - p.x) < 70.0f &&
                    std::fabs(Pos(other).y - p.y) < 70.0f)
                    clear = false;
            if (!clear)
                continue;
            float c = Dist(player, p) + 0.5f * len;
            // A spot beside another enemy is a spot to be caught on.
            for (const GameObject* other : v.enemies)
                if (other != enemy && Dist(Pos(other), p) < 120.0f)
                    c += 500.0f;
            if (!found || c < *cost)
            {
                found = true;
                *cost = c;
                *spot = p;
            }
            break;
        }
    }
    return found;
}
} // namespace

Pilot::Pilot(int levelsToPlay, bool careless)
    : m_levelsToPlay(std::clamp(levelsToPlay, 1, 3)), m_careless(careless)
{
    m_last.cursorX = 400;
    m_last.cursorY = 300;
}

void Pilot::AimAt(PilotInput* in, float worldX, float worldY) const
{
    const QXVec2 cam = Camera();
    in->cursorX = static_cast<int>(std::lround((worldX - cam.x + 400.0f) * gQXScaleX));
    in->cursorY = static_cast<int>(std::lround((300.0f - (worldY - cam.y)) * gQXScaleY));
}

void Pilot::TurnBeam(PilotInput* in, std::uint32_t wanted)
{
    // A level changes when its key is released: one frame down, one frame up.
    const Flashlight* light = gGame.GetFlashlight();
    if (m_beamKeyDown || !light->on_ || light->level_ == wanted)
    {
        m_beamKeyDown = false;
        return;
    }
    in->down[light->level_ < wanted ? kKeyE : kKeyQ] = true;
    m_beamKeyDown = true;
}

bool Pilot::Click(PilotInput* in)
{
    // Three frames to hover, two held, three released.
    ++m_menuWait;
    in->down[kLeftButton] = m_menuWait >= 4 && m_menuWait <= 5;
    return m_menuWait >= 8;
}

PilotInput Pilot::Decide()
{
    const int state = gCurrentState;
    if (state != m_lastState)
    {
        if (m_lastState >= Level1 && m_lastState <= Level3 && m_reports[m_lastState - Level1].finished &&
            state != Restart && gCurrentState != m_lastState)
            ++m_levelsDone;
        m_lastState = state;
        m_menuWait = 0;
        m_memo = PilotRoomMemo();
    }

    PilotInput in = m_last;
    in.close = false;
    if (state == Menu)
        DecideMenu(&in);
    else if (state >= Level1 && state <= Level3)
        DecideLevel(&in);

    // The run is over once the state after the last level to play has been entered.
    const bool after = m_levelsDone >= m_levelsToPlay;
    if (after && (state != Menu || gFadeMode == Shown || m_levelsToPlay < 3))
        in.close = true;

    m_last = in;
    return in;
}

void Pilot::DecideMenu(PilotInput* in)
{
    std::fill(std::begin(in->down), std::end(in->down), false);
    if (gFadeMode == Splash)
    {
        // Skip the splash with one click a few frames in.
        ++m_menuWait;
        in->down[kLeftButton] = m_menuWait >= 3 && m_menuWait <= 4;
        return;
    }
    if (gFadeMode != Shown || m_levelsDone > 0 || m_menuStep >= kMenuVisitSteps)
    {
        m_menuWait = 0;
        return;
    }
    const MenuTarget& t = kFirstMenuVisit[m_menuStep];
    AimAt(in, t.x, t.y);
    if (Click(in))
    {
        ++m_menuStep;
        m_menuWait = 0;
    }
}

void Pilot::DecideLevel(PilotInput* in)
{
    PilotLevelReport& report = m_reports[gCurrentState - Level1];
    Player* player = gGame.GetPlayer();
    Flashlight* light = gGame.GetFlashlight();
    WinObj* stairs = gGame.GetStairs();
    ++report.frames;
    report.health = player->m_health;
    report.battery = player->m_battery;
    report.lowestBattery = std::min(report.lowestBattery, player->m_battery);

    std::fill(std::begin(in->down), std::end(in->down), false);
    if (stairs->m_reached)
    {
        report.finished = true;
        return;
    }
    if (player->m_health <= 0.0f)
    {
        // Dead: try the level again.
        if (!m_wasDead)
            ++report.deaths;
        m_charged = true;
        m_wasDead = true;
        in->down[kKeyR] = true;
        return;
    }
    m_wasDead = false;

    const RoomView v = LookAround();
    if (v.cell < 0)
        return;
    const QXVec2 p = Pos(player);
    // The first battery of the room that can be walked to around its walls.
    const GameObject* battery = nullptr;
    for (const GameObject* b : v.batteries)
    {
        auto known = std::find_if(m_memo.batteries.begin(), m_memo.batteries.end(),
                                  [b](const auto& entry) { return entry.first == b; });
        if (known == m_memo.batteries.end())
        {
            const RoomView still = ViewAt(v.cam, true);
            m_memo.batteries.emplace_back(b, RoadsFrom(Walker(still, nullptr).Distances(Touching(b))));
            known = m_memo.batteries.end() - 1;
        }
        if (Reached(known->second, v.cam, p))
        {
            battery = b;
            break;
        }
    }
    if (m_visitedLevel != gCurrentState)
    {
        // A new level (a restart keeps what was seen, as a player remembers it).
        m_visitedLevel = gCurrentState;
        m_visited.assign(gGame.m_rows * gGame.m_cols, false);
        m_charged = false;
    }
    m_visited[static_cast<std::size_t>(v.cell)] = true;
    if (m_careless && !m_charged && !v.enemies.empty())
    {
        // Careless: straight at the first enemy met in the level, until it kills.
        WalkStraight(p, Pos(v.enemies.front()), in);
        return;
    }
    if (m_careless && CellHoldsUs(v.cell) && v.enemies.empty() && !v.switches.empty() &&
        player->m_battery <= 0.0f && !battery && !v.traps.empty())
    {
        // Shut in with switches and no charge to light them: a trap ends the run, and a restart
        // brings a full battery.
        WalkStraight(p, Pos(v.traps.front()), in);
        return;
    }
    // Careless: every room that can be reached is seen before the stairs are taken.
    const int exploreDir =
        m_careless
            ? RoadDoor(
                  v.cell, p, [this](int cell) { return !m_visited[static_cast<std::size_t>(cell)]; }, &m_memo)
            : -1;
    auto steer = [&](const std::function<bool(QXVec2)>& goal, const GameObject* keep)
    { Walker(v, keep).Steer(p, goal, in); };
    bool wantLight = false;
    std::uint32_t beam = 1;
    // Where the pilot is heading when it only walks: the light goes that way.
    bool walking = false;
    QXVec2 heading = p;
    const int stairsCell = static_cast<int>(StairsCell(gCurrentState));
    int batteryCell = player->m_battery < kLightReserve ? NearestBatteryCell(v.cell) : -1;
    if (batteryCell == v.cell && !battery)
        batteryCell = -1;

    if (CellHoldsUs(v.cell) && !v.enemies.empty())
    {
        // Lure the enemy nearest to the player (the next to arrive) through the trap with the cheapest
        // spot; with none, keep away in the middle of the room.
        const GameObject* next = v.enemies.front();
        for (const GameObject* e : v.enemies)
            if (Dist(Pos(e), p) < Dist(Pos(next), p))
                next = e;
        QXVec2 spot{0.0f, 0.0f};
        float best = 0.0f;
        const bool found = LureSpot(v, next, p, &spot, &best);
        if (!found)
            spot = v.cam;
        const auto atSpot = [spot](QXVec2 q)
        { return std::fabs(q.x - spot.x) <= 3.0f && std::fabs(q.y - spot.y) <= 3.0f; };
        steer(atSpot, nullptr);
        // The light slows the enemy it falls on: held on the nearest one while the player is still on
        // the way to the spot, off once it is walking the line into the trap.
        if (Dist(Pos(next), p) <= kLightOnEnemy && !(found && atSpot(p)))
        {
            AimAt(in, Pos(next).x, Pos(next).y);
            wantLight = true;
        }
    }
    else if (CellHoldsUs(v.cell) && !v.switches.empty() && (player->m_battery > 0.0f || !battery))
    {
        const GameObject* s = v.switches.front();
        for (const GameObject* o : v.switches)
            if (Dist(Pos(o), p) < Dist(Pos(s), p))
                s = o;
        const QXVec2 sp = Pos(s);
        // With charge to spare the beam is turned up to light the switch from where the player stands;
        // short of charge the player walks up to it under the wide beam.
        const float d = Dist(p, sp);
        const bool spare = player->m_battery >= kLongBeamCharge;
        while (spare && beam < 5 && kBeamReach[beam - 1] < d + 20.0f)
            ++beam;
        const float stand = beam > 1 ? kBeamReach[beam - 1] - 20.0f : kSwitchStand;
        steer([sp, stand](QXVec2 q) { return Dist(q, sp) <= stand; }, nullptr);
        if (d <= stand + 20.0f)
        {
            AimAt(in, sp.x, sp.y);
            wantLight = true;
        }
        else
        {
            walking = true;
            heading = sp;
        }
    }
    else if (battery && (player->m_battery <= kBatteryWanted || batteryCell == v.cell))
    {
        steer(Touching(battery), nullptr);
        walking = true;
        heading = Pos(battery);
    }
    else if (v.cell == stairsCell && exploreDir < 0)
    {
        const QXVec2 sp = Pos(stairs);
        steer([sp](QXVec2 q) { return std::fabs(q.x - sp.x) <= 45.0f && std::fabs(q.y - sp.y) <= 45.0f; },
              nullptr);
        walking = true;
        heading = sp;
    }
    else
    {
        // Short of charge, the way to the nearest battery first; else the way to the stairs.
        const int goalCell = batteryCell >= 0 ? batteryCell : stairsCell;
        const int dir = batteryCell < 0 && exploreDir >= 0
                            ? exploreDir
                            : RoadDoor(
                                  v.cell, p, [goalCell](int cell) { return cell == goalCell; }, &m_memo);
        const GameObject* door = nullptr;
        for (const GameObject* d : v.doors)
            if (d->m_room == gGame.m_slotCount + static_cast<std::uint32_t>(v.cell) &&
                DoorWall(d, v.cam) == dir)
                door = d;
        if (door)
        {
            steer(Touching(door), door);
            walking = true;
            heading = Pos(door);
        }
    }

    // Walking, the light shows the way while the charge allows: a beam that reaches the goal with charge
    // to spare, the wide one when it runs low, none below the reserve.
    if (walking && player->m_battery >= kLightReserve)
    {
        AimAt(in, heading.x, heading.y);
        wantLight = true;
        beam = 1;
        while (player->m_battery >= kLongBeamCharge && beam < 5 && kBeamReach[beam - 1] < Dist(p, heading))
            ++beam;
    }
    // Careless until the first death: the light always on at the narrowest, longest beam, which drains
    // the battery fastest.
    if (m_careless && !m_charged)
    {
        wantLight = true;
        beam = 5;
    }
    // A click switches the light; the beam keys work only while it is on.
    if (player->m_battery > 0.0f && light->on_ != wantLight && !m_lastDown)
        in->down[kLeftButton] = true;
    m_lastDown = in->down[kLeftButton];
    if (wantLight)
        TurnBeam(in, beam);
}
