// Level data: the text of a level's room map and hurdle list turned into a grid of cell codes and a list
// of hurdle triples, or refused with the line and the fault. Also the grid's geometry (cell centres,
// neighbours, door and hurdle positions) in world units. Pure: no graphics and no game objects, so the
// game and the level checker read and lay out levels with the same code.
// Depends on the standard library and the engine's QXVec2 record (no math functions).
//
// Both files are whitespace-separated decimal integers; line breaks carry no meaning except for naming
// the line of a fault. Values after the last cell, or after the last triple, are never read.
#pragma once

#include "engine/math/vector2.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The caps below keep every level the game accepts at full frame rate and its whole minimap on the
// screen; BM_LevelAtCaps (bench/gameplay_frame_bench.cpp) measures a level at all of them at once.

/// Largest number of rows, and of columns, a room map may have: the minimap draws its tiles in three
/// draws whatever their number, and an enemy's scan walks only its room's objects, so the grid's size
/// costs a frame next to nothing.
constexpr std::uint32_t kMaxGridSide = 16;
/// Largest number of hurdles a hurdle list may declare (the six counts added up): all of them may stand
/// in one room, and each is drawn there every frame.
constexpr std::uint32_t kMaxHurdles = 128;
/// Largest number of enemies (walking and spitting) a hurdle list may put into one room: every enemy of
/// the room the player is in tests itself against every object of that room each frame.
constexpr std::uint32_t kMaxEnemiesInRoom = 64;

/// How many cells the minimap shows on each side of the start cell's tile. Its tiles are 20 by 15
/// pixels, the start's tile stands at (+300, -200) from the view's centre, and the battery gauge ends
/// 270 pixels left of the centre: more columns to the left would run under the gauge, more to the right
/// or more rows above or below off the 800 by 600 view. A room map is refused when its grid reaches
/// further right or down from the start cell; the grid's size cap keeps it within the other two.
constexpr std::uint32_t kMinimapColumnsLeft = 27;
constexpr std::uint32_t kMinimapColumnsRight = 4;
constexpr std::uint32_t kMinimapRowsUp = 32;
constexpr std::uint32_t kMinimapRowsDown = 6;
static_assert(kMaxGridSide - 1 <= kMinimapColumnsLeft && kMaxGridSide - 1 <= kMinimapRowsUp,
              "a grid at the size cap would reach beyond the minimap's left or upper edge");

/// Room size, world units: one room is one 800 by 600 screen.
constexpr float kRoomWidth = 800.0f;
constexpr float kRoomHeight = 600.0f;
/// World units per hurdle offset step: x steps to the right, y steps up.
constexpr float kHurdleStepX = 80.0f;
constexpr float kHurdleStepY = 60.0f;

/// The four cell codes of a room map.
enum CellCode : std::int32_t
{
    kCellOrdinary = 0,
    kCellSafe = 1,
    kCellStart = 4,
    kCellLocked = 10,
};

/// Hurdle kinds in the order of the hurdle list's six counts.
enum HurdleKind : int
{
    kHurdleWalker = 0,
    kHurdleSpitter,
    kHurdleSpikeTrap,
    kHurdleProjectileTrap,
    kHurdleBattery,
    kHurdleSwitch,
    kHurdleKindCount
};

/// Door directions, also the wall of its room a door stands on.
enum DoorDirection : std::int32_t
{
    kDoorUp = 0,
    kDoorRight = 1,
    kDoorDown = 2,
    kDoorLeft = 3,
};

/// Why a level file was refused: the line (counted from 1) and the fault in words.
struct LevelFault
{
    std::uint32_t line = 0;
    std::string what;
};

/// A room map as read: the cell codes row by row, each row left to right.
struct RoomMap
{
    std::uint32_t rows = 0;
    std::uint32_t cols = 0;
    std::vector<std::int32_t> cells; // rows * cols codes, row-major
    bool hasStart = false;           // a cell has code 4 (true for every map ParseRoomMap accepts)
    std::uint32_t startRow = 0;      // of the code-4 cell
    std::uint32_t startCol = 0;
};

