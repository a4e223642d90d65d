// Player control: the player's input step (walking with W, A, S, D, the click of the light, Enter and R
// once dead), its movement step (trap immunity, knock-back and the hurt tint) and the limit that keeps
// the player inside the room. Depends on input, the frame-rate controller's frame time, the world window
// of the camera, the game-state globals and the Player record.
#pragma once

class Player;

/// World units the player stays inside the room's edges when walking.
constexpr float kRoomMargin = 75.0f;

/// How far the player's centre can walk from the centre of a room (half the 800 by 600 world window less
/// the margin), world units: what the level checker and the autopilot plan with.
constexpr float kWalkHalfWidth = 400.0f - kRoomMargin;
constexpr float kWalkHalfHeight = 300.0f - kRoomMargin;

/// HandleInput while the game is neither paused nor won. Dead (health 0 or less): Enter held asks for the
/// menu, R held for a restart (R wins), nothing else. In control: the click sound on a left click, one
/// step of m_speed world units per held key (W up, S down, A left, D right, all that are held), facing
/// and sheet column of the last of them, and the walking rows while a key is held.
void PlayerInputStep(Player* player);

/// Every unpaused Update: trap immunity runs down by the frame time (seconds), the animation phase
/// flips, the knock-back is damped and added to the position (world units per frame), control returns
/// once it has slowed to m_knockbackStop, and the red tint ends at the tenth step taken in control.
void PlayerMovementStep(Player* player);

/// Keeps the player at least kRoomMargin world units inside the world window.
void ClampPlayerToRoom(Player* player);
