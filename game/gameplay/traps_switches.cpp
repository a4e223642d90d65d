/*
 * Counts down a trap's cooldown and launches a parked projectile at the player, and charges a lit
 * switch until it can turn on against a matching pending entry. The two steps are independent and
 * keep no state of their own: cooldown, aim and charge persist in the Item between calls.
 */
#include "game/gameplay/traps_switches.h"

#include "game/gameplay/direction.h"
#include "game/objects/item.h"
#include "game/objects/projectile.h"
#include "game/objects/sprite.h"

#include "engine/system/frame_rate.h"

#include <cmath>

void TrapFiringStep(Item* trap, const GameObject* player, const std::vector<GameObject*>& objects,
                    std::size_t first)
{
    trap->m_fireCooldown -= QXFrameRateControllerGetFrameTime();
    if (trap->m_fireCooldown <= 0.0)
        trap->m_fireCooldown = 0.0;
    else
        return;

    for (std::size_t i = first; i < objects.size(); ++i)
    {
        GameObject* o = objects[i];
        if (o->m_type != "Projectile")
            continue;
        Projectile* shot = static_cast<Projectile*>(o);
        if (shot->m_active)
            continue;

        const QXVec2 t = trap->m_transform->m_position;
        const QXVec2 p = player->m_transform->m_position;
        trap->m_aim = {p.x - t.x, p.y - t.y};
        const float distance = std::sqrt(trap->m_aim.x * trap->m_aim.x + trap->m_aim.y * trap->m_aim.y);
        if (trap->m_range >= distance)
        {
            shot->m_transform->m_position = t;
            trap->m_aim = UnitDirection(trap->m_aim);
            shot->m_direction = trap->m_aim;
            shot->m_active = true;
        }
        // Fired or not, the trap looks again only after a whole interval.
        trap->m_fireCooldown = trap->m_fireInterval;
        // One parked projectile is enough for a look. If none is found, the cooldown stays 0 and
        // the search repeats on the next call.
        break;
    }
}

void SwitchChargeStep(Item* lightSwitch, std::int32_t* pending, std::uint32_t count)
{
    if (lightSwitch->m_charge < kSwitchFullCharge)
        lightSwitch->m_charge += kSwitchChargePerLitFrame;
    // Counting from 0 by 2, the charge passes 99 on the 50th lit call.
    const bool charged = lightSwitch->m_charge > kSwitchFullCharge - 1;
    if (lightSwitch->m_on || !charged || !pending || count == 0)
        return;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Without a match the switch stays off but charged, so later calls try again.
        if (pending[i] == static_cast<std::int32_t>(lightSwitch->m_room))
        {
            lightSwitch->m_on = true;
            pending[i] = kPendingDone;
            // Only this switch is drawn lit; the others keep their own frame.
            lightSwitch->m_sprite->m_texOffset = {0.5f, 0.0f};
            return;
        }
    }
}
