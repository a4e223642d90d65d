/*
 * Builds an item template in two steps and then copies it. The constructor makes the hidden sprite
 * without a texture, and MakeBattery or SetKind gives it type, name and picture. Choose the kind
 * before copying, since a copy takes the type it finds.
 */
#include "game/objects/item.h"

#include "game/objects/sprite.h"

namespace
{
struct ItemKind
{
    const char* kind;
    const char* name;
    const char* texture;
};

// Each row keeps type, name and texture together; SetKind compares only the first column.
const ItemKind kKinds[] = {
    {"Trap", "SpikeTrap", "Data\\Sprites\\SpikeTrapSprite.png"},
    {"TrapWithProjectile", "ProjectileTrap", "Data\\Sprites\\projectileTrap.png"},
    {"Switch", "Switch", "Data\\Sprites\\lightSwitchSprite.png"},
};
} // namespace

Item::Item()
{
    m_ownsComponents = true;
    m_collider = new Collider;
    m_sprite = MakeSprite(60.0f, 60.0f, 0.5f, 1.0f);
    m_transform = new Transform;
    m_transform->SetZ(kHiddenZ);
    m_fireCooldown = 0.0;
    m_fireInterval = 1.5;
    m_range = 150.0f;
    m_on = false;
    m_charge = 0;
}

Item::Item(const Item& source) : GameObject()
{
    // Only the type comes across, so a copy's name stays "GameObject"; the marker 2 counts as
    // shown, like anything but kHiddenZ.
    ShareTemplate(source, false, 2.0f);
    m_range = source.m_range;
    m_fireCooldown = source.m_fireCooldown;
    m_fireInterval = source.m_fireInterval;
    m_on = false;
    m_charge = 0;
}

void Item::MakeBattery()
{
    m_name = "Battery";
    m_type = "Battery";
    m_sprite->LoadTexture("Data\\Sprites\\battery_.png");
}

void Item::SetKind(const std::string& kind)
{
    for (const ItemKind& k : kKinds)
    {
        if (kind == k.kind)
        {
            m_type = k.kind;
            m_name = k.name;
            m_sprite->LoadTexture(k.texture);
            return;
        }
    }
}
