// Fuzz target: the room map reader, for the stairs cell of each level. A map it accepts has a size in
// range, only the four cell codes, room for the stairs and exactly one start cell (code 4); a refused one
// is left empty with a line and a reason in printable text. An accepted grid stays within the minimap's
// reach from its start cell. The grid geometry the game builds from an accepted map follows.
#include "game/level/level_data.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QXFuzzQuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::uint32_t lineCount =
        static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (int state = 2; state <= 4; ++state)
    {
        const std::uint32_t stairs = StairsCell(state);
        std::istringstream in(text);
        RoomMap map;
        LevelFault fault;
        if (!ParseRoomMap(in, stairs, &map, &fault))
        {
            QX_FUZZ_CHECK(map.rows == 0 && map.cols == 0 && map.cells.empty() && !map.hasStart);
            QX_FUZZ_CHECK(fault.line >= 1 && fault.line <= lineCount && !fault.what.empty());
            QX_FUZZ_CHECK(QXFuzzPrintable(fault.what));
            continue;
        }
        QX_FUZZ_CHECK(map.rows >= 1 && map.rows <= kMaxGridSide && map.cols >= 1 && map.cols <= kMaxGridSide);
        QX_FUZZ_CHECK(map.cells.size() == static_cast<std::size_t>(map.rows) * map.cols);
        QX_FUZZ_CHECK(map.cells.size() > stairs);
        for (std::int32_t code : map.cells)
            QX_FUZZ_CHECK(code == kCellOrdinary || code == kCellSafe || code == kCellStart ||
                          code == kCellLocked);
        QX_FUZZ_CHECK(map.hasStart && map.startRow < map.rows && map.startCol < map.cols);
        QX_FUZZ_CHECK(std::count(map.cells.begin(), map.cells.end(), kCellStart) == 1);
        QX_FUZZ_CHECK(map.cells[map.startRow * map.cols + map.startCol] == kCellStart);
        QX_FUZZ_CHECK(map.cols - 1 - map.startCol <= kMinimapColumnsRight && map.startCol <= kMinimapColumnsLeft);
        QX_FUZZ_CHECK(map.rows - 1 - map.startRow <= kMinimapRowsDown && map.startRow <= kMinimapRowsUp);

        const std::vector<QXVec2> centres = CellCentres(map.rows, map.cols, static_cast<float>(map.startRow),
                                                        static_cast<float>(map.startCol));
        QX_FUZZ_CHECK(centres.size() == map.cells.size());
        for (std::uint32_t k = 0; k < map.cells.size(); ++k)
        {
            for (std::int32_t dir : CellDoors(map.rows, map.cols, k))
            {
                std::uint32_t neighbour = 0;
                QX_FUZZ_CHECK(CellNeighbour(map.rows, map.cols, k, dir, &neighbour));
                QX_FUZZ_CHECK(neighbour < map.cells.size() && neighbour != k);
            }
        }
    }
    return 0;
}
