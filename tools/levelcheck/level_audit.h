// Level audit: what a level's files describe (grid, start, locked rooms, hurdles and walls per room) and
// whether the level can be played through: one start room, the stairs elsewhere and reachable around the
// walls (behind as many locked rooms to clear as the level asks), every locked room with enemies also
// holding a trap to lure them into, with a spot past it for the player and off their way to a player who
// has just come in, hurdles and walls inside their room and off its doors, the stairs, the player's
// arrival spots and the heads-up display; and whether its encounters are fair: no enemy waits by a door
// the player first comes in by or in the start room, every locked room's switches can be lit with the
// battery a player can have there, and no room keeps a player alive with nothing to do (nor a locked
// room whose walls part its doors); and that no two rooms share a layout. Works on what level_data.h
// read, so the checker sees a level exactly as the game does.
// Depends on level_data.h, on player_control.h for where and how fast the player walks in a room, and on
// the flashlight's, switches' and battery's constants.
#pragma once

#include "game/level/level_data.h"

#include <string>
#include <vector>

/// Findings of one audit: faults make the level unplayable or break a design rule; notes are risks a
/// designer should know about.
struct LevelAudit
{
    std::vector<std::string> faults;
    std::vector<std::string> notes;
};

/// Checks a level whose stairs stand on cell stairsCell (from 0, row-major), with its walls (none when
/// the level has no walls file).
LevelAudit AuditLevel(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                      const WallList& walls = WallList());

/// Fewest locked rooms with something pending (enemies or switches) that a player must clear on the
/// way from the start to the stairs, walking around the walls; 0 when there is no start, no such cell or
/// no way.
std::uint32_t LockedRoomsOnTheWay(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                                  const WallList& walls = WallList());

/// Adds a fault when the stairs can be reached by clearing fewer than required locked rooms.
void AuditLockedWay(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                    std::uint32_t required, LevelAudit* audit, const WallList& walls = WallList());

/// The level as text: the grid (S start, L locked, s safe, . ordinary, * after the stairs cell), the
/// start cell, the locked rooms and the hurdles and walls of every room that has any. Rooms are numbered
/// from 1, as the hurdle list numbers them.
std::string DescribeLevel(const RoomMap& map, const HurdleList& hurdles, std::uint32_t stairsCell,
                          const WallList& walls = WallList());
