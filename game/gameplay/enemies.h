// Enemies: walking ("Enemy") and spitting ("EnemyWithProjectile") enemies chase the player, keep apart
// from each other, face the player on their kind's sprite sheet, and spitting enemies
// fire pool projectiles at the player. The enemy step itself (LevelOne::EnemyStep) walks the table from
// index 128 and stops once the enemy has been killed (no further hit, move or shot that frame); the
// steps it is made of are here.
// Depends on the Enemy and Projectile records, the sprite, the enemies' shared sound clip and the audio
// layer, the frame-rate controller's frame time and the world window.
//
// Speeds are world units per chase step: an enemy takes one chase step per object its scan examines
// before it meets another enemy, and one push-and-chase step per enemy after that, so it covers its
// m_speed 21 times or more per frame.
#pragma once

#include "engine/math/vector2.h"

class Enemy;
class Projectile;

/// World units an enemy stays inside the room's edges.
constexpr float kEnemyRoomMargin = 75.0f;

/// Counts the animation delay (4 down to 0, then 4 again) of one chase step.
void EnemyAnimationCount(Enemy* enemy);

/// One chase step towards target (world units): the animation count, the unit direction to target, and
/// m_speed world units along it. An enemy exactly on target keeps a (0, 0) direction and stays.
void ChaseStep(Enemy* enemy, QXVec2 target);

/// One push-and-chase step with another enemy: the animation count, 2 * m_speed world units straight
/// away from other, then the direction to target and m_speed along it from there.
void PushAndChaseStep(Enemy* enemy, const Enemy* other, QXVec2 target);

/// The sheet column (u offset) for the angle in degrees (0 to below 360) from the enemy to the player:
/// 0.5 up for 45 to 135, 0.25 left above 135 to 225, 0 down above 225 to 315, 0.75 right otherwise.
float EnemyFacingColumn(float angleDeg);

/// Degrees, 0 to below 360, counter-clockwise from +x, of the direction from `from` to `to`.
float AngleDegrees(QXVec2 from, QXVec2 to);

/// Facing and animation towards target on the enemy's own sprite: column from the
/// angle, the row back to 0 past 1.0 and on by 0.33 when the count is at 0, written as the sheet offset.
void EnemyFacing(Enemy* enemy, QXVec2 target);

/// The spitting enemy fires shot from its own position towards target (a unit direction), marked as an
/// enemy's shot, and waits m_fireInterval seconds again.
void EnemyFire(Enemy* enemy, Projectile* shot, QXVec2 target);

/// Keeps the enemy at least kEnemyRoomMargin world units inside the world window.
void ClampEnemyToRoom(Enemy* enemy);
