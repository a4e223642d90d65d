// LevelOne: the gameplay state that serves all three levels; overrides every operation of Level.
// Depends on Level.
#pragma once

#include "game/level.h"
#include "game/level/level_data.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class LevelOne : public Level
{
  public:
    void Load() override;
    void Initialize() override;
    void HandleInput() override;
    void Update() override;
    void Draw() override;
    void Free() override;
    void Unload() override;
    void CreateObjects() override;

    // ---- Level files, rooms, doors and hurdles (game/level/level_files.cpp, game/level/rooms.cpp) ----
    // Load calls BuildLevelPaths, CreateObjects, ReadRoomMap, CreateProjectilePool, BuildDoors (into
    // m_firstHurdle) and ReadHurdles (into m_hurdleValueCount) in that order. A refused file prints one
    // console line naming the file, the line and the fault, and leaves LevelRefused() true: Load must
    // then stop and go back to the menu without running a frame (the grid is empty, nothing past it was
    // read or made). A missing file is not refused: one console line, and the level has no rooms (empty
    // grid) or no hurdles. Initialize calls PlaceRoom and PlaceDoor for every object from index 128 in
    // one pass, then PlaceHurdles; the stairs go on StairsCentre. Unload calls FreeLevelData.

    /// m_levelPath and m_hurdlesPath for gCurrentState 2, 3, 4 ("Data\Levels\Level_N.txt" and
    /// "Data\Levels\Level_N_Hurdles.txt"); any other state leaves both unchanged.
    void BuildLevelPaths();
    /// Reads m_levelPath into m_rows, m_cols, m_map, the start cell, m_roomCentres (world units) and
    /// m_lockable, and appends one room per cell (copies of slot 1 for codes 1 and 4, of slot 0 for 0
    /// and 10) from index 128. Needs the templates. False when the map is refused.
    bool ReadRoomMap();
    /// Appends 20 copies of the projectile template (slot 33).
    void CreateProjectilePool();
    /// Appends the doors of every room (left, right, up, down where a neighbour exists), each locked when
    /// its room's code is 10; returns the table size afterwards.
    std::uint32_t BuildDoors();
    /// Reads m_hurdlesPath into m_hurdles and appends the hurdles kind by kind (slots 32, 34, 31, 35, 30,
    /// 37); returns the number of values read (3 per hurdle), 0 when missing, refused or after a refused
    /// map.
    std::uint32_t ReadHurdles();
    /// Object index (from 128): a room goes to its cell's centre and is shown; anything else is left.
    void PlaceRoom(std::uint32_t index);
    /// Object index (from 128): a door goes to its wall of its room, and its template's shared sprite
    /// shows that direction's frame; anything else is left.
    void PlaceDoor(std::uint32_t index);
    /// Puts every object from *first on into the room and at the offset of its triple (80 and 60 world
    /// units per step from the room's centre); nothing when either value is 0 or *first is past the table.
    void PlaceHurdles(const std::uint32_t* first, const std::uint32_t* count);
    /// World centre of the stairs' cell for gCurrentState (3, 16, 8, else 0); (0, 0) when the grid has
    /// no such cell (a level without rooms).
    QXVec2 StairsCentre() const;
    /// True once a level file of this Load was refused.
    bool LevelRefused() const { return !m_levelFault.empty(); }
    /// Frees the grid and hurdle arrays and zeroes their sizes (m_rows, m_cols, m_hurdleValueCount).
    void FreeLevelData();

    std::string m_levelPath;   // room map, as the game names it ("Data\Levels\Level_1.txt")
    std::string m_hurdlesPath; // hurdle list
    std::ifstream m_file;      // used for both files in turn
    std::uint32_t m_rows = 0;
    std::uint32_t m_cols = 0;
    std::vector<std::vector<std::int32_t>> m_map; // m_rows rows of m_cols cell codes, as read
    float m_startRow = 0.0f;                      // row and column of the start cell (code 4)
    float m_startCol = 0.0f;
    std::vector<QXVec2> m_roomCentres;   // world centre of every cell, row-major
    std::vector<std::uint8_t> m_lockable; // 1 where the cell code is 10, row-major
    std::vector<HurdleTriple> m_hurdles;  // one triple per hurdle object, in table order
    std::uint32_t m_hurdleValueCount = 0; // 3 * m_hurdles.size()
    std::uint32_t m_firstHurdle = 0;      // table index of the first hurdle object
    std::string m_levelFault;             // the refusal's console line; empty while the files are good
};
