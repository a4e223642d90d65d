// Collisions and interactions: one box test on colliders, the player touching an object (enemies hurt
// and knock back, batteries refill the light, traps and projectiles hurt, doors lead on, walls stop), and
// an enemy touching an object (traps and trap-fired projectiles kill it, walls bounce it).
// Depends on the game-object records (player, enemy, item, projectile, door), door use, projectile
// parking and the pending list of the gameplay state.
//
// Pending lists are the gameplay state's: count entries, each a room's table index or kPendingDone; a
// null list (count 0) stands for "none". Nothing here owns an object it is given.
#pragma once

#include <cstdint>

struct Collider;
class Enemy;
class GameObject;
class Minimap;
class Player;

/// Whether boxes a and b (world units) touch; shared edges count as contact.
bool BoxTest(const Collider& a, const Collider& b);

/// The first entry of pending equal to room (a table index) becomes kPendingDone; none equal: nothing.
void FreePendingEntry(std::int32_t* pending, std::uint32_t count, std::uint32_t room);

/// The player's contact with o, colliders as last computed: an enemy hurts and knocks back (whatever the
/// trap immunity), a battery refills up to 1.0 and is hidden, a trap hurts and grants 1.5 s immunity
/// unless already immune, a projectile hurts and is parked, a door is used while in control (door use),
/// a wall puts the player back beside it by facing or stops a knock-back. Other kinds: nothing.
void PlayerInteraction(Player* player, GameObject* o, Minimap* minimap, std::int32_t* pending,
                       std::uint32_t count);

/// The enemy's contact with o, colliders as last computed: a spike or projectile trap kills it (hidden,
/// its clip plays, one pending entry of its room freed), a wall bounces it 100 world units back along x
/// times its direction and reverses the direction, a projectile in flight fired by a trap kills it and
/// is parked. A dead (hidden) enemy takes no hit at all. Pass a null list for walls.
void EnemyHitStep(Enemy* enemy, GameObject* o, std::int32_t* pending, std::uint32_t count);
