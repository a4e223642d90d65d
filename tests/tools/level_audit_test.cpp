// The level checker's audit on small levels that each break one rule: a locked room whose enemies have
// no trap (and the stairs beyond it), hurdles outside -4..4, on a door, on an arrival spot, on the
// stairs, on the start, on each other or under the heads-up display, an enemy of a locked room that
// walks into its trap unlured or has no spot to be lured from, too few locked rooms on the way to the
// stairs, the stairs in the start room, no locked room, no battery (a map without exactly one start is
// refused by the reader, as in the game); walls that seal the way, stop a lure or stand where they must
// not; unfair encounters (an enemy by a door the player first comes in by or in the start room, switches
// the battery cannot light, a room that keeps the player alive with nothing to do, a locked room that
// its walls part); two rooms with the same layout; and the description's grid and rooms.
#include "tools/levelcheck/level_audit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
struct Level
{
    RoomMap map;
    HurdleList hurdles;
    WallList walls;
};

Level Read(const std::string& mapText, const std::string& hurdleText, std::uint32_t stairs,
           const std::string& wallText = "")
{
    Level level;
    LevelFault fault;
    std::istringstream wallIn(wallText);
    std::istringstream mapIn(mapText);
    EXPECT_TRUE(ParseRoomMap(mapIn, stairs, &level.map, &fault)) << fault.what;
    std::istringstream hurdleIn(hurdleText);
    EXPECT_TRUE(
        ParseHurdleList(hurdleIn, static_cast<std::uint32_t>(level.map.cells.size()), &level.hurdles, &fault))
        << fault.what;
    EXPECT_TRUE(
        ParseWallList(wallIn, static_cast<std::uint32_t>(level.map.cells.size()), &level.walls, &fault))
        << fault.what;
    return level;
}

// A column of wall blocks edge to edge across a room from top to bottom, at x offset x (wall steps).
std::string WallColumn(int room, int x)
{
    std::string text = "9";
    for (int y = -12; y <= 12; y += 3)
        text += " " + std::to_string(room) + " " + std::to_string(x) + " " + std::to_string(y);
    return text;
}

std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

std::string Faults(const Level& level, std::uint32_t stairs)
{
    return Joined(AuditLevel(level.map, level.hurdles, stairs, level.walls).faults);
}

// A 1 by 4 corridor: start, a locked room, an ordinary room, the stairs. The locked room holds a
// walking enemy below the middle and whatever else a case adds; a battery waits in room 3.
const char* kCorridor = "1 4  4 10 0 0";
// Its playable hurdles: the walker at (0, -3) and a spike trap at (0, 1) in room 2, the battery in room 3.
const char* kCorridorHurdles = "1 0 1 0 1 0  2 0 -3  2 0 1  3 -2 -3";
} // namespace

TEST(LevelAudit, PlayableCorridorPasses)
{
    const Level level = Read(kCorridor, "1 0 1 0 1 0  2 0 -3  2 0 1  3 -2 -3", 3);
    const LevelAudit audit = AuditLevel(level.map, level.hurdles, 3);
    EXPECT_TRUE(audit.faults.empty()) << Joined(audit.faults);
    EXPECT_TRUE(audit.notes.empty()) << Joined(audit.notes);
}

TEST(LevelAudit, LockedRoomWithoutATrapSealsTheWay)
{
    // The corridor has no way round room 2: its walker can never die, so its doors never open.
    const Level level = Read(kCorridor, "1 0 0 0 1 0  2 2 2  3 -2 -3", 3);
    const std::string faults = Joined(AuditLevel(level.map, level.hurdles, 3).faults);
    EXPECT_NE(faults.find("room 2 is locked and holds enemies but no trap"), std::string::npos) << faults;
    EXPECT_NE(faults.find("the stairs cannot be reached"), std::string::npos) << faults;

    // With a second row there is a way round, and only the missing trap is a fault.
    const Level wide = Read("2 4  4 10 0 0  0 0 0 0", "1 0 0 0 1 0  2 2 2  3 -2 -3", 3);
    const std::string wideFaults = Joined(AuditLevel(wide.map, wide.hurdles, 3).faults);
    EXPECT_NE(wideFaults.find("no trap"), std::string::npos) << wideFaults;
    EXPECT_EQ(wideFaults.find("cannot be reached"), std::string::npos) << wideFaults;
}

