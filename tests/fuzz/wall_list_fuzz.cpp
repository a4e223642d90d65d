// Fuzz target: the walls file reader, for a one-room grid, a small grid and the largest grid. An accepted
// file holds at most the wall cap of blocks, each in a room of the grid and inside it; a refused one is
// left empty with a line and a reason.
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
    const std::uint32_t cellCounts[] = {1, 12, kMaxGridSide * kMaxGridSide};
    for (std::uint32_t cellCount : cellCounts)
    {
        std::istringstream in(text);
        WallList list;
        LevelFault fault;
        if (!ParseWallList(in, cellCount, &list, &fault))
        {
            QX_FUZZ_CHECK(list.blocks.empty());
            QX_FUZZ_CHECK(fault.line >= 1 && fault.line <= lineCount && !fault.what.empty());
            QX_FUZZ_CHECK(QXFuzzPrintable(fault.what));
            continue;
        }
        QX_FUZZ_CHECK(list.blocks.size() <= kMaxWalls);
        for (const HurdleTriple& block : list.blocks)
        {
            QX_FUZZ_CHECK(block.room >= 1 && static_cast<std::uint32_t>(block.room) <= cellCount);
            QX_FUZZ_CHECK(block.x >= -kMaxWallOffsetX && block.x <= kMaxWallOffsetX);
            QX_FUZZ_CHECK(block.y >= -kMaxWallOffsetY && block.y <= kMaxWallOffsetY);
        }
    }
    return 0;
}
