/*
 * Turns the text of level files into checked room maps, hurdle lists and wall lists, and derives
 * file paths, cell centres, neighbours and doors from plain numbers. In a parse, TokenReader
 * splits the stream and tracks lines, NumberReader converts one token at a time, and the parser
 * checks each value before using it. The first fault ends the parse through Refuse. Each parser
 * resets the caller's output, fills a local copy and moves it out only when everything has passed,
 * so a refused file leaves a default result. Rooms in the lists count from 1, cells in the grid
 * functions from 0.
 */
#include "game/level/level_data.h"

#include "engine/system/file_open.h"
#include "engine/system/printable.h"

#include <cctype>
#include <climits>

namespace
{
// Longest token kept for a fault message; the rest of a longer token is read and dropped.
const std::size_t kTokenKeep = 24;

// Whitespace-separated tokens of a stream, with the line each one starts on.
class TokenReader
{
  public:
    explicit TokenReader(std::istream& in) : m_in(in) {}

    // Next token into *token; false at the end of the stream.
    bool Next(std::string* token)
    {
        // Cleared before the end-of-stream test, so a false return leaves an empty token behind.
        token->clear();
        int c = m_in.get();
        while (c != EOF && std::isspace(static_cast<unsigned char>(c)))
        {
            // Counting line breaks here is enough: one that ends a token is put back below and
            // gets skipped, and counted, by the next read.
            if (c == '\n')
                ++m_line;
            c = m_in.get();
        }
        if (c == EOF)
            return false;
        // Taken once the leading whitespace is gone, so that a fault names the token's own line
        // and not that of the token before it.
        m_tokenLine = m_line;
        while (c != EOF && !std::isspace(static_cast<unsigned char>(c)))
        {
            // A size of kTokenKeep therefore stands for that many characters or more; SplitDecimal
            // and Quoted rely on this to recognise a cut token.
            if (token->size() < kTokenKeep)
                token->push_back(static_cast<char>(c));
            // A byte-order mark that some editors write first is no part of the first token.
            if (m_atStart && token->size() == 3 && QXSysStartsWithByteOrderMark(*token))
                token->clear();
            c = m_in.get();
        }
        // Cleared before the possible second call to Next below. Without the mark test that call
        // cannot end with an empty token, so the recursion goes at most one level deep.
        m_atStart = false;
        // The separator that ended the token belongs to the next read.
        if (c != EOF)
            m_in.unget();
        // A mark followed by a separator stood alone: the first token is the next one.
        return token->empty() ? Next(token) : true;
    }

    // Line of the last token read; at the end of the file, the line its last token stood on.
    std::uint32_t TokenLine() const { return m_tokenLine; }

  private:
    std::istream& m_in;
    std::uint32_t m_line = 1;
    std::uint32_t m_tokenLine = 1;
    bool m_atStart = true;
};

// The end of the stream is kept apart from a bad token because the parsers treat it differently: a
// hurdle list may stop early and a wall list may be empty, while a room map is refused.
enum class NumberResult
{
    kOk,
    kEnd,        // the stream ended first
    kMalformed,  // not a decimal number
    kNegative,   // a minus sign where the value is unsigned
    kOutOfRange, // a decimal number too large for the value's type
};

// Splits an optionally signed decimal token into its sign and magnitude (saturated just above the
// 32-bit range); false when it is not a decimal number.
bool SplitDecimal(const std::string& token, bool* negative, long long* magnitude)
{
    std::size_t i = 0;
    *negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        *negative = token[i++] == '-';
    // Catches a lone sign as well as an empty token.
    if (i == token.size())
        return false;
    // The cap is 4294967296, one more than the largest unsigned value and so beyond both target
    // types.
    const long long cap = static_cast<long long>(UINT32_MAX) + 1;
    long long v = 0;
    for (; i < token.size(); ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(token[i])))
            return false;
        // Multiplying only while v is below the cap keeps the product far inside long long. For
        // 5000000000 the last step takes 500000000 to 5000000000, already out of range; a further
        // digit would set v to the cap. Later characters are still checked, so a long token with a
        // letter among its kept characters counts as malformed, not as too large.
        v = v < cap ? v * 10 + (token[i] - '0') : cap;
    }
    // A token cut short at kTokenKeep characters was longer than any number the files hold.
    *magnitude = token.size() >= kTokenKeep ? cap : v;
    return true;
}

