// Reading level files without a display: the text parser (grid, start cell, triples, wall blocks, line
// numbers, number ranges, values past the end, exactly one start cell), the three paths per state, and
// LevelOne's readers on every refused fixture (one console line naming file, line and fault; nothing
// made, the grid left empty) and on missing files (a missing map is refused too, a missing hurdle list or
// walls file leaves the level without them).
#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/level/level_data.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

namespace
{
// The path is relative, so the tests that open fixtures find them only when run from the directory
// that holds tests/.
const std::string kFixtures = "tests/game/level/fixtures/";

// Runs the text through a string stream, so no file is needed. The map comes back even when the
// parser refuses the text, which lets a test check that a refusal leaves it empty. The stairs
// argument is a cell index from 0, so 0 fits a grid of any size and suits tests that are not about
// stairs.
RoomMap ParseMapText(const std::string& text, std::uint32_t stairs, bool* ok, LevelFault* fault)
{
    std::istringstream in(text);
    RoomMap map;
    *ok = ParseRoomMap(in, stairs, &map, fault);
    return map;
}

// Same pattern as ParseMapText. Here cells is the number of rooms in the level, which is the
// highest room number a hurdle may name, since hurdle lists count rooms from 1.
HurdleList ParseHurdleText(const std::string& text, std::uint32_t cells, bool* ok, LevelFault* fault)
{
    std::istringstream in(text);
    HurdleList list;
    *ok = ParseHurdleList(in, cells, &list, fault);
    return list;
}

// Counts newline characters, not pieces of text: a message without its closing newline counts as 0
// lines, so a count of 1 also shows that the message was ended properly.
int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}
} // namespace

