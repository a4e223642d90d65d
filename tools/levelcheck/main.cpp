// gloamfell_levelcheck: reads a level's room map, hurdle list and walls file with the game's own reader,
// prints what it found (or the refusal the game would print) and audits it for play.
//
//   gloamfell_levelcheck [--root DIR] N...          levels N (1 to 3) under DIR/Data/Levels (DIR: .)
//   gloamfell_levelcheck --map FILE --hurdles FILE [--walls FILE] --stairs CELL [--locked COUNT]
//
// Level N must keep the stairs behind at least N locked rooms to clear; a level named by its files
// behind COUNT (1 unless given).
//
// Exit status: 0 when every level read and passed, 1 when one was refused or failed a check, 2 for a
// usage error.
#include "tools/levelcheck/level_audit.h"

#include "engine/system/path.h"
#include "engine/system/standard_streams.h"
#include "game/level/level_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
struct LevelFiles
{
    std::string label;
    std::string map; // paths to open
    std::string hurdles;
    std::string walls; // optional: a level without the file has no walls
    std::uint32_t stairsCell = 0;
    std::uint32_t lockedOnTheWay = 1; // locked rooms to clear on the way to the stairs, at least
};

int Usage()
{
    std::fprintf(stderr, "usage: gloamfell_levelcheck [--root DIR] LEVEL...   (LEVEL 1 to 3)\n"
                         "       gloamfell_levelcheck --map FILE --hurdles FILE [--walls FILE] --stairs CELL "
                         "[--locked COUNT]\n");
    return 2;
}

// Reads, describes and audits one level; true when it passed.
bool CheckLevel(const LevelFiles& files)
{
    std::printf("== %s\n", files.label.c_str());
    std::string text, why;
    if (!ReadLevelFile(files.map, &text, &why))
    {
        if (why == "not found")
            std::printf("refused: %s cannot be opened\n", files.map.c_str());
        else
            std::printf("refused: %s: %s\n", files.map.c_str(), why.c_str());
        return false;
    }
    std::istringstream mapFile(text);
    RoomMap map;
    LevelFault fault;
    if (!ParseRoomMap(mapFile, files.stairsCell, &map, &fault))
    {
        std::printf("refused: %s\n", FormatLevelFault(files.map, fault).c_str());
        return false;
    }
    HurdleList hurdles;
    const bool hurdlesRead = ReadLevelFile(files.hurdles, &text, &why);
    std::istringstream hurdleFile(text);
    if (!hurdlesRead && why == "not found")
        std::printf("note: %s not found; the level has no hurdles\n", files.hurdles.c_str());
    else if (!hurdlesRead)
    {
        std::printf("refused: %s: %s\n", files.hurdles.c_str(), why.c_str());
        return false;
    }
    else if (!ParseHurdleList(hurdleFile, static_cast<std::uint32_t>(map.cells.size()), &hurdles, &fault))
    {
        std::printf("refused: %s\n", FormatLevelFault(files.hurdles, fault).c_str());
        return false;
    }

    WallList walls;
    if (!files.walls.empty())
    {
        const bool wallsRead = ReadLevelFile(files.walls, &text, &why);
        std::istringstream wallFile(text);
        if (!wallsRead && why != "not found")
        {
            std::printf("refused: %s: %s\n", files.walls.c_str(), why.c_str());
            return false;
        }
        if (wallsRead &&
            !ParseWallList(wallFile, static_cast<std::uint32_t>(map.cells.size()), &walls, &fault))
        {
            std::printf("refused: %s\n", FormatLevelFault(files.walls, fault).c_str());
            return false;
        }
    }

    std::printf("%s", DescribeLevel(map, hurdles, files.stairsCell, walls).c_str());
    LevelAudit audit = AuditLevel(map, hurdles, files.stairsCell, walls);
    AuditLockedWay(map, hurdles, files.stairsCell, files.lockedOnTheWay, &audit, walls);
    for (const std::string& note : audit.notes)
        std::printf("note: %s\n", note.c_str());
    for (const std::string& f : audit.faults)
        std::printf("FAIL: %s\n", f.c_str());
    std::printf("%s\n", audit.faults.empty() ? "passed" : "failed");
    return audit.faults.empty();
}

bool ParseCell(const char* text, std::uint32_t* cell)
{
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 10);
    if (!*text || *end || v > 64u * 64u)
        return false;
    *cell = static_cast<std::uint32_t>(v);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QXSysOpenClosedStandardStreams();
    std::string root = ".";
    LevelFiles explicitFiles;
    bool haveMap = false, haveHurdles = false, haveWalls = false, haveStairs = false, haveLocked = false;
    std::vector<LevelFiles> levels;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue)
            root = argv[++i];
        else if (arg == "--map" && hasValue)
            explicitFiles.map = argv[++i], haveMap = true;
        else if (arg == "--hurdles" && hasValue)
            explicitFiles.hurdles = argv[++i], haveHurdles = true;
        else if (arg == "--walls" && hasValue)
            explicitFiles.walls = argv[++i], haveWalls = true;
        else if (arg == "--stairs" && hasValue)
        {
            if (!ParseCell(argv[++i], &explicitFiles.stairsCell))
                return Usage();
            haveStairs = true;
        }
        else if (arg == "--locked" && hasValue)
        {
            if (!ParseCell(argv[++i], &explicitFiles.lockedOnTheWay))
                return Usage();
            haveLocked = true;
        }
        else if (arg.size() == 1 && arg[0] >= '1' && arg[0] <= '3')
        {
            // Level N is entered as game state N + 1.
            const int state = arg[0] - '0' + 1;
            LevelFiles files;
            LevelFilePaths(state, &files.map, &files.hurdles);
            files.label = "level " + arg + " (" + files.map + ")";
            files.map = root + "/" + QXSysHostPath(files.map.c_str());
            files.hurdles = root + "/" + QXSysHostPath(files.hurdles.c_str());
            LevelWallsPath(state, &files.walls);
            files.walls = root + "/" + QXSysHostPath(files.walls.c_str());
            files.stairsCell = StairsCell(state);
            files.lockedOnTheWay = static_cast<std::uint32_t>(arg[0] - '0');
            levels.push_back(files);
        }
        else
            return Usage();
    }
    if (haveMap || haveHurdles || haveWalls || haveStairs || haveLocked)
    {
        if (!(haveMap && haveHurdles && haveStairs) || !levels.empty())
            return Usage();
        explicitFiles.label = explicitFiles.map;
        levels.push_back(explicitFiles);
    }
    if (levels.empty())
        return Usage();

    bool passed = true;
    for (const LevelFiles& files : levels)
        passed = CheckLevel(files) && passed;
    return passed ? 0 : 1;
}