std::string Quoted(const std::string& token)
{
    return "\"" + QXSysPrintable(token) + (token.size() >= kTokenKeep ? "...\"" : "\"");
}

// Numbers of a level file, read one token at a time, so that a bad token is named with its line and
// nothing after it is read.
class NumberReader
{
  public:
    explicit NumberReader(std::istream& in) : m_tokens(in) {}

    // Writes *value only on kOk, so after a failed read the caller's variable still holds what it
    // held before; ParseHurdleList depends on this when a file ends early.
    NumberResult Unsigned(std::uint32_t* value)
    {
        long long v = 0;
        const NumberResult r = Read(false, UINT32_MAX, &v);
        if (r == NumberResult::kOk)
            *value = static_cast<std::uint32_t>(v);
        return r;
    }

    NumberResult Signed(std::int32_t* value)
    {
        long long v = 0;
        // Read accepts a magnitude one higher when the sign is minus, so -2147483648 passes and
        // 2147483648 does not.
        const NumberResult r = Read(true, INT32_MAX, &v);
        if (r == NumberResult::kOk)
            *value = static_cast<std::int32_t>(v);
        return r;
    }

    // Line of the last token read (the last line with a value once the file has ended).
    std::uint32_t Line() const { return m_tokens.TokenLine(); }

    // The fault for a failed read of the named value.
    LevelFault Fault(NumberResult r, const std::string& value) const
    {
        // Quotes m_token, the token of the latest read, so it has to be called before anything
        // else is read. At the end of the file that token is empty, which is why the first case
        // leaves it out.
        LevelFault fault;
        fault.line = Line();
        switch (r)
        {
        case NumberResult::kEnd:
            fault.what = "the file ends before " + value;
            break;
        case NumberResult::kNegative:
            fault.what = value + " cannot be negative: " + Quoted(m_token);
            break;
        case NumberResult::kOutOfRange:
            fault.what = value + " is out of range: " + Quoted(m_token);
            break;
        default:
            fault.what = value + " is not a decimal number: " + Quoted(m_token);
            break;
        }
        return fault;
    }

  private:
    NumberResult Read(bool allowNegative, long long max, long long* value)
    {
        if (!m_tokens.Next(&m_token))
            return NumberResult::kEnd;
        bool negative = false;
        long long magnitude = 0;
        if (!SplitDecimal(m_token, &negative, &magnitude))
            return NumberResult::kMalformed;
        // Tested before the range, so an oversized negative number is reported as negative where
        // the value is unsigned. A "-0" passes as zero.
        if (negative && !allowNegative && magnitude != 0)
            return NumberResult::kNegative;
        // The signed range reaches one further below zero than above it.
        if (magnitude > max + (negative ? 1 : 0))
            return NumberResult::kOutOfRange;
        *value = negative ? -magnitude : magnitude;
        return NumberResult::kOk;
    }

    TokenReader m_tokens;
    std::string m_token;
};

// Returns false in every case, so that a parser can record the fault and leave in one return
// statement. The fault pointer may be null when the caller only wants the verdict.
bool Refuse(LevelFault* fault, const LevelFault& what)
{
    if (fault)
        *fault = what;
    return false;
}

bool Refuse(LevelFault* fault, std::uint32_t line, const std::string& what)
{
    LevelFault f;
    f.line = line;
    f.what = what;
    return Refuse(fault, f);
}

bool ValidCode(std::int32_t code)
{
    return code == kCellOrdinary || code == kCellSafe || code == kCellStart || code == kCellLocked;
}

