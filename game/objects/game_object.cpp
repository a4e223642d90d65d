#include "game/objects/game_object.h"

#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"

Transform::Transform()
{
    QXMtx33Identity(&m_matrix);
}

void Transform::SetZ(float z)
{
    m_z = z;
}

namespace
{
// A copy's own sprite over the template's mesh and texture; none when the template has none.
Sprite* ShareSprite(const Sprite* source)
{
    return source ? Sprite::ShareOf(*source) : nullptr;
}
} // namespace

GameObject::GameObject() = default;

GameObject::GameObject(const GameObject& source) : GameObject()
{
    m_name = source.m_name;
    m_type = source.m_type;
    m_sprite = ShareSprite(source.m_sprite);
    m_ownsComponents = false;
    if (source.m_transform)
        m_transform = new Transform(*source.m_transform);
    if (source.m_collider)
    {
        m_collider = new Collider;
        const QXVec2 at = m_transform ? m_transform->m_position : QXVec2{0.0f, 0.0f};
        // Without a sprite the box has no extent and collapses onto the position.
        const SpriteBounds bounds = m_sprite ? m_sprite->m_bounds : SpriteBounds{};
        m_collider->m_min = {bounds.minX + at.x, bounds.minY + at.y};
        m_collider->m_max = {bounds.maxX + at.x, bounds.maxY + at.y};
    }
    m_sound = source.m_sound;
}

void GameObject::PlaceCollider()
{
    if (!m_collider || !m_transform || !m_sprite)
        return;
    const QXVec2 p = m_transform->m_position;
    const SpriteBounds& b = m_sprite->m_bounds;
    m_collider->m_min = {p.x + b.minX, p.y + b.minY};
    m_collider->m_max = {p.x + b.maxX, p.y + b.maxY};
}

GameObject::~GameObject()
{
    delete m_sprite; // a shared sprite releases only itself, not its template's mesh and texture
    m_sprite = nullptr;
    delete m_transform;
    delete m_collider;
    m_transform = nullptr;
    m_collider = nullptr;
    if (m_ownsComponents)
        delete m_sound;
    m_sound = nullptr;
}

void GameObject::SetComponents(Transform* transform, Sprite* sprite, Collider* collider, SoundClip* sound)
{
    m_transform = transform;
    m_sprite = sprite;
    m_collider = collider;
    m_sound = sound;
}

void GameObject::ShareTemplate(const GameObject& source, bool shareSound, float z)
{
    m_type = source.m_type;
    m_sprite = ShareSprite(source.m_sprite);
    if (shareSound)
        m_sound = source.m_sound;
    // A copy never releases the clip it shares, whatever its template's flag: a copy of a copy that
    // owned the clip would release it a second time.
    m_ownsComponents = false;
    m_transform = new Transform;
    m_transform->SetZ(z);
    m_collider = new Collider;
}