TEST(LevelAudit, HurdlesOffTheirSpots)
{
    struct Case
    {
        const char* hurdles; // one spike trap after the walker, the trap and the battery of the corridor
        const char* fault;
    };
    const Case cases[] = {
        {"2 5 0", "hurdle 3 (spike trap) in room 2 at (5, 0): offsets lie outside -4..4"},
        // The smallest int has no positive counterpart: its absolute value would pass for in range.
        {"2 -2147483648 0", "at (-2147483648, 0): offsets lie outside -4..4"},
        {"2 0 -2147483648", "at (0, -2147483648): offsets lie outside -4..4"},
        {"2 2147483647 0", "at (2147483647, 0): offsets lie outside -4..4"},
        {"2 -4 0", "(spike trap) in room 2 at (-4, 0): stands on a door"},
        {"2 4 1", "at (4, 1): stands on a door"},
        {"2 -3 1", "at (-3, 1): stands where the player comes in through a door"},
        {"4 0 1", "hurdle 3 (spike trap) in room 4 at (0, 1): stands on the stairs"},
        {"1 0 1", "in room 1 at (0, 1): stands on the player's start"},
        {"2 0 2", "hurdle 3 (spike trap) in room 2 at (0, 2): overlaps hurdle 2"},
        // Under the battery (bottom left), the health (top left) and the minimap (from (300, -200) on).
        {"2 -3 -4", "hurdle 3 (spike trap) in room 2 at (-3, -4): lies under the heads-up display"},
        {"2 -4 3", "at (-4, 3): lies under the heads-up display"},
        {"2 4 -3", "at (4, -3): lies under the heads-up display"},
    };
    for (const Case& c : cases)
    {
        const Level level =
            Read(kCorridor, std::string("1 0 2 0 1 0  2 0 -3  2 0 1  ") + c.hurdles + "  3 -2 -3", 3);
        const std::string faults = Joined(AuditLevel(level.map, level.hurdles, 3).faults);
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.hurdles << " gave:\n" << faults;
    }
    // The outer walls of the corridor have no doors: the same spot is fine there.
    const Level level = Read(kCorridor, "1 0 2 0 1 0  2 0 -3  2 0 1  3 0 4  3 -2 -3", 3);
    const LevelAudit audit = AuditLevel(level.map, level.hurdles, 3);
    EXPECT_TRUE(audit.faults.empty()) << Joined(audit.faults);
}

// A walker of the locked room far outside it can never be lured into the room's trap: the room never
// opens, and the level must not pass.
TEST(LevelAudit, AnEnemyAtTheSmallestOffsetFailsTheLevel)
{
    const Level level = Read(kCorridor, "1 0 1 0 1 0  2 -2147483648 -3  2 0 1  3 -2 -3", 3);
    const std::string faults = Joined(AuditLevel(level.map, level.hurdles, 3).faults);
    EXPECT_NE(faults.find("hurdle 1 (walking enemy) in room 2 at (-2147483648, -3): offsets lie outside"),
              std::string::npos)
        << faults;
}

TEST(LevelAudit, DesignRules)
{
    struct Case
    {
        const char* map;
        const char* hurdles;
        std::uint32_t stairs;
        const char* fault;
    };
    const Case cases[] = {
        {"1 4  4 10 0 0", "1 0 1 0 1 0  2 0 -3  2 0 1  3 -2 -3", 0, "the stairs stand in the start room"},
        {"1 4  4 0 0 0", "0 0 0 0 1 0  3 -2 -3", 3, "no locked room"},
        {"1 4  4 10 0 0", "1 0 1 0 0 0  2 0 -3  2 0 1", 3, "no battery"},
    };
    for (const Case& c : cases)
    {
        const Level level = Read(c.map, c.hurdles, c.stairs);
        const std::string faults = Joined(AuditLevel(level.map, level.hurdles, c.stairs).faults);
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.map << " gave:\n" << faults;
    }
}