// Builds a count with its unit: 1 gives "1 column", 0 and 3 give "0 columns" and "3 columns".
std::string Cells(std::uint32_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Whether the grid's minimap, laid out around the start cell, stays within the minimap's reach to the
// right and below (the size cap keeps it within the other two); the refusal names the side and the
// reach (line: the start cell's, or the size's when there is none).
bool MinimapFits(const RoomMap& map, std::uint32_t line, LevelFault* fault)
{
    // The subtractions need a start cell that lies inside the grid, as unsigned values would wrap
    // otherwise; ParseRoomMap calls this only after finding one. With 5 columns and the start in
    // column index 1, 5 - 1 - 1 = 3 columns lie to its right.
    const struct
    {
        std::uint32_t cells;
        std::uint32_t reach;
        const char* unit;
        const char* side;
    } sides[] = {
        {map.cols - 1 - map.startCol, kMinimapColumnsRight, "column", "right of"},
        {map.rows - 1 - map.startRow, kMinimapRowsDown, "row", "below"},
    };
    for (const auto& s : sides)
    {
        // A grid that breaks both limits is refused for its columns, which come first in the
        // table.
        if (s.cells > s.reach)
            return Refuse(fault, line,
                          "the grid has " + Cells(s.cells, s.unit) + " " + s.side +
                              " the start cell; the minimap shows at most " + Cells(s.reach, s.unit) + " " +
                              s.side + " it");
    }
    return true;
}
} // namespace

const char* HurdleKindName(int kind)
{
    // Indexed by hurdle kind, so the names have to stay in the order of the kind constants, which
    // is also the order of the counts in the file.
    static const char* const kNames[kHurdleKindCount] = {
        "walking enemy", "spitting enemy", "spike trap", "projectile trap", "battery", "light switch",
    };
    return kind >= 0 && kind < kHurdleKindCount ? kNames[kind] : "hurdle";
}

// Finds the kind by taking each kind's count off the index until the rest falls within one. With
// counts 2, 0, 3, index 3 leaves 1 after the first kind, still 1 after the empty second, and 1 is
// below 3, so the kind is 2. An index past the last hurdle gives kHurdleKindCount, which
// HurdleKindName turns into the general word.
int HurdleKindAt(const std::uint32_t (&counts)[kHurdleKindCount], std::uint32_t index)
{
    for (int kind = 0; kind < kHurdleKindCount; ++kind)
    {
        if (index < counts[kind])
            return kind;
        index -= counts[kind];
    }
    return kHurdleKindCount;
}

// Expects the row count, the column count and then one code per cell, row by row. Whatever follows
// the last cell is not read.
bool ParseRoomMap(std::istream& in, std::uint32_t stairsCell, RoomMap* map, LevelFault* fault)
{
    *map = RoomMap();
    NumberReader reader(in);
    RoomMap read;

    NumberResult r = reader.Unsigned(&read.rows);
    if (r != NumberResult::kOk)
        return Refuse(fault, reader.Fault(r, "the number of rows"));
    if (read.rows == 0 || read.rows > kMaxGridSide)
        return Refuse(fault, reader.Line(),
                      "the number of rows is " + std::to_string(read.rows) + "; a grid has 1 to " +
                          std::to_string(kMaxGridSide));
    r = reader.Unsigned(&read.cols);
    if (r != NumberResult::kOk)
        return Refuse(fault, reader.Fault(r, "the number of columns"));
    if (read.cols == 0 || read.cols > kMaxGridSide)
        return Refuse(fault, reader.Line(),
                      "the number of columns is " + std::to_string(read.cols) + "; a grid has 1 to " +
                          std::to_string(kMaxGridSide));
    // Both sides have passed the kMaxGridSide test by now, so the file cannot ask for more cells
    // than that limit squared.
    const std::uint32_t cellCount = read.rows * read.cols;
    // stairsCell counts from 0, so a stairs cell of 16 needs at least 17 cells and a 4 by 4 grid
    // is refused.
    if (cellCount <= stairsCell)
        return Refuse(fault, reader.Line(),
                      "a grid of " + std::to_string(cellCount) + " cells has no cell " +
                          std::to_string(stairsCell) + " for the stairs");

    read.cells.resize(cellCount);
    std::uint32_t startLine = reader.Line();
    for (std::uint32_t k = 0; k < cellCount; ++k)
    {
        // Messages count rows and columns from 1: with 5 columns, k = 7 is row 2, column 3.
        const std::string where =
            "row " + std::to_string(k / read.cols + 1) + ", column " + std::to_string(k % read.cols + 1);
        r = reader.Signed(&read.cells[k]);
        // Handled apart from the other failures so that the message can say how many cells were
        // read.
        if (r == NumberResult::kEnd)
            return Refuse(fault, reader.Line(),
                          "the file ends after " + std::to_string(k) + " of " + std::to_string(cellCount) +
                              " cells");
        if (r != NumberResult::kOk)
            return Refuse(fault, reader.Fault(r, "the cell at " + where));
        if (!ValidCode(read.cells[k]))
            return Refuse(fault, reader.Line(),
                          "the cell at " + where + " has code " + std::to_string(read.cells[k]) +
                              "; codes are 0, 1, 4 and 10");
        if (read.cells[k] == kCellStart)
        {
            // One start cell: with two the player would begin in one room while the minimap marks another.
            if (read.hasStart)
                return Refuse(
                    fault, reader.Line(),
                    "the cell at " + where + " is a second start cell (code 4); the first is at row " +
                        std::to_string(read.startRow + 1) + ", column " + std::to_string(read.startCol + 1));
            read.hasStart = true;
            read.startRow = k / read.cols;
            read.startCol = k % read.cols;
            startLine = reader.Line();
        }
    }
    if (!read.hasStart)
        return Refuse(fault, reader.Line(), "the map has no start cell (code 4)");
    // MinimapFits has already filled in the fault when it returns false.
    if (!MinimapFits(read, startLine, fault))
        return false;
    *map = std::move(read);
    return true;
}

