// Fuzz target: the hurdle list reader, for a one-room grid, a small grid and the largest grid. An accepted
// list holds exactly the triples its counts declare, within the hurdle limit and in rooms of the grid; a
// refused one is left empty with a line and a reason.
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
        HurdleList list;
        LevelFault fault;
        if (!ParseHurdleList(in, cellCount, &list, &fault))
        {
            QX_FUZZ_CHECK(list.hurdles.empty());
            for (std::uint32_t count : list.counts)
                QX_FUZZ_CHECK(count == 0);
            QX_FUZZ_CHECK(fault.line >= 1 && fault.line <= lineCount && !fault.what.empty());
            QX_FUZZ_CHECK(QXFuzzPrintable(fault.what));
            continue;
        }
        std::uint64_t declared = 0;
        for (std::uint32_t count : list.counts)
            declared += count;
        QX_FUZZ_CHECK(declared <= kMaxHurdles);
        QX_FUZZ_CHECK(list.hurdles.size() == declared);
        std::vector<std::uint32_t> enemies(cellCount + 1);
        for (std::uint32_t i = 0; i < list.hurdles.size(); ++i)
        {
            const HurdleTriple& hurdle = list.hurdles[i];
            QX_FUZZ_CHECK(hurdle.room >= 1 && static_cast<std::uint32_t>(hurdle.room) <= cellCount);
            const int kind = HurdleKindAt(list.counts, i);
            QX_FUZZ_CHECK(kind < kHurdleKindCount);
            if (kind == kHurdleWalker || kind == kHurdleSpitter)
                QX_FUZZ_CHECK(++enemies[static_cast<std::uint32_t>(hurdle.room)] <= kMaxEnemiesInRoom);
        }
        QX_FUZZ_CHECK(HurdleKindAt(list.counts, static_cast<std::uint32_t>(declared)) == kHurdleKindCount);
    }
    return 0;
}