TEST(LevelAudit, HeadsUpDisplayCornersEndWhereTheirPicturesEnd)
{
    // One step in from each corner is clear, and the minimap reaches as far left as the grid's columns
    // left of the start.
    const Level level = Read(kCorridor, "1 0 1 0 1 0  2 0 -3  2 0 1  3 -2 -4  3 -3 3  3 3 -3", 3);
    const LevelAudit audit = AuditLevel(level.map, level.hurdles, 3);
    EXPECT_TRUE(audit.faults.empty()) << Joined(audit.faults);
    const Level startRight = Read("1 4  0 10 0 4", "1 0 1 0 1 0  2 0 -3  2 0 1  1 3 -3", 3);
    const std::string faults = Joined(AuditLevel(startRight.map, startRight.hurdles, 3).faults);
    EXPECT_NE(faults.find("hurdle 3 (battery) in room 1 at (3, -3): lies under the heads-up display"),
              std::string::npos)
        << faults;
}

TEST(LevelAudit, EnemiesOfLockedRoomsMustBeLuredIntoTheirTraps)
{
    // Above the middle the walker crosses the spike trap on its way to a player coming in at the left.
    const Level crossing = Read(kCorridor, "1 0 1 0 1 0  2 2 2  2 0 1  3 -2 -3", 3);
    std::string faults = Joined(AuditLevel(crossing.map, crossing.hurdles, 3).faults);
    EXPECT_NE(faults.find("hurdle 1 (walking enemy) in room 2 at (2, 2): walks into hurdle 2 on its way"),
              std::string::npos)
        << faults;
    // The same in a room that does not lock is no fault: nothing waits on that enemy.
    const Level open = Read("1 4  4 0 10 0", "1 0 1 0 1 0  2 2 2  2 0 1  3 -2 -3", 3);
    faults = Joined(AuditLevel(open.map, open.hurdles, 3).faults);
    EXPECT_EQ(faults.find("room 2"), std::string::npos) << faults;

    // A trap against the top wall leaves no spot past it for the player to draw the walker across.
    const Level walled = Read(kCorridor, "1 0 1 0 1 0  2 0 -3  2 0 3  3 -2 -3", 3);
    faults = Joined(AuditLevel(walled.map, walled.hurdles, 3).faults);
    EXPECT_NE(faults.find("hurdle 1 (walking enemy) in room 2 at (0, -3): no trap of its room leaves the "
                          "player a spot past it"),
              std::string::npos)
        << faults;
}

TEST(LevelAudit, LockedRoomsOnTheWayToTheStairs)
{
    struct Case
    {
        const char* map;
        const char* hurdles;
        std::uint32_t stairs;
        std::uint32_t locked;
    };
    const Case cases[] = {
        // The corridor: one locked room on the only way.
        {kCorridor, "1 0 1 0 1 0  2 0 -3  2 0 1  3 -2 -3", 3, 1},
        // Two in a row, each with its switch.
        {"1 4  4 10 10 0", "0 0 0 0 1 2  1 -2 -3  2 0 1  3 0 1", 3, 2},
        // A locked room with nothing pending opens at the first touch: nothing to clear.
        {"1 4  4 10 10 0", "0 0 0 0 1 1  1 -2 -3  3 0 1", 3, 1},
        // The stairs' own room needs no clearing.
        {"1 4  4 10 0 10", "0 0 0 0 1 2  1 -2 -3  2 0 1  4 0 1", 3, 1},
        // A second row is a way round the locked room.
        {"2 4  4 10 0 0  0 0 0 0", "0 0 0 0 1 1  1 -2 -3  2 0 1", 3, 0},
    };
    for (const Case& c : cases)
    {
        const Level level = Read(c.map, c.hurdles, c.stairs);
        EXPECT_EQ(LockedRoomsOnTheWay(level.map, level.hurdles, c.stairs), c.locked)
            << c.map << " / " << c.hurdles;
        LevelAudit audit;
        AuditLockedWay(level.map, level.hurdles, c.stairs, c.locked, &audit);
        EXPECT_TRUE(audit.faults.empty()) << Joined(audit.faults);
        AuditLockedWay(level.map, level.hurdles, c.stairs, c.locked + 1, &audit);
        ASSERT_EQ(audit.faults.size(), 1u) << c.map;
        EXPECT_EQ(audit.faults[0], "the stairs can be reached by clearing " + std::to_string(c.locked) +
                                       " locked room" + (c.locked == 1 ? "" : "s") + "; the level asks for " +
                                       std::to_string(c.locked + 1));
    }
}