// Expects one count per kind, then a room, x and y for each hurdle, grouped in the order of the
// counts. The file may end early: counts and offsets not reached keep their initial values, but a
// hurdle left without a valid room is refused.
bool ParseHurdleList(std::istream& in, std::uint32_t cellCount, HurdleList* list, LevelFault* fault)
{
    *list = HurdleList();
    NumberReader reader(in);
    HurdleList read;
    bool ended = false;

    // Wider than the counts, so that adding up several large 32-bit values cannot wrap round and
    // slip under the limit.
    std::uint64_t total = 0;
    for (int kind = 0; kind < kHurdleKindCount && !ended; ++kind)
    {
        const NumberResult r = reader.Unsigned(&read.counts[kind]);
        if (r == NumberResult::kEnd)
            ended = true;
        else if (r != NumberResult::kOk)
            return Refuse(fault, reader.Fault(r, std::string("the ") + HurdleKindName(kind) + " count"));
        total += read.counts[kind];
    }
    // Has to come before the resize, or a mistyped count would size the list.
    if (total > kMaxHurdles)
        return Refuse(fault, reader.Line(),
                      "the hurdle counts add up to " + std::to_string(total) + "; a level has at most " +
                          std::to_string(kMaxHurdles));

    read.hurdles.resize(static_cast<std::size_t>(total));
    // One tally per room, shared by walking and spitting enemies, at index room - 1.
    std::vector<std::uint32_t> enemiesInRoom(cellCount);
    for (std::uint32_t i = 0; i < total; ++i)
    {
        HurdleTriple& h = read.hurdles[i];
        const std::string name =
            "hurdle " + std::to_string(i + 1) + " (" + HurdleKindName(HurdleKindAt(read.counts, i)) + ")";
        std::int32_t* values[3] = {&h.room, &h.x, &h.y};
        const char* parts[3] = {"the room of ", "the x offset of ", "the y offset of "};
        // Once ended is set, no later hurdle is read either; the loop goes on only to check the
        // rooms.
        for (int v = 0; v < 3 && !ended; ++v)
        {
            const NumberResult r = reader.Signed(values[v]);
            if (r == NumberResult::kEnd)
                ended = true;
            else if (r != NumberResult::kOk)
                return Refuse(fault, reader.Fault(r, parts[v] + name));
        }
        // The lower bound is tested first, so the cast sees positive values only. The whole test
        // must precede the tally below, which uses the room as an index.
        if (h.room < 1 || static_cast<std::uint32_t>(h.room) > cellCount)
        {
            const std::string rooms =
                cellCount == 0 ? "the level has no rooms" : "rooms are 1 to " + std::to_string(cellCount);
            // A room still at 0 once the file has ended is reported as missing, not as a wrong
            // number.
            const std::string room =
                ended && h.room == 0 ? "no room (the file ends first)" : "room " + std::to_string(h.room);
            return Refuse(fault, reader.Line(), name + " names " + room + "; " + rooms);
        }
        const int kind = HurdleKindAt(read.counts, i);
        // The increment runs only for the two enemy kinds, because the test before it
        // short-circuits. It counts the current enemy too, so exactly kMaxEnemiesInRoom of them
        // pass and the next one is refused.
        if ((kind == kHurdleWalker || kind == kHurdleSpitter) &&
            ++enemiesInRoom[static_cast<std::uint32_t>(h.room) - 1] > kMaxEnemiesInRoom)
            return Refuse(fault, reader.Line(),
                          name + " is one enemy too many for room " + std::to_string(h.room) +
                              "; a room holds at most " + std::to_string(kMaxEnemiesInRoom) + " enemies");
    }
    *list = std::move(read);
    return true;
}

