// Doors and room transitions: touching an open door moves the camera by one whole room in the door's
// direction, puts the player just inside the new room, plays the door sound and tells the minimap. A door
// stays locked while any pending entry (a living enemy or an unlit switch) still names its room; once
// found clear it is unlocked for good.
// Depends on the Door and Player records, the player's door sound, the camera and its world window, and
// the minimap.
#pragma once

#include <cstdint>

class Door;
class Minimap;
class Player;

/// World units the camera moves per room sideways and up or down.
constexpr float kRoomStepX = 800.0f;
constexpr float kRoomStepY = 600.0f;
/// Where the player lands past the door, world units: sideways, and up or down.
constexpr float kDoorLandX = 240.0f;
constexpr float kDoorLandY = 200.0f;

/// Unlocks door for good when no entry of pending (count entries; null with 0) equals its room; returns
/// whether it is still locked.
bool DoorLockCheck(Door* door, const std::int32_t* pending, std::uint32_t count);

/// The player touched door while in control: the lock check; if open, the door sound, the camera one
/// room on (0 up, 1 right, 2 down, 3 left; any other direction stays), the player 240 (sideways) or 200
/// (up, down) world units past the door, the world window recomputed and the minimap told.
void DoorUse(Door* door, Player* player, Minimap* minimap, const std::int32_t* pending, std::uint32_t count);
