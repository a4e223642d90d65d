// Projectile traps and light switches: a projectile trap looks for the player every 1.5 s of frame time
// and shoots a pool projectile at the player within its range; a switch charges while it is lit and,
// fully charged, turns on and frees one pending entry of its room. (Spike traps have no step: their
// effect lies in the collisions.) Depends on the Item, Projectile and game-object records and the
// frame-rate controller's frame time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GameObject;
class Item;

/// Pending-list entry of an enemy that is dead or a switch that is on.
constexpr std::int32_t kPendingDone = 999;
/// A switch's charge while lit: up by kSwitchChargePerLitFrame each frame to kSwitchFullCharge; above
/// kSwitchFullCharge - 1 it turns on.
constexpr std::uint32_t kSwitchFullCharge = 100;
constexpr std::uint32_t kSwitchChargePerLitFrame = 2;

/// Every Update for a shown projectile trap inside the world window: the cooldown runs down by the frame
/// time (seconds, not below 0); when it has run out and a projectile from index first of objects on is
/// parked, the trap aims at player and fires that projectile if the player is within m_range world units,
/// and waits m_fireInterval seconds again either way.
void TrapFiringStep(Item* trap, const GameObject* player, const std::vector<GameObject*>& objects,
                    std::size_t first);

/// While the switch is lit: m_charge rises by 2 up to 100; once above 99 a switch that is off turns on
/// when pending (count entries, may be null with count 0) still holds its room: that entry becomes
/// kPendingDone and this switch's sprite shows its lit half.
void SwitchChargeStep(Item* lightSwitch, std::int32_t* pending, std::uint32_t count);