bool ReadLevelFile(const std::string& hostPath, std::string* text, std::string* why)
{
    return QXSysReadRegularFile(hostPath.c_str(), kMaxLevelFileBytes, text, why);
}

std::string FormatLevelFault(const std::string& file, const LevelFault& fault)
{
    return file + ", line " + std::to_string(fault.line) + ": " + fault.what;
}

// Level numbers run one behind the states: state 3 gives Level_2.txt and Level_2_Hurdles.txt. For
// a state outside 2 to 4 both strings are left as they were.
bool LevelFilePaths(int state, std::string* mapPath, std::string* hurdlesPath)
{
    if (state < 2 || state > 4)
        return false;
    const std::string n = std::to_string(state - 1);
    *mapPath = std::string("Data\\Levels\\") + "Level_" + n + ".txt";
    *hurdlesPath = std::string("Data\\Levels\\") + "Level_" + n + "_Hurdles.txt";
    return true;
}

// The result is a cell index counted from 0, in the form ParseRoomMap takes as stairsCell.
std::uint32_t StairsCell(int state)
{
    switch (state)
    {
    case 2:
        return 3;
    case 3:
        return 16;
    case 4:
        return 8;
    default:
        return 0;
    }
}

// Centres come out row by row, so element k belongs to cell k. The start cell lies at the origin,
// and y is negated because rows count downwards while world y grows upwards: with the start at row
// 1, column 2, the cell at row 0, column 3 is one room width right and one room height up.
std::vector<QXVec2> CellCentres(std::uint32_t rows, std::uint32_t cols, float startRow, float startCol)
{
    std::vector<QXVec2> centres;
    centres.reserve(static_cast<std::size_t>(rows) * cols);
    for (std::uint32_t r = 0; r < rows; ++r)
    {
        for (std::uint32_t c = 0; c < cols; ++c)
            centres.push_back({(static_cast<float>(c) - startCol) * kRoomWidth,
                               -(static_cast<float>(r) - startRow) * kRoomHeight});
    }
    return centres;
}

// Writes *neighbour only when there is one. In a grid of 3 rows and 4 columns, cell 5 has 1 above,
// 6 to the right, 9 below and 4 to the left.
bool CellNeighbour(std::uint32_t rows, std::uint32_t cols, std::uint32_t k, std::int32_t dir,
                   std::uint32_t* neighbour)
{
    const std::uint32_t cells = rows * cols;
    // Guards the arithmetic below: cols is a divisor, and k must be under cells for cells - k to
    // stay positive.
    if (cols == 0 || k >= cells)
        return false;
    switch (dir)
    {
    case kDoorUp:
        if (k < cols)
            return false;
        *neighbour = k - cols;
        return true;
    case kDoorRight:
        // Without this test the last cell of a row would get the first cell of the next row as its
        // neighbour.
        if (k % cols == cols - 1)
            return false;
        *neighbour = k + 1;
        return true;
    case kDoorDown:
        // True in the last row: of 12 cells in 4 columns, k = 8 leaves 4 and has nothing below,
        // while k = 7 leaves 5 and leads to 11.
        if (cells - k <= cols)
            return false;
        *neighbour = k + cols;
        return true;
    case kDoorLeft:
        if (k % cols == 0)
            return false;
        *neighbour = k - 1;
        return true;
    default:
        return false;
    }
}

