// The level checker's audit on small levels that each break one rule: a locked room whose enemies have
// no trap (and the stairs beyond it), hurdles outside -4..4, on a door, on an arrival spot, on the
// stairs, on the start, on each other or under the heads-up display, an enemy of a locked room that
// walks into its trap unlured or has no spot to be lured from, too few locked rooms on the way to the
// stairs, the stairs in the start room, no locked room, no battery (a map without exactly one start is
// refused by the reader, as in the game); and the description's grid and rooms.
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
};

Level Read(const std::string& mapText, const std::string& hurdleText, std::uint32_t stairs)
{
    Level level;
    LevelFault fault;
    std::istringstream mapIn(mapText);
    EXPECT_TRUE(ParseRoomMap(mapIn, stairs, &level.map, &fault)) << fault.what;
    std::istringstream hurdleIn(hurdleText);
    EXPECT_TRUE(
        ParseHurdleList(hurdleIn, static_cast<std::uint32_t>(level.map.cells.size()), &level.hurdles, &fault))
        << fault.what;
    return level;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// A 1 by 4 corridor: start, a locked room, an ordinary room, the stairs. The locked room holds a
// walking enemy below the middle and whatever else a case adds; a battery waits in room 3.
const char* kCorridor = "1 4  4 10 0 0";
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
        EXPECT_EQ(LockedRoomsOnTheWay(level.map, level.hurdles, c.stairs), c.locked) << c.map << " / " << c.hurdles;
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
