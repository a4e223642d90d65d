// LevelOne's level-file readers: the three paths, the room map with its rooms, the projectile pool, the
// hurdle list with its hurdles and the walls file with its walls. The text itself is parsed by
// level_data.cpp.
#include "game/gameplay/level_one.h"

#include "game/game_state.h"
#include "game/objects/enemy.h"
#include "game/objects/game_object.h"
#include "game/objects/item.h"
#include "game/objects/projectile.h"
#include "game/objects/templates.h"

#include "engine/system/path.h"

#include <cstdio>
#include <sstream>

namespace
{
// Template slot of each hurdle kind, in the order of the hurdle list's counts.
const std::size_t kHurdleSlots[kHurdleKindCount] = {
    kSlotEnemy, kSlotSpitter, kSlotSpikeTrap, kSlotProjectileTrap, kSlotBattery, kSlotSwitch,
};

const int kProjectilePoolSize = 20;

// Template slot a cell code copies: the start room is a safe room, a locked room a trap room.
std::size_t RoomSlot(std::int32_t code)
{
    return code == kCellSafe || code == kCellStart ? kSlotSafeRoom : kSlotTrapRoom;
}

GameObject* CopyHurdle(int kind, GameObject* source)
{
    if (kind == kHurdleWalker || kind == kHurdleSpitter)
        return new Enemy(*static_cast<Enemy*>(source));
    return new Item(*static_cast<Item*>(source));
}
} // namespace

bool LevelOne::LevelFileMissing(const std::string& path, const std::string& why, const char* without)
{
    // A file that is not there leaves the level without its part; anything else in its place (a
    // directory, a pipe, a file that cannot be read) refuses the level.
    if (why == "not found")
    {
        std::printf("Level \"%s\" not found: the level has no %s\n", path.c_str(), without);
        return true;
    }
    m_levelFault = "Level refused: " + path + ": " + why;
    std::printf("%s\n", m_levelFault.c_str());
    return false;
}

void LevelOne::BuildLevelPaths()
{
    LevelFilePaths(gCurrentState, &m_levelPath, &m_hurdlesPath);
    LevelWallsPath(gCurrentState, &m_wallsPath);
}

bool LevelOne::ReadRoomMap()
{
    m_levelFault.clear();
    // Whatever the outcome, nothing of an earlier grid may stay behind without its rooms.
    m_rows = m_cols = 0;
    m_map.clear();
    m_roomCentres.clear();
    m_lockable.clear();

    std::string text, why;
    if (!ReadLevelFile(QXSysHostPath(m_levelPath.c_str()), &text, &why))
    {
        // Without its map a level has no rooms and no stairs' cell: it could only be "won" on the spot.
        m_levelFault = why == "not found" ? "Level refused: \"" + m_levelPath + "\" cannot be opened"
                                          : "Level refused: " + m_levelPath + ": " + why;
        std::printf("%s\n", m_levelFault.c_str());
        return false;
    }
    std::istringstream in(text);
    RoomMap map;
    LevelFault fault;
    const bool read = ParseRoomMap(in, StairsCell(gCurrentState), &map, &fault);
    if (!read)
    {
        m_levelFault = "Level refused: " + FormatLevelFault(m_levelPath, fault);
        std::printf("%s\n", m_levelFault.c_str());
        return false;
    }

    m_rows = map.rows;
    m_cols = map.cols;
    m_map.assign(m_rows, std::vector<std::int32_t>(m_cols));
    for (std::uint32_t k = 0; k < map.cells.size(); ++k)
        m_map[k / m_cols][k % m_cols] = map.cells[k];
    m_startRow = static_cast<float>(map.startRow);
    m_startCol = static_cast<float>(map.startCol);
    m_roomCentres = CellCentres(m_rows, m_cols, m_startRow, m_startCol);
    m_lockable.resize(map.cells.size());
    for (std::uint32_t k = 0; k < map.cells.size(); ++k)
    {
        m_lockable[k] = map.cells[k] == kCellLocked ? 1 : 0;
        m_objects.push_back(new GameObject(*m_objects[RoomSlot(map.cells[k])]));
    }
    return true;
}

void LevelOne::CreateProjectilePool()
{
    const Projectile& source = *static_cast<Projectile*>(m_objects[kSlotProjectile]);
    for (int i = 0; i < kProjectilePoolSize; ++i)
        m_objects.push_back(new Projectile(source));
}

std::uint32_t LevelOne::ReadHurdles()
{
    m_hurdles.clear();
    if (LevelRefused())
        return 0;

    std::string text, why;
    if (!ReadLevelFile(QXSysHostPath(m_hurdlesPath.c_str()), &text, &why))
    {
        LevelFileMissing(m_hurdlesPath, why, "hurdles");
        return 0;
    }
    std::istringstream in(text);
    HurdleList list;
    LevelFault fault;
    const bool read = ParseHurdleList(in, m_rows * m_cols, &list, &fault);
    if (!read)
    {
        m_levelFault = "Level refused: " + FormatLevelFault(m_hurdlesPath, fault);
        std::printf("%s\n", m_levelFault.c_str());
        return 0;
    }

    m_hurdles = std::move(list.hurdles);
    for (int kind = 0; kind < kHurdleKindCount; ++kind)
    {
        for (std::uint32_t i = 0; i < list.counts[kind]; ++i)
            m_objects.push_back(CopyHurdle(kind, m_objects[kHurdleSlots[kind]]));
    }
    return static_cast<std::uint32_t>(3 * m_hurdles.size());
}

void LevelOne::ReadWalls()
{
    m_walls.clear();
    m_firstWall = static_cast<std::uint32_t>(m_objects.size());
    if (LevelRefused())
        return;

    std::string text, why;
    if (!ReadLevelFile(QXSysHostPath(m_wallsPath.c_str()), &text, &why))
    {
        // Walls are optional: without the file the level has none, as a level without its hurdle list
        // has no hurdles.
        LevelFileMissing(m_wallsPath, why, "walls");
        return;
    }
    std::istringstream in(text);
    WallList list;
    LevelFault fault;
    if (!ParseWallList(in, m_rows * m_cols, &list, &fault))
    {
        m_levelFault = "Level refused: " + FormatLevelFault(m_wallsPath, fault);
        std::printf("%s\n", m_levelFault.c_str());
        return;
    }
    m_walls = std::move(list.blocks);
    for (std::size_t i = 0; i < m_walls.size(); ++i)
        m_objects.push_back(new GameObject(*m_objects[kSlotWall]));
}

void LevelOne::FreeLevelData()
{
    m_map.clear();
    m_roomCentres.clear();
    m_lockable.clear();
    m_hurdles.clear();
    m_walls.clear();
    m_rows = m_cols = 0;
    m_hurdleValueCount = 0;
}