TEST(LevelAudit, DescriptionShowsGridStartLockedRoomsAndHurdles)
{
    const Level level = Read("2 3  0 10 1  0 4 0", "1 0 1 0 1 0  2 2 2  2 0 1  6 -2 -3", 0);
    const std::string text = DescribeLevel(level.map, level.hurdles, 0);
    EXPECT_NE(text.find("grid: 2 by 3\n  .* L  s \n  .  S  . \n"), std::string::npos) << text;
    EXPECT_NE(text.find("start: room 5 (row 2, column 2)"), std::string::npos) << text;
    EXPECT_NE(text.find("locked rooms: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("room 2: walking enemy 1, spike trap 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("room 6: battery 1\n"), std::string::npos) << text;
}

TEST(LevelAudit, WallsBlockTheWayToTheStairs)
{
    // A wall across room 3 from top to bottom: the stairs beyond it are out of reach.
    const Level sealed = Read(kCorridor, kCorridorHurdles, 3, WallColumn(3, 0));
    EXPECT_NE(Faults(sealed, 3).find("the stairs cannot be reached from the start"), std::string::npos)
        << Faults(sealed, 3);
    EXPECT_EQ(LockedRoomsOnTheWay(sealed.map, sealed.hurdles, 3, sealed.walls), 0u) << "no way at all";

    // Two blocks left out at the top are a gap the player walks through (one is too narrow).
    std::string gap = WallColumn(3, 0);
    gap.replace(0, 1, "7");
    gap.erase(gap.rfind(" 3 0 9"));
    const Level open = Read(kCorridor, kCorridorHurdles, 3, gap);
    EXPECT_TRUE(AuditLevel(open.map, open.hurdles, 3, open.walls).faults.empty()) << Faults(open, 3);
    EXPECT_EQ(LockedRoomsOnTheWay(open.map, open.hurdles, 3, open.walls), 1u);

    // Two rows: the way round the locked room is walled off in room 5, so room 2 must be cleared.
    const Level round = Read("2 4  4 10 0 0  0 0 0 0", kCorridorHurdles, 3, WallColumn(6, 0));
    EXPECT_EQ(LockedRoomsOnTheWay(round.map, round.hurdles, 3), 0u) << "without the walls";
    EXPECT_EQ(LockedRoomsOnTheWay(round.map, round.hurdles, 3, round.walls), 1u);
}

TEST(LevelAudit, WallsStopLures)
{
    // A wall between the walker and its trap: the walker cannot be drawn across the trap.
    const Level between = Read(kCorridor, kCorridorHurdles, 3, "1  2 0 -3");
    EXPECT_NE(Faults(between, 3)
                  .find("hurdle 1 (walking enemy) in room 2 at (0, -3): no trap of its room leaves "
                        "the player a spot past it"),
              std::string::npos)
        << Faults(between, 3);
    // A wall on the spot past the trap where the player would stand.
    const Level onSpot = Read(kCorridor, kCorridorHurdles, 3, "1  2 0 8");
    EXPECT_NE(Faults(onSpot, 3).find("no trap of its room leaves the player a spot past it"),
              std::string::npos)
        << Faults(onSpot, 3);

    // The walker above the trap crosses it on its way to a player coming in; a wall in its way stops it
    // before the trap.
    const char* crossing = "1 0 1 0 1 0  2 2 2  2 0 1  3 -2 -3";
    EXPECT_NE(Faults(Read(kCorridor, crossing, 3), 3).find("walks into hurdle 2"), std::string::npos);
    const Level stopped = Read(kCorridor, crossing, 3, "1  2 5 5");
    EXPECT_EQ(Faults(stopped, 3).find("walks into hurdle 2"), std::string::npos) << Faults(stopped, 3);
}

TEST(LevelAudit, WallsOffTheirSpots)
{
    struct Case
    {
        const char* map;
        const char* walls;
        const char* fault;
    };
    const Case cases[] = {
        {kCorridor, "1  2 17 0", "wall 1 in room 2 at (17, 0): stands on a door"},
        {kCorridor, "1  2 -10 0",
         "wall 1 in room 2 at (-10, 0): stands where the player comes in through a door"},
        {kCorridor, "1  1 1 1", "wall 1 in room 1 at (1, 1): stands on the player's start"},
        {kCorridor, "1  4 0 -1", "wall 1 in room 4 at (0, -1): stands on the stairs"},
        {kCorridor, "2  2 0 3  2 0 -9", "wall 2 in room 2 at (0, -9): overlaps hurdle 1"},
        {kCorridor, "1  3 -16 -13", "wall 1 in room 3 at (-16, -13): lies under the heads-up display"},
    };
    for (const Case& c : cases)
    {
        const Level level = Read(c.map, kCorridorHurdles, 3, c.walls);
        const std::string faults = Faults(level, 3);
        EXPECT_NE(faults.find(c.fault), std::string::npos) << c.walls << " gave:\n" << faults;
    }
}

TEST(LevelAudit, NoEnemyWaitsByADoorThePlayerFirstComesInByOrInTheStartRoom)
{
    // 212 units from the left door of room 2, which the player comes in by from the start.
    const Level byDoor = Read(kCorridor, "1 0 1 0 1 0  2 -3 3  2 0 1  3 -2 -3", 3);
    EXPECT_NE(
        Faults(byDoor, 3).find("hurdle 1 (walking enemy) in room 2 at (-3, 3): starts 212 units from the "
                               "left door, which the player first comes in by; at least 250"),
        std::string::npos)
        << Faults(byDoor, 3);
    // As close to the right door, which the player reaches only through room 2 itself: fair.
    const Level farSide = Read(kCorridor, "1 0 1 0 1 0  2 3 3  2 0 1  3 -2 -3", 3);
    EXPECT_EQ(Faults(farSide, 3).find("starts"), std::string::npos) << Faults(farSide, 3);
    // A wall around the start room's right door keeps the player from coming in by room 2's left door
    // from there; with a second row the player comes in by its bottom door instead.
    const Level walledRound =
        Read("2 4  4 10 0 0  0 0 0 0", "1 0 1 0 1 0  2 -3 3  2 0 1  3 -2 -3", 3, WallColumn(1, 12));
    const std::string faults = Faults(walledRound, 3);
    EXPECT_EQ(faults.find("from the left door"), std::string::npos) << faults;

    const Level inStart = Read(kCorridor, "2 0 1 0 1 0  2 0 -3  1 0 -3  2 0 1  3 -2 -3", 3);
    EXPECT_NE(
        Faults(inStart, 3).find("hurdle 2 (walking enemy) in room 1 at (0, -3): starts in the start room"),
        std::string::npos)
        << Faults(inStart, 3);
}

TEST(LevelAudit, SwitchesMustBeLitWithTheBatteryAPlayerCanHaveThere)
{
    // 66 switches at 50 lit frames each take 0.99 of the battery at the widest beam; the walk from the
    // start to room 2 has spent some of it already.
    const std::string switches = Repeat(" 2 0 2", 66);
    const Level drained = Read(kCorridor, "0 0 0 0 1 66  3 -2 -3" + switches, 3);
    const std::string faults = Faults(drained, 3);
    EXPECT_NE(
        faults.find("room 2: its 66 light switches take 0.99 of the battery at the widest beam; a player "
                    "comes in with at most 0.9"),
        std::string::npos)
        << faults;
    // A battery in the room itself tops the charge up to full.
    const Level refilled = Read(kCorridor, "0 0 0 0 2 66  3 -2 -3  2 2 -2" + switches, 3);
    EXPECT_EQ(Faults(refilled, 3).find("light switches take"), std::string::npos) << Faults(refilled, 3);
}

TEST(LevelAudit, NoRoomKeepsThePlayerAliveWithNothingToDo)
{
    // A locked room with a switch and nothing that hurts: with an empty battery the player is shut in.
    const Level shut = Read(kCorridor, "0 0 0 0 1 1  3 -2 -3  2 0 2", 3);
    EXPECT_NE(Faults(shut, 3).find("room 2 is locked with light switches and nothing that can end the run"),
              std::string::npos)
        << Faults(shut, 3);
    // A battery of its own, or a spike trap that can end the run, gives the player a way on.
    for (const char* fair : {"0 0 0 0 2 1  3 -2 -3  2 2 -2  2 0 2", "0 0 1 0 1 1  2 2 -2  3 -2 -3  2 0 2"})
    {
        const Level level = Read(kCorridor, fair, 3);
        EXPECT_EQ(Faults(level, 3).find("nothing that can end the run"), std::string::npos) << fair;
    }

    // A battery of its own can be spent before the switch is lit; a trap is still there to end the run.
    const Level spent = Read(kCorridor, "0 0 0 0 2 1  3 -2 -3  2 2 -2  2 0 2", 3);
    EXPECT_NE(
        Faults(spent, 3).find("room 2 is locked with light switches and no trap: a player who has spent "
                              "the battery before lighting them is kept there alive"),
        std::string::npos)
        << Faults(spent, 3);
    const Level trapped = Read(kCorridor, "0 0 1 0 2 1  2 2 -2  3 -2 -3  2 -2 -2  2 0 2", 3);
    EXPECT_EQ(Faults(trapped, 3).find("light switches and"), std::string::npos) << Faults(trapped, 3);

    // Two walls across room 3 close in the spot where the player comes in from the left: no door can be
    // reached from it.
    std::string pocket = WallColumn(3, -14) + WallColumn(3, -7).substr(1);
    pocket.replace(0, 1, "18");
    const Level closedIn = Read(kCorridor, kCorridorHurdles, 3, pocket);
    EXPECT_NE(Faults(closedIn, 3).find("room 3: a player who comes in by its left side reaches no door"),
              std::string::npos)
        << Faults(closedIn, 3);
}

TEST(LevelAudit, EveryRoomHasALayoutOfItsOwn)
{
    // A 1 by 4 row: the start, rooms 2 and 3, the stairs in room 4; a battery in each of rooms 2 and 3.
    struct Case
    {
        const char* hurdles;
        const char* walls;
        bool same; // rooms 2 and 3 repeat each other
    };
    const Case cases[] = {
        {"0 0 0 0 2 0  2 1 1  3 1 1", "", true},                // the same battery spot
        {"0 0 0 0 2 0  2 1 1  3 -1 1", "", false},              // the battery elsewhere
        {"0 0 0 0 2 0  2 1 1  3 1 1", "1  3 9 9", false},       // a wall block in room 3 only
        {"0 0 0 0 2 0  2 1 1  3 1 1", "2  2 9 9  3 9 9", true}, // the same block in both
        {"0 0 1 0 1 0  2 1 1  3 1 1", "", false}, // a spike trap where the other has its battery
        {"0 0 0 0 1 0  1 1 1", "", true},         // both bare
    };
    for (const Case& c : cases)
    {
        const Level level = Read("1 4  4 0 0 0", c.hurdles, 3, c.walls);
        const std::string faults = Faults(level, 3);
        EXPECT_EQ(faults.find("room 3 has the same layout as room 2") != std::string::npos, c.same)
            << c.hurdles << " / " << c.walls << "\n"
            << faults;
    }
    // The start and the stairs make their bare rooms differ.
    const Level ends = Read("1 3  4 0 0", "0 0 0 0 1 0  2 1 1", 2);
    EXPECT_EQ(Faults(ends, 2).find("same layout"), std::string::npos) << Faults(ends, 2);
}

TEST(LevelAudit, NoWallsPartALockedRoom)
{
    // Walls round the left door's arrival spot: a pocket that leads only back out by the left door.
    const std::string pocket =
        "13  R -7 -6  R -7 -3  R -7 0  R -7 3  R -7 6  R -18 7  R -15 7  R -12 7  R -9 7"
        "  R -18 -7  R -15 -7  R -12 -7  R -9 -7";
    const auto inRoom = [&](char room)
    {
        std::string text = pocket;
        for (char& c : text)
            c = c == 'R' ? room : c;
        return text;
    };
    // In locked room 2 it keeps a player who comes in from the start away from the walker, shut in.
    const Level locked = Read(kCorridor, kCorridorHurdles, 3, inRoom('2'));
    EXPECT_NE(
        Faults(locked, 3).find("room 2 is locked and its walls part it: a player who comes in by its left "
                               "side cannot walk to its right door"),
        std::string::npos)
        << Faults(locked, 3);
    // In room 3, which is not locked, the pocket only turns the player back.
    const Level open = Read(kCorridor, kCorridorHurdles, 3, inRoom('3'));
    EXPECT_EQ(Faults(open, 3).find("walls part it"), std::string::npos) << Faults(open, 3);
}
