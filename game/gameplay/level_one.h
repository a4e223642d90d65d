// LevelOne: the gameplay state that serves all three levels; overrides every operation of Level.
// Load builds the object table (fixed slots 0 to 127, then one room per cell, the 20 projectiles, the
// doors and the hurdles), Initialize places everything and starts the music, and one frame runs
// HandleInput, Update and Draw, each calling its steps in a fixed order, one function per step.
// Depends on Level, the level files and rooms (game/level), the game objects and the gameplay steps
// (player control, projectiles, traps and switches, flashlight, heads-up display).
//
// Ownership: the table owns every object in it from Load to Unload (see Level); m_pending and the view
// lists are rebuilt by every Initialize and emptied by Unload, the walled room's picture by Free and Unload.
//
// View lists: each enemy's neighbourhood scan looks only at pool projectiles and at objects inside the
// world window. Per room, the view list holds the table indices of the projectiles and of every other
// object whose place at Initialize lies in that room's window; only enemies move after it, and an enemy
// moves only in its own step, which keeps it inside the window it was stepped in. So a scan that walks
// the list of the camera's room and still makes the window test meets exactly the objects, in table
// order, that a walk of the whole table would meet, at a cost that does not grow with the grid. Update's
// own walk, once a frame, still goes over the whole table.
#pragma once

#include "game/gameplay/cues.h"
#include "game/level.h"
#include "game/level/level_data.h"
#include "game/level/walled_room.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class Enemy;
class Flashlight;
class Minimap;
class Player;
class WinObj;