// Up is positive y, in line with CellCentres, where higher rows have the larger y. An unknown
// direction returns false and leaves both outputs alone.
bool DoorOffset(std::int32_t dir, float* dx, float* dy)
{
    switch (dir)
    {
    case kDoorUp:
        *dx = 0.0f;
        *dy = 264.0f;
        return true;
    case kDoorRight:
        *dx = 352.0f;
        *dy = 0.0f;
        return true;
    case kDoorDown:
        *dx = 0.0f;
        *dy = -261.0f;
        return true;
    case kDoorLeft:
        *dx = -352.0f;
        *dy = 0.0f;
        return true;
    default:
        return false;
    }
}

std::vector<std::int32_t> CellDoors(std::uint32_t rows, std::uint32_t cols, std::uint32_t k)
{
    std::vector<std::int32_t> doors;
    std::uint32_t neighbour = 0;
    // This list fixes the order of the result: left, right, up, down. Cell 0 of a grid with
    // several rows and columns gives right, then down; a cell outside the grid gives an empty
    // list.
    for (std::int32_t dir : {kDoorLeft, kDoorRight, kDoorUp, kDoorDown})
    {
        if (CellNeighbour(rows, cols, k, dir, &neighbour))
            doors.push_back(dir);
    }
    return doors;
}

bool ParseWallList(std::istream& in, std::uint32_t cellCount, WallList* list, LevelFault* fault)
{
    *list = WallList();
    NumberReader reader(in);
    std::uint32_t count = 0;
    NumberResult r = reader.Unsigned(&count);
    // An empty file is a valid level without walls. Once a count has been read, though, every wall
    // needs all three numbers, unlike in ParseHurdleList.
    if (r == NumberResult::kEnd)
        return true;
    if (r != NumberResult::kOk)
        return Refuse(fault, reader.Fault(r, "the wall count"));
    if (count > kMaxWalls)
        return Refuse(fault, reader.Line(),
                      "the wall count is " + std::to_string(count) + "; a level has at most " +
                          std::to_string(kMaxWalls));

    WallList read;
    read.blocks.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        HurdleTriple& w = read.blocks[i];
        const std::string name = "wall " + std::to_string(i + 1);
        std::int32_t* values[3] = {&w.room, &w.x, &w.y};
        const char* parts[3] = {"the room of ", "the x offset of ", "the y offset of "};
        for (int v = 0; v < 3; ++v)
        {
            r = reader.Signed(values[v]);
            if (r != NumberResult::kOk)
                return Refuse(fault, reader.Fault(r, parts[v] + name));
        }
        if (w.room < 1 || static_cast<std::uint32_t>(w.room) > cellCount)
        {
            const std::string rooms =
                cellCount == 0 ? "the level has no rooms" : "rooms are 1 to " + std::to_string(cellCount);
            return Refuse(fault, reader.Line(),
                          name + " names room " + std::to_string(w.room) + "; " + rooms);
        }
        // Compared as magnitudes, so that the smallest int has no negation to overflow.
        const auto beyond = [](std::int32_t v, std::int32_t max) { return v > max || v < -max; };
        // Both limits are inclusive, so an offset of exactly the maximum on either side is
        // accepted.
        if (beyond(w.x, kMaxWallOffsetX) || beyond(w.y, kMaxWallOffsetY))
            return Refuse(fault, reader.Line(),
                          name + " at (" + std::to_string(w.x) + ", " + std::to_string(w.y) +
                              ") leaves its room; offsets are -" + std::to_string(kMaxWallOffsetX) + " to " +
                              std::to_string(kMaxWallOffsetX) + " across and -" +
                              std::to_string(kMaxWallOffsetY) + " to " + std::to_string(kMaxWallOffsetY) +
                              " up");
    }
    *list = std::move(read);
    return true;
}

// Numbers levels as LevelFilePaths does: state 4 gives Level_3_Walls.txt, and a state outside 2 to
// 4 leaves the string unchanged.
bool LevelWallsPath(int state, std::string* wallsPath)
{
    if (state < 2 || state > 4)
        return false;
    *wallsPath = std::string("Data\\Levels\\") + "Level_" + std::to_string(state - 1) + "_Walls.txt";
    return true;
}