/// One hurdle: room number counted from 1 in row-major cell order, and offsets in hurdle steps.
struct HurdleTriple
{
    std::int32_t room = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

/// A hurdle list as read: the six counts and every triple, kind by kind in count order.
struct HurdleList
{
    std::uint32_t counts[kHurdleKindCount] = {};
    std::vector<HurdleTriple> hurdles;
};

/// Words for a hurdle kind ("walking enemy", ..., "light switch"); "hurdle" for anything else.
const char* HurdleKindName(int kind);

/// The kind of hurdle number index (from 0, in file order) under the given counts; kHurdleKindCount when
/// index is past the last hurdle.
int HurdleKindAt(const std::uint32_t (&counts)[kHurdleKindCount], std::uint32_t index);

/// Reads a room map from in into *map. Refused (false, *fault filled, *map left empty) when the file
/// ends early, holds something other than a decimal number where one is due, a negative size, 0 rows or
/// columns, more than kMaxGridSide of either, a code other than 0, 1, 4 and 10, no start cell or more
/// than one, no more than stairsCell cells (the stairs stand on cell stairsCell, counted from 0), or
/// cells beyond the minimap's reach from the start cell. A UTF-8 byte-order mark first in the file is
/// skipped; a bad token is quoted with its unprintable bytes escaped.
bool ParseRoomMap(std::istream& in, std::uint32_t stairsCell, RoomMap* map, LevelFault* fault);

/// Reads a hurdle list from in into *list for a grid of cellCount cells. Counts and values missing at
/// the end of the file count as 0. Refused (false, *fault filled, *list left empty) when something other
/// than a decimal number stands where one is due, a count is negative, the counts add up to more than
/// kMaxHurdles, a triple's room is not 1 to cellCount, or a room gets more than kMaxEnemiesInRoom
/// enemies.
bool ParseHurdleList(std::istream& in, std::uint32_t cellCount, HurdleList* list, LevelFault* fault);

/// Largest level file read, bytes: far more than a level at every cap takes.
constexpr std::size_t kMaxLevelFileBytes = 1 << 20;

/// Reads the level file at hostPath whole into *text for the parsers. False with *why set ("not found",
/// "a directory", "a named pipe", "permission denied", "larger than 1048576 bytes", ...) otherwise.
bool ReadLevelFile(const std::string& hostPath, std::string* text, std::string* why);

/// "file, line N: fault".
std::string FormatLevelFault(const std::string& file, const LevelFault& fault);

/// The level's two file paths for game state 2, 3 or 4 ("Data\Levels\Level_N.txt" and
/// "Data\Levels\Level_N_Hurdles.txt", backslashes as the game writes them); false for any other state,
/// leaving both strings unchanged.
bool LevelFilePaths(int state, std::string* mapPath, std::string* hurdlesPath);

/// The cell (from 0, row-major) the stairs stand on in game state 2, 3 or 4: 3, 16 or 8; 0 otherwise.
std::uint32_t StairsCell(int state);

/// World centre of every cell, row-major: x = (column - startCol) * 800, y = -(row - startRow) * 600.
std::vector<QXVec2> CellCentres(std::uint32_t rows, std::uint32_t cols, float startRow, float startCol);

/// Whether cell k of a rows by cols grid has a neighbour in direction dir (a DoorDirection), which is
/// then written to *neighbour. False for a direction outside 0 to 3.
bool CellNeighbour(std::uint32_t rows, std::uint32_t cols, std::uint32_t k, std::int32_t dir,
                   std::uint32_t* neighbour);

/// Offset of a door from its room's centre, world units: up (0, 264), right (352, 0), down (0, -261),
/// left (-352, 0). False for a direction outside 0 to 3 (offset left unchanged).
bool DoorOffset(std::int32_t dir, float* dx, float* dy);

/// The directions of the doors of cell k in the order they are built (left, right, up, down), each only
/// where the neighbour exists.
std::vector<std::int32_t> CellDoors(std::uint32_t rows, std::uint32_t cols, std::uint32_t k);

// Walls: the optional third file of a level. Whitespace-separated decimal integers: the number of wall
// blocks, then one triple per block: its room (numbered as in the hurdle list) and its x, y offsets from
// the room's centre in wall steps. Each block is a copy of the 60 by 60 wall template.

/// World units per wall offset step, x to the right and y up: three steps put two blocks edge to edge,
/// and one hurdle step is four steps across and three up.
constexpr float kWallStep = 20.0f;
/// Largest wall offsets either way, in wall steps: the block stays inside its 800 by 600 room.
constexpr std::int32_t kMaxWallOffsetX = 18;
constexpr std::int32_t kMaxWallOffsetY = 13;
/// Largest number of wall blocks a level may have: the player and every enemy of the room test each
/// block of the room every frame.
constexpr std::uint32_t kMaxWalls = 256;

/// A walls file as read: one triple per block, offsets in wall steps.
struct WallList
{
    std::vector<HurdleTriple> blocks;
};

/// Reads a walls file from in into *list for a grid of cellCount cells. Refused (false, *fault filled,
/// *list left empty) when something other than a decimal number stands where one is due, the count is
/// negative or above kMaxWalls, the file ends inside the blocks it declares, a block's room is not 1 to
/// cellCount, or an offset lies beyond kMaxWallOffsetX or kMaxWallOffsetY. An empty file has no walls.
bool ParseWallList(std::istream& in, std::uint32_t cellCount, WallList* list, LevelFault* fault);

/// The walls file of game state 2, 3 or 4 ("Data\Levels\Level_N_Walls.txt"); false for any other state,
/// leaving the string unchanged.
bool LevelWallsPath(int state, std::string* wallsPath);