TEST(RoomMapText, GridAndStartCell)
{
    // Two rows of three columns, read row by row whatever the line breaks. The 4 is the last of
    // six cells, index 5, so the start cell is at row 5 / 3 = 1 and column 5 % 3 = 2, both counted
    // from 0. A plus sign before a number is accepted.
    bool ok = false;
    LevelFault fault;
    // Line breaks anywhere.
    RoomMap map = ParseMapText("2\n3 1 0\n10 0 +0 4", 0, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    EXPECT_EQ(map.rows, 2u);
    EXPECT_EQ(map.cols, 3u);
    EXPECT_EQ(map.cells, (std::vector<std::int32_t>{1, 0, 10, 0, 0, 4}));
    EXPECT_TRUE(map.hasStart);
    EXPECT_EQ(map.startRow, 1u);
    EXPECT_EQ(map.startCol, 2u);
}

// As some editors save text: a byte-order mark first in the file, against the first number or alone.
TEST(RoomMapText, ALeadingByteOrderMarkIsSkipped)
{
    // The literal is split after \xBF because a hex escape takes in all the hex digits that follow
    // it: \xBF1 would be read as one escape, too large for a char. In the second text the mark has
    // a line to itself, and \n ends the escape.
    for (const char* text : {"\xEF\xBB\xBF" "1 5 0 0 0 0 4", "\xEF\xBB\xBF\n1 5 0 0 0 0 4"})
    {
        bool ok = false;
        LevelFault fault;
        const RoomMap map = ParseMapText(text, 3, &ok, &fault);
        ASSERT_TRUE(ok) << fault.what;
        EXPECT_EQ(map.cols, 5u);
        EXPECT_EQ(map.startCol, 4u);
    }
    bool ok = false;
    LevelFault fault;
    // After the mark come the six counts, one walker and no others, then its triple: room 1, x 2,
    // y 3. The level has one cell, so room 1 is the only one that can be named.
    const HurdleList list = ParseHurdleText("\xEF\xBB\xBF" "1 0 0 0 0 0 1 2 3", 1, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    EXPECT_EQ(list.counts[kHurdleWalker], 1u);

    std::string text, why;
    // The same through a file on disk: the text goes from ReadLevelFile to the parser as it was
    // returned.
    ASSERT_TRUE(ReadLevelFile(kFixtures + "map_bom.txt", &text, &why)) << why;
    const RoomMap map = ParseMapText(text, 3, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    EXPECT_EQ(map.cells, (std::vector<std::int32_t>{4, 0, 0, 0}));
}

// A 1 by 1 grid takes one value after its two sizes, and the 4 is that value. Both "garbage" and
// the lone minus sign would be refused as malformed numbers if the parser went on reading.
TEST(RoomMapText, ValuesAfterTheLastCellAreNeverRead)
{
    bool ok = false;
    LevelFault fault;
    const RoomMap map = ParseMapText("1 1 4 7 garbage -", 0, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    EXPECT_EQ(map.cells, (std::vector<std::int32_t>{4}));
}

TEST(RoomMapText, RefusalsNameTheLine)
{
    struct Case
    {
        std::string text;
        std::uint32_t stairs;
        std::uint32_t line;
        // Looked for anywhere in the message, so a case may give just the part that tells its
        // fault from the others.
        const char* fault;
    };
    // Rows of n cells, the start cell at the given column (from 0), or none for start < 0.
    const auto row = [](int n, int start) {
        // Builds a grid of one row: row(6, 0) is "1 6 4 0 0 0 0 0", with five columns right of the
        // start cell, one more than the minimap shows. A negative start matches no index, so the
        // row is all zeros.
        std::string cells = "1 " + std::to_string(n);
        for (int i = 0; i < n; ++i)
            cells += i == start ? " 4" : " 0";
        return cells;
    };
    // Pairs of cases mark the edges. 2147483648 does not fit a signed 32-bit value and is out of
    // range, while -2147483648 fits and is refused as an unknown code. Stairs cell 3 fits a grid
    // of 4 cells, cell 4 does not. In "1 3 4 4 x" the second start cell is reported and not the x
    // behind it, so the first fault in reading order wins. The text with a NUL gives its length,
    // 7, because a string built from the bare literal would stop at the NUL.
    const Case cases[] = {
        {"", 0, 1, "ends before the number of rows"},
        {"\n\n3", 0, 3, "ends before the number of columns"},
        {"-2 3", 0, 1, "cannot be negative"},
        {"2 3 4 0\n10 0 1 99999999999", 0, 2, "out of range"},
        {"1 2 4 0x1", 0, 1, "not a decimal number: \"0x1\""},
        {"1\n1\n\n4abc", 0, 4, "not a decimal number"},
        {"1 1 -", 0, 1, "not a decimal number"},
        {"1 2 4 2147483648", 0, 1, "out of range"},
        {"1 2 4 -2147483648", 0, 1, "has code -2147483648"},
        {"16 17", 0, 1, "the number of columns is 17; a grid has 1 to 16"},
        {"17 1", 0, 1, "the number of rows is 17; a grid has 1 to 16"},
        // The minimap around the start cell: 4 columns to its right, 6 rows below it.
        {row(6, 0), 0, 1, "the grid has 5 columns right of the start cell; the minimap shows at most 4 columns right of it"},
        // Without a start cell the grid has nothing to be measured from: the missing start is the fault.
        {row(6, -1), 0, 1, "the map has no start cell (code 4)"},
        {"8 1 4\n0\n0\n0\n0\n0\n0\n0", 0, 1, "the grid has 7 rows below the start cell; the minimap shows at most 6 rows below it"},
        // What cannot be shown as it stands is escaped: control bytes, NUL, a byte-order mark past the start.
        {"1 1 \x01\x1b[31m", 0, 1, "not a decimal number: \"\\x01\\x1b[31m\""},
        {std::string("1 1 4\0x", 7), 0, 1, "not a decimal number: \"4\\x00x\""},
        {"1 1 \xEF\xBB\xBF" "4", 0, 1, "not a decimal number: \"\\xef\\xbb\\xbf4\""},
        {"2 2 4 0 0", 3, 1, "ends after 3 of 4 cells"},
        {"2 2\n4 0\n0\n", 3, 3, "ends after 3 of 4 cells"},
        {"2 2 4 0 0 0", 4, 1, "a grid of 4 cells has no cell 4 for the stairs"},
        {"1 1 12345678901234567890123456789", 0, 1, "out of range"},
        // Exactly one start cell: none leaves the player where the last level left it, two put the
        // player in one room and the minimap's mark in another.
        {"1 2 +0 1", 0, 1, "the map has no start cell (code 4)"},
        {"2\n3 4 0\n10 0 1 4\n", 0, 3,
         "the cell at row 2, column 3 is a second start cell (code 4); the first is at row 1, column 1"},
        {"1 3 4 4 x", 0, 1, "the cell at row 1, column 2 is a second start cell"},
    };
    for (const Case& c : cases)
    {
        bool ok = true;
        LevelFault fault;
        const RoomMap map = ParseMapText(c.text, c.stairs, &ok, &fault);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(fault.line, c.line) << c.text;
        EXPECT_NE(fault.what.find(c.fault), std::string::npos) << c.text << " gave: " << fault.what;
        // Many of these texts are refused after their sizes, and some of their cells, were read.
        // None of that may show in the result, or a caller could take half a grid for a level.
        EXPECT_EQ(map.rows * map.cols, 0u) << c.text;
        EXPECT_TRUE(map.cells.empty()) << c.text;
    }
}

TEST(HurdleText, TriplesInKindOrderAndMissingValuesAsZero)
{
    bool ok = false;
    LevelFault fault;
    // One walker is announced, and its triple stops after the room and x, so y becomes 0. Only
    // offsets may be left out this way; a missing room is refused, as the Refusals test below
    // shows.
    HurdleList list = ParseHurdleText("1 0 0 0 0 0\n2 1", 6, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    ASSERT_EQ(list.hurdles.size(), 1u);
    EXPECT_EQ(list.hurdles[0].room, 2);
    EXPECT_EQ(list.hurdles[0].x, 1);
    EXPECT_EQ(list.hurdles[0].y, 0);

    // Counts cut off by the end of the file count as 0.
    list = ParseHurdleText("0 0\n", 6, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    EXPECT_EQ(list.counts[kHurdleSpikeTrap] + list.counts[kHurdleSwitch], 0u);
    EXPECT_TRUE(list.hurdles.empty());

    // Offsets and rooms at their limits; the sign is read on signed values.
    list = ParseHurdleText("0 0 0 0 1 0 +6 -4 4", 6, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    ASSERT_EQ(list.hurdles.size(), 1u);
    EXPECT_EQ(list.hurdles[0].room, 6);
    EXPECT_EQ(list.hurdles[0].x, -4);
    EXPECT_EQ(list.hurdles[0].y, 4);

    // With no hurdles there is no room to check, so a list without any passes even for a level of
    // 0 cells. The same 0 cells with one hurdle is a refusal.
    list = ParseHurdleText("", 0, &ok, &fault);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(list.hurdles.empty());
}

TEST(HurdleText, KindOfEachHurdle)
{
    // A hurdle's kind follows from its index alone, because the list holds the kinds one after
    // another. The running totals here are 2, 2, 3, 3, 3, 6: indices 0 and 1 are walkers, 2 is the
    // spike trap, 3 to 5 are switches, and kinds with a count of 0 are passed over. Index 6 lies
    // past the last hurdle and gives kHurdleKindCount, which is no kind.
    const std::uint32_t counts[kHurdleKindCount] = {2, 0, 1, 0, 0, 3};
    const int expected[] = {kHurdleWalker, kHurdleWalker, kHurdleSpikeTrap, kHurdleSwitch,
                            kHurdleSwitch, kHurdleSwitch, kHurdleKindCount};
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(HurdleKindAt(counts, i), expected[i]) << i;
}

// Nothing is put between the copies, so the text must bring its own separator, such as the newline
// that also sets the line numbers the refusal cases expect.
std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

TEST(HurdleText, EnemiesUpToTheRoomCapAndOtherHurdlesBeyondIt)
{
    bool ok = false;
    LevelFault fault;
    // Two limits are met exactly. 32 walkers and 32 spitting enemies make 64 enemies in room 2,
    // the most a room holds, and 64 spike traps in the same room bring the level to its 128
    // hurdles. The triple for room 1 is a 129th that no count announces, so it is left unread.
    const HurdleList list =
        ParseHurdleText("32 32 64 0 0 0\n" + Repeat("2 0 0\n", 128) + Repeat("1 0 0\n", 1), 6, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    EXPECT_EQ(list.hurdles.size(), 128u);
}

TEST(HurdleText, Refusals)
{
    struct Case
    {
        std::string text;
        std::uint32_t cells;
        std::uint32_t line;
        const char* fault;
    };
    const Case cases[] = {
        {"0 0 129", 6, 1, "add up to 129; a level has at most 128"},
        {"4294967295 4294967295 0 0 0 0", 6, 1, "add up to 8589934590"},
        {"1 0 0 0 0 0\n\n7 0 0", 6, 3, "hurdle 1 (walking enemy) names room 7; rooms are 1 to 6"},
        {"0 0 0 0 0 1 0 0 0", 6, 1, "hurdle 1 (light switch) names room 0"},
        {"0 0 0 0 2 0\n1 0 0\n", 6, 2, "hurdle 2 (battery) names no room (the file ends first)"},
        {"1 0 0 0 0 0 1 0 0", 0, 1, "the level has no rooms"},
        {"0 0 1 0 0 0\n3 2 -1.5", 6, 2, "the y offset of hurdle 1 (spike trap) is not a decimal number"},
        {"0 -1", 6, 1, "the spitting enemy count cannot be negative"},
        // Enemies of both kinds count towards one room's cap; other hurdles do not.
        {"50 15 0 0 1 0\n" + Repeat("2 0 0\n", 65) + "2 0 0", 6, 66,
         "hurdle 65 (spitting enemy) is one enemy too many for room 2; a room holds at most 64 enemies"},
    };
    for (const Case& c : cases)
    {
        bool ok = true;
        LevelFault fault;
        const HurdleList list = ParseHurdleText(c.text, c.cells, &ok, &fault);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(fault.line, c.line) << c.text;
        EXPECT_NE(fault.what.find(c.fault), std::string::npos) << c.text << " gave: " << fault.what;
        // In the case with two batteries the first triple is complete and valid, yet it is dropped
        // too: a refused list gives back no hurdles at all.
        EXPECT_TRUE(list.hurdles.empty()) << c.text;
    }
}

// The wall counterpart of ParseHurdleText: cells is again the number of rooms, and a refused list
// is returned so that a test can see it is empty.
WallList ParseWallText(const std::string& text, std::uint32_t cells, bool* ok, LevelFault* fault)
{
    std::istringstream in(text);
    WallList list;
    *ok = ParseWallList(in, cells, &list, fault);
    return list;
}

TEST(WallText, BlocksAsReadAndAnEmptyFileHasNone)
{
    bool ok = false;
    LevelFault fault;
    // Offsets at their limits either way; values after the last block are never read.
    WallList list = ParseWallText("3\n1 18 -13\n6 -18 +13\n2 0 0 junk", 6, &ok, &fault);
    ASSERT_TRUE(ok) << fault.what;
    ASSERT_EQ(list.blocks.size(), 3u);
    EXPECT_EQ(list.blocks[0].room, 1);
    EXPECT_EQ(list.blocks[0].x, 18);
    EXPECT_EQ(list.blocks[0].y, -13);
    EXPECT_EQ(list.blocks[1].room, 6);
    EXPECT_EQ(list.blocks[1].x, -18);
    EXPECT_EQ(list.blocks[1].y, 13);

    // No count at all is read as a count of 0, so empty and blank texts are accepted. In the last
    // text the count is 0 and the two sevens after it are not read; its literal is split because 0
    // is a hex digit and would join the \xBF escape.
    for (const char* empty : {"", " \n\n", "0", "\xEF\xBB\xBF" "0 7 7"})
    {
        list = ParseWallText(empty, 6, &ok, &fault);
        EXPECT_TRUE(ok) << empty << ": " << fault.what;
        EXPECT_TRUE(list.blocks.empty()) << empty;
    }
    // The count is at its limit, with all the blocks in room 3: walls have no limit per room as
    // enemies do.
    list = ParseWallText("256\n" + Repeat("3 0 0\n", 256), 6, &ok, &fault);
    EXPECT_TRUE(ok) << fault.what;
    EXPECT_EQ(list.blocks.size(), 256u);
}

TEST(WallText, Refusals)
{
    struct Case
    {
        std::string text;
        std::uint32_t cells;
        std::uint32_t line;
        const char* fault;
    };
    // The count is judged before any block is read: "257" is refused for its size and not for the
    // blocks it lacks. A block is judged against its room once both offsets are known, so the
    // message can name the pair, as in (19, 0). The offset -2147483648 fits 32 bits and is refused
    // as outside the room, while 2147483648 does not fit and is out of range.
    const Case cases[] = {
        {"257", 6, 1, "the wall count is 257; a level has at most 256"},
        {"4294967296", 6, 1, "the wall count is out of range"},
        {"-1", 6, 1, "the wall count cannot be negative: \"-1\""},
        {"# walls", 6, 1, "the wall count is not a decimal number: \"#\""},
        // Unlike the hurdle list's, a block cut short is no block at its room's centre.
        {"2\n1 3 0\n", 6, 2, "the file ends before the room of wall 2"},
        {"1\n1 3", 6, 2, "the file ends before the y offset of wall 1"},
        {"1\n\n7 0 0", 6, 3, "wall 1 names room 7; rooms are 1 to 6"},
        {"1 0 0 0", 6, 1, "wall 1 names room 0"},
        {"1 1 0 0", 0, 1, "the level has no rooms"},
        {"1 1 0.5 0", 6, 1, "the x offset of wall 1 is not a decimal number: \"0.5\""},
        {"2 1 0 0\n2 19 0", 6, 2, "wall 2 at (19, 0) leaves its room; offsets are -18 to 18 across and -13 to 13 up"},
        {"1 1 0 -14", 6, 1, "wall 1 at (0, -14) leaves its room"},
        {"1 1 -2147483648 0", 6, 1, "wall 1 at (-2147483648, 0) leaves its room"},
        {"1 1 0 2147483648", 6, 1, "the y offset of wall 1 is out of range"},
    };
    for (const Case& c : cases)
    {
        bool ok = true;
        LevelFault fault;
        const WallList list = ParseWallText(c.text, c.cells, &ok, &fault);
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(fault.line, c.line) << c.text;
        EXPECT_NE(fault.what.find(c.fault), std::string::npos) << c.text << " gave: " << fault.what;
        EXPECT_TRUE(list.blocks.empty()) << c.text;
    }
}

TEST(LevelPaths, ChosenByTheStateBeingEntered)
{
    LevelOne level;
    level.m_levelPath = "keep";
    level.m_hurdlesPath = "keep too";
    level.m_wallsPath = "keep as well";
    // None of these states is a level, so BuildLevelPaths must leave all three paths as they were;
    // the marker strings set above would show a change.
    for (int state : {0, 1, 5, -3})
    {
        gCurrentState = state;
        level.BuildLevelPaths();
        EXPECT_EQ(level.m_levelPath, "keep") << state;
        EXPECT_EQ(level.m_hurdlesPath, "keep too") << state;
        EXPECT_EQ(level.m_wallsPath, "keep as well") << state;
    }
    const char* maps[] = {"Data\\Levels\\Level_1.txt", "Data\\Levels\\Level_2.txt",
                          "Data\\Levels\\Level_3.txt"};
    const char* hurdles[] = {"Data\\Levels\\Level_1_Hurdles.txt", "Data\\Levels\\Level_2_Hurdles.txt",
                             "Data\\Levels\\Level_3_Hurdles.txt"};
    for (int n = 0; n < 3; ++n)
    {
        // Relies on Level1, Level2 and Level3 having consecutive values. The paths hold
        // backslashes and are compared as plain strings, so a change of separator would fail here.
        gCurrentState = Level1 + n;
        level.BuildLevelPaths();
        EXPECT_EQ(level.m_levelPath, maps[n]);
        EXPECT_EQ(level.m_hurdlesPath, hurdles[n]);
        EXPECT_EQ(level.m_wallsPath, "Data\\Levels\\Level_" + std::to_string(n + 1) + "_Walls.txt");
    }
    // Stairs cells count from 0 in reading order, so a map for Level1 needs at least 4 cells and
    // one for Level2 at least 17. A state that is no level gives 0.
    EXPECT_EQ(StairsCell(Level1), 3u);
    EXPECT_EQ(StairsCell(Level2), 16u);
    EXPECT_EQ(StairsCell(Level3), 8u);
    EXPECT_EQ(StairsCell(Menu), 0u);
}

// LevelOne's readers on files, with the 128 template slots empty: a refusal must make nothing, so no
// template is ever touched.
class LevelReaders : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The state is a global that other tests change, so it is set before each test.
        // ReadRoomMap depends on it: in Level1 the stairs are in cell 3, which is what makes the
        // fixture with 3 cells a refusal.
        gCurrentState = Level1;
        // The tests take a size still at 128 as the sign that a reader added no object.
        m_level.m_objects.assign(128, nullptr);
    }
    // GoogleTest makes a new fixture object for each test, so this level starts afresh there.
    // Within a test it passes from one case to the next with whatever the last one left in it,
    // including a standing fault.
    LevelOne m_level;
};

TEST_F(LevelReaders, EveryRefusedMapGivesOneLineAndNoGrid)
{
    struct Case
    {
        const char* file;
        std::uint32_t line;
        const char* fault;
    };
    // The malformed cell "1O" ends in a letter O, not a zero. The control bytes must be printed in
    // escaped form: sent raw to a terminal, that sequence would change its window title.
    const Case cases[] = {
        {"refused_map_rows_zero.txt", 1, "the number of rows is 0"},
        {"refused_map_cols_zero.txt", 2, "the number of columns is 0"},
        {"refused_map_ends_early.txt", 3, "the file ends after 5 of 6 cells"},
        {"refused_map_malformed.txt", 2, "the cell at row 1, column 3 is not a decimal number: \"1O\""},
        {"refused_map_code.txt", 3, "the cell at row 2, column 1 has code 7"},
        {"refused_map_too_tall.txt", 1, "the number of rows is 65; a grid has 1 to 16"},
        {"refused_map_minimap_reach.txt", 2, "the grid has 5 columns right of the start cell"},
        {"refused_map_control_bytes.txt", 1, "the cell at row 1, column 1 is not a decimal number: \"\\x1b]0;\\x07\""},
        {"refused_map_too_wide.txt", 1, "the number of columns is 65"},
        {"refused_map_no_stairs_cell.txt", 1, "a grid of 3 cells has no cell 3 for the stairs"},
        {"refused_map_no_start.txt", 3, "the map has no start cell (code 4)"},
        {"refused_map_two_starts.txt", 3, "the cell at row 2, column 2 is a second start cell (code 4)"},
    };
    // Unlike the hurdle and wall tests, this loop does not clear m_levelFault between cases.
    // ReadRoomMap must therefore replace the fault of the map before, or the second case would not
    // give its own line.
    for (const Case& c : cases)
    {
        m_level.m_levelPath = kFixtures + c.file;
        m_level.m_hurdlesPath = kFixtures + "hurdles_spike.txt";
        testing::internal::CaptureStdout();
        const bool entered = m_level.ReadRoomMap();
        // Runs inside the same capture, after the refusal. It must return 0 and print nothing,
        // because the single line counted below is the one from ReadRoomMap.
        const std::uint32_t values = m_level.ReadHurdles();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_FALSE(entered) << c.file;
        EXPECT_TRUE(m_level.LevelRefused()) << c.file;
        EXPECT_EQ(values, 0u) << c.file;
        EXPECT_EQ(CountLines(out), 1) << out;
        const std::string where = m_level.m_levelPath + ", line " + std::to_string(c.line) + ": ";
        EXPECT_NE(out.find(where + c.fault), std::string::npos) << out;
        EXPECT_EQ(m_level.m_rows, 0u) << c.file;
        EXPECT_EQ(m_level.m_cols, 0u) << c.file;
        EXPECT_TRUE(m_level.m_map.empty() && m_level.m_roomCentres.empty() && m_level.m_lockable.empty());
        EXPECT_TRUE(m_level.m_hurdles.empty()) << c.file;
        EXPECT_EQ(m_level.m_objects.size(), 128u) << c.file;
    }
}

TEST_F(LevelReaders, EveryRefusedHurdleListGivesOneLineAndNoHurdles)
{
    struct Case
    {
        const char* file;
        std::uint32_t line;
        const char* fault;
    };
    const Case cases[] = {
        {"refused_hurdles_too_many.txt", 1, "the hurdle counts add up to 129; a level has at most 128"},
        {"refused_hurdles_crowded_room.txt", 66, "hurdle 65 (walking enemy) is one enemy too many for room 3"},
        {"refused_hurdles_room_zero.txt", 2, "hurdle 1 (walking enemy) names room 0; rooms are 1 to 6"},
        {"refused_hurdles_room_beyond.txt", 2, "hurdle 1 (spike trap) names room 7; rooms are 1 to 6"},
        {"refused_hurdles_room_missing.txt", 2, "hurdle 2 (walking enemy) names no room"},
        {"refused_hurdles_malformed.txt", 2, "the x offset of hurdle 1 (spike trap) is not a decimal number"},
        {"refused_hurdles_negative_count.txt", 1, "the spike trap count cannot be negative: \"-1\""},
    };
    for (const Case& c : cases)
    {
        // A 2 by 3 grid as ReadRoomMap leaves it, without its rooms.
        m_level.m_levelFault.clear();
        // ReadHurdles takes the number of rooms from rows times columns, here 6, hence "rooms are
        // 1 to 6" in the messages. The fault had to be cleared first, since with a refusal
        // standing the reader returns before it opens the list.
        m_level.m_rows = 2;
        m_level.m_cols = 3;
        m_level.m_hurdlesPath = kFixtures + c.file;
        testing::internal::CaptureStdout();
        const std::uint32_t values = m_level.ReadHurdles();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(values, 0u) << c.file;
        EXPECT_TRUE(m_level.LevelRefused()) << c.file;
        EXPECT_EQ(CountLines(out), 1) << out;
        const std::string where = m_level.m_hurdlesPath + ", line " + std::to_string(c.line) + ": ";
        EXPECT_NE(out.find(where + c.fault), std::string::npos) << out;
        EXPECT_TRUE(m_level.m_hurdles.empty()) << c.file;
        EXPECT_EQ(m_level.m_objects.size(), 128u) << c.file;
    }
}

TEST_F(LevelReaders, EveryRefusedWallsFileGivesOneLineAndNoWalls)
{
    struct Case
    {
        const char* file;
        std::uint32_t line;
        const char* fault;
    };
    const Case cases[] = {
        {"refused_walls_room_beyond.txt", 3, "wall 2 names room 7; rooms are 1 to 6"},
        {"refused_walls_ends_early.txt", 4, "the file ends before the y offset of wall 3"},
        {"refused_walls_outside_room.txt", 2, "wall 1 at (19, 0) leaves its room"},
        {"refused_walls_comment.txt", 1, "the wall count is not a decimal number: \"#\""},
    };
    for (const Case& c : cases)
    {
        // Needed for each case: ReadWalls does nothing while a fault stands, so the second file
        // would give no line at all.
        m_level.m_levelFault.clear();
        m_level.m_rows = 2;
        m_level.m_cols = 3;
        m_level.m_wallsPath = kFixtures + c.file;
        testing::internal::CaptureStdout();
        m_level.ReadWalls();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_TRUE(m_level.LevelRefused()) << c.file;
        EXPECT_EQ(CountLines(out), 1) << out;
        const std::string where = m_level.m_wallsPath + ", line " + std::to_string(c.line) + ": ";
        EXPECT_NE(out.find("Level refused: " + where + c.fault), std::string::npos) << out;
        EXPECT_TRUE(m_level.m_walls.empty()) << c.file;
        EXPECT_EQ(m_level.m_objects.size(), 128u) << c.file;
    }

    // A missing walls file refuses nothing: one line, and the level has no walls.
    m_level.m_levelFault.clear();
    m_level.m_wallsPath = kFixtures + "no_such_walls.txt";
    testing::internal::CaptureStdout();
    m_level.ReadWalls();
    const std::string out = testing::internal::GetCapturedStdout();
    // Compared whole, with the newline, so nothing else may be printed.
    EXPECT_EQ(out, "Level \"" + m_level.m_wallsPath + "\" not found: the level has no walls\n");
    EXPECT_FALSE(m_level.LevelRefused());
    EXPECT_TRUE(m_level.m_walls.empty());
    EXPECT_EQ(m_level.m_objects.size(), 128u);

    // After a refused map or hurdle list nothing is read.
    m_level.m_levelFault = "Level refused: before";
    m_level.m_wallsPath = kFixtures + "walls_2x3.txt";
    // The grid is still 2 by 3 from the last case, so what stops the reader is the standing fault
    // and not a lack of rooms.
    m_level.ReadWalls();
    EXPECT_TRUE(m_level.m_walls.empty());
    EXPECT_EQ(m_level.m_objects.size(), 128u);
}

TEST_F(LevelReaders, MissingMapIsRefusedAndMissingHurdleListLeavesNoHurdles)
{
    // Leftovers of an earlier level must not survive a map that is not there.
    m_level.m_rows = 3;
    m_level.m_cols = 3;
    // Nine entries for the 3 by 3 grid, so the leftovers agree with each other as those of a
    // played level would.
    m_level.m_roomCentres.assign(9, QXVec2{1.0f, 1.0f});
    m_level.m_lockable.assign(9, 1);
    m_level.m_levelPath = kFixtures + "no_such_map.txt";
    m_level.m_hurdlesPath = kFixtures + "hurdles_spike.txt";

    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_level.ReadRoomMap());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_level.LevelRefused());
    EXPECT_EQ(CountLines(out), 1) << out;
    // A file that cannot be opened has no line to name, so this message quotes the path and gives
    // no line number.
    EXPECT_NE(out.find("Level refused: \"" + m_level.m_levelPath + "\" cannot be opened"), std::string::npos)
        << out;
    EXPECT_EQ(m_level.m_rows * m_level.m_cols, 0u);
    EXPECT_TRUE(m_level.m_roomCentres.empty() && m_level.m_lockable.empty() && m_level.m_map.empty());
    EXPECT_EQ(m_level.ReadHurdles(), 0u) << "nothing is read after a refused map";
    EXPECT_EQ(m_level.m_objects.size(), 128u);

    // A missing hurdle list is no refusal: the level has no hurdles.
    m_level.m_levelFault.clear();
    // The refused map left the grid at 0 by 0, so the rooms are put back before the hurdle list is
    // tried.
    m_level.m_rows = 1;
    m_level.m_cols = 4;
    m_level.m_hurdlesPath = kFixtures + "no_such_hurdles.txt";
    testing::internal::CaptureStdout();
    // ReadHurdles returns 0 both for a refusal and for a level without hurdles. The return value
    // cannot tell them apart; LevelRefused can.
    EXPECT_EQ(m_level.ReadHurdles(), 0u);
    out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(m_level.LevelRefused());
    EXPECT_EQ(CountLines(out), 1) << out;
    EXPECT_NE(out.find("no_such_hurdles.txt\" not found: the level has no hurdles"), std::string::npos)
        << out;
    EXPECT_EQ(m_level.m_objects.size(), 128u);
}

// A directory or a named pipe in place of a level file refuses the level at once (a pipe without a
// writer would block the open for ever), in one line that says what stood there.
TEST_F(LevelReaders, WhatIsNotARegularFileRefusesTheLevelSayingWhatItIs)
{
    const std::string dir = testing::TempDir() + "level_in_a_folder";
    const std::string pipe = testing::TempDir() + "level_in_a_pipe";
    // Clears what a run that stopped halfway may have left, since mkdir and mkfifo fail when the
    // name exists. The results are ignored because normally there is nothing to remove.
    rmdir(dir.c_str());
    std::remove(pipe.c_str());
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    for (const auto& [path, kind] : {std::pair{dir, "a directory"}, std::pair{pipe, "a named pipe"}})
    {
        m_level.m_levelFault.clear();
        m_level.m_levelPath = path;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(m_level.ReadRoomMap());
        std::string out = testing::internal::GetCapturedStdout();
        // The whole output is compared. It names no line, as the refusal concerns the path itself
        // and not anything read from it.
        EXPECT_EQ(out, "Level refused: " + path + ": " + kind + "\n");

        m_level.m_levelFault.clear();
        // ReadRoomMap has just refused and emptied the grid, so ReadHurdles needs rooms again for
        // the refusal to come from the path alone.
        m_level.m_rows = 2;
        m_level.m_cols = 3;
        m_level.m_hurdlesPath = path;
        testing::internal::CaptureStdout();
        EXPECT_EQ(m_level.ReadHurdles(), 0u);
        out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(m_level.LevelRefused());
        EXPECT_EQ(out, "Level refused: " + path + ": " + kind + "\n");
        EXPECT_EQ(m_level.m_objects.size(), 128u);

        // Cleared before each of the three readers. Otherwise ReadWalls would return early on the
        // hurdle list's fault, and the captured output would be empty.
        m_level.m_levelFault.clear();
        m_level.m_wallsPath = path;
        testing::internal::CaptureStdout();
        m_level.ReadWalls();
        out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(m_level.LevelRefused());
        EXPECT_EQ(out, "Level refused: " + path + ": " + kind + "\n");
        EXPECT_EQ(m_level.m_objects.size(), 128u);
    }
    // Not reached if one of the ASSERT checks above fails, as those leave the test at once; the
    // removal at the start covers that case.
    rmdir(dir.c_str());
    std::remove(pipe.c_str());
}

TEST_F(LevelReaders, FreeLevelDataEmptiesTheGrid)
{
    m_level.m_rows = 2;
    m_level.m_cols = 2;
    m_level.m_map.assign(2, std::vector<std::int32_t>(2, 0));
    m_level.m_roomCentres.assign(4, QXVec2{0.0f, 0.0f});
    m_level.m_lockable.assign(4, 0);
    m_level.m_hurdles.assign(2, HurdleTriple{});
    m_level.m_walls.assign(3, HurdleTriple{});
    // Two hurdles of three values each: room, x and y.
    m_level.m_hurdleValueCount = 6;
    m_level.FreeLevelData();
    EXPECT_EQ(m_level.m_rows + m_level.m_cols + m_level.m_hurdleValueCount, 0u);
    EXPECT_TRUE(m_level.m_map.empty() && m_level.m_roomCentres.empty() && m_level.m_lockable.empty() &&
                m_level.m_hurdles.empty() && m_level.m_walls.empty());
}
