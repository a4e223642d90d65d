// Projectiles: the pool of 20 shared by projectile traps and spitting enemies. A shot takes a parked
// projectile, which flies in a straight line until it leaves the room (or hits something, which parks it
// too). Depends on the Projectile record and the world window of the camera.
#pragma once

class Projectile;

/// Back into the pool: inactive, not from an enemy, no direction, speed 1 world unit per frame, at its
/// home far outside every room (1e9, 1e9).
void ParkProjectile(Projectile* projectile);

/// Every Update, wherever the projectile is: one step of m_direction times m_speed world units while in
/// flight; parked once the new position lies outside the world window.
void ProjectileStep(Projectile* projectile);