/// How close (world units, on each axis) the player must stand to the stairs for them to count as reached.
constexpr float kStairsReach = 50.0f;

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

    // ---- Gameplay lifecycle, frame order and level exit (game/gameplay) ----
    /// The level exit, every unpaused Update: within 50 world units of the stairs on both axes the
    /// stairs' countdown falls by one frame and they count as reached; at 0 the fade-out starts.
    void LevelExitCheck();
    /// When the fade-out has run out: countdown back to 200 frames, camera back to (0, 0), and the next
    /// level requested (Level3 leads to the menu).
    void LevelAdvance();
    /// A level file was refused in Load: back to the menu before any frame of the level runs.
    void RefuseLevel();

    /// Fixed objects of the table; null outside Load to Unload. Owned by the table.
    Player* GetPlayer() const;
    Flashlight* GetFlashlight() const;
    WinObj* GetStairs() const;
    Minimap* GetMinimap() const;

    std::uint32_t m_hovered = 0;         // pause-menu item under the cursor; the table size means none
    std::vector<std::int32_t> m_pending; // room index per enemy and switch not yet on, 999 once dealt with
    std::uint32_t m_pendingCount = 0;    // entries of m_pending
    bool m_pauseFullScreen = false;      // full-screen choice of the pause menu's button
    bool m_paused = false;               // the pause menu is open
    float m_fadeAlpha = 0.0f;            // transparency of the room objects' fade, 0 to 1
    GameplayCues m_cues;                 // the placed sounds and the looks of locks and battery

    // ---- Enemies (enemies.cpp), the player's collisions and the doors behind them (collisions.cpp,
    // doors.cpp), the pause menu and the win and lose screens (pause_menu.cpp). Each is called where the
    // frame order needs it. ----
    /// Initialize, for every enemy: shown again, speeds and timers back, its clip left paused at *volume.
    void EnemyReset(Enemy* enemy, const float* volume);
    /// Update, for every shown enemy inside the world window.
    void EnemyStep(Enemy* enemy);
    /// Update, for every object it walks, unless the stairs have been reached (colliders are current).
    void PlayerInteraction(GameObject* object);
    /// HandleInput, instead of the player's and the flashlight's input while paused or on the stairs.
    void PauseMenuInput();
    /// Update, every frame, also while paused: the pause items follow the camera, hover and volume.
    void PauseMenuLayout();
    /// Draw, while shown: the lose screen while the player's health is 0 or below.
    void DrawLoseScreen();
    /// Draw, while shown: the win screen while the stairs are reached.
    void DrawWinScreen();
    /// Draw, while shown: the pause menu while it is open.
    void DrawPauseMenu();

    // ---- Level files, rooms, doors and hurdles (game/level/level_files.cpp, game/level/rooms.cpp) ----
    // Load calls BuildLevelPaths, CreateObjects, ReadRoomMap, CreateProjectilePool, BuildDoors (into
    // m_firstHurdle), ReadHurdles (into m_hurdleValueCount) and ReadWalls in that order. A refused file
    // prints one console line naming the file, the line and the fault, and leaves LevelRefused() true:
    // Load must then stop and go back to the menu without running a frame (the grid is empty, nothing
    // past it was read or made). A missing map is refused the same way (its line names the file); a
    // missing hurdle list or walls file is not: one console line, and the level has no hurdles or no
    // walls. Anything else in a file's place (a directory, a named pipe, a file that cannot be read) is
    // refused. Initialize calls PlaceRoom and PlaceDoor for every object from index 128 in one pass, then
    // PlaceHurdles and PlaceWalls; the stairs go on StairsCentre. Unload calls FreeLevelData.

    /// m_levelPath, m_hurdlesPath and m_wallsPath for gCurrentState 2, 3, 4 ("Data\Levels\Level_N.txt",
    /// "Data\Levels\Level_N_Hurdles.txt", "Data\Levels\Level_N_Walls.txt"); any other state leaves them
    /// unchanged.
    void BuildLevelPaths();
    /// Reads m_levelPath into m_rows, m_cols, m_map, the start cell, m_roomCentres (world units) and
    /// m_lockable, and appends one room per cell (copies of slot 1 for codes 1 and 4, of slot 0 for 0
    /// and 10) from index 128. Needs the templates. False when the map is refused or cannot be opened.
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
    /// Reads m_wallsPath into m_walls and appends one copy of the wall template (slot 14) per block, from
    /// m_firstWall on; nothing when the file is missing, refused (the level is refused) or after a
    /// refusal.
    void ReadWalls();
    /// The hurdle list that could not be read (why: in QXSysOpenRegularFile's words; a map that cannot
    /// be read is always refused by ReadRoomMap): "not found" prints that the level has no hurdles
    /// (without) and returns true; anything else refuses the level and returns false.
    bool LevelFileMissing(const std::string& path, const std::string& why, const char* without);
    /// Object index (from 128): a room goes to its cell's centre and is shown; anything else is left.
    void PlaceRoom(std::uint32_t index);
    /// Object index (from 128): a door goes to its wall of its room, and its sprite shows that
    /// direction's frame; anything else is left.
    void PlaceDoor(std::uint32_t index);
    /// Puts every object from *first on into the room and at the offset of its triple (80 and 60 world
    /// units per step from the room's centre); nothing when either value is 0 or *first is past the table.
    void PlaceHurdles(const std::uint32_t* first, const std::uint32_t* count);
    /// Puts every wall from m_firstWall on at its block's offset (20 world units per step from its room's
    /// centre), its collider around it, and shows it.
    void PlaceWalls();
    /// World centre of the stairs' cell for gCurrentState (3, 16, 8, else 0); (0, 0) when the grid has
    /// no such cell (a level without rooms).
    QXVec2 StairsCentre() const;
    /// True once a level file of this Load was refused.
    bool LevelRefused() const { return !m_levelFault.empty(); }
    /// Frees the grid, hurdle and wall arrays and zeroes their sizes (m_rows, m_cols, m_hurdleValueCount).
    void FreeLevelData();
    /// Builds the view list of every cell from the objects' places (see the file's banner).
    void BuildViewLists();
    /// The first table index at or after `from` (at least m_slotCount) that a scan of the world window
    /// must look at: the next entry of the view list of the room the camera is on, or `from` itself when
    /// the camera is on no room's centre or the table's size has changed since the lists were built.
    /// m_objects.size() when none is left.
    std::size_t NextInView(std::size_t from);
    /// The cell whose room centre is world (x, y); m_roomCentres.size() when there is none.
    std::size_t CellAt(float x, float y) const;
    /// Table index of the room whose centre the camera is on; m_objects.size() when it is on none.
    std::size_t CameraRoom() const;

    std::string m_levelPath;   // room map, as the game names it ("Data\Levels\Level_1.txt")
    std::string m_hurdlesPath; // hurdle list
    std::string m_wallsPath;   // walls file, optional
    std::uint32_t m_rows = 0;
    std::uint32_t m_cols = 0;
    std::vector<std::vector<std::int32_t>> m_map; // m_rows rows of m_cols cell codes, as read
    float m_startRow = 0.0f;                      // row and column of the start cell (code 4)
    float m_startCol = 0.0f;
    std::vector<QXVec2> m_roomCentres;    // world centre of every cell, row-major
    std::vector<std::uint8_t> m_lockable; // 1 where the cell code is 10, row-major
    std::vector<HurdleTriple> m_hurdles;  // one triple per hurdle object, in table order
    std::uint32_t m_hurdleValueCount = 0; // 3 * m_hurdles.size()
    std::uint32_t m_firstHurdle = 0;      // table index of the first hurdle object
    std::vector<HurdleTriple> m_walls;    // one block per wall object, in table order (wall steps)
    std::uint32_t m_firstWall = 0;        // table index of the first wall object
    std::string m_levelFault;             // the refusal's console line; empty while the files are good
    std::vector<std::vector<std::uint32_t>> m_viewLists;    // per cell, row-major: ascending table indices
    const std::vector<std::uint32_t>* m_viewList = nullptr; // the list of the camera's room, or null
    QXVec2 m_viewCamera{0.0f, 0.0f};                        // camera position m_viewList was found for
    bool m_viewFound = false;                               // m_viewCamera and m_viewList are current
    std::size_t m_viewListsEnd = 0;                         // table size when the lists were built
    WalledRoom m_walledRoom; // the camera's room with its walls painted in, for lit frames
};
