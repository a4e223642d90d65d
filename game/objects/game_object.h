// GameObject: the one record behind everything the game shows or simulates, with its Transform and
// Collider components (the Sprite and SoundClip components have their own headers).
// Depends on the engine's 2D math (positions, matrices); sprite.h and sound_clip.h for the shared parts.
//
// Ownership: an object always owns its Transform, its Collider and its Sprite record. A template's
// sprite owns the mesh and the texture; a copy made from a template gets a shared sprite (Sprite::ShareOf)
// that draws the template's mesh and texture with a tint and a frame of its own, so every copy shows its
// own state. The SoundClip is owned only while m_ownsComponents is true, which holds for templates;
// copies share the template's clip. Copies must not outlive their template. The state's object table
// owns the objects.
// Kinds are told apart only by m_type, compared as whole strings.
//
// Every field starts at the value zero-filled storage would give it (or the value the table of defaults
// gives), so no field is ever read before it is written, whether the object lives on the heap or not.
#pragma once

#include "engine/math/matrix3.h"
#include "engine/math/vector2.h"

#include <cstdint>
#include <string>
#include <utility>

class Sprite;
class SoundClip;

/// m_z of an object that every update and draw loop skips.
constexpr float kHiddenZ = -1.0f;

/// Position and world matrix of an object.
struct Transform
{
    /// Position (0, 0), m_z 0 (shown), identity matrix.
    Transform();
    /// Sets the shown/hidden marker: exactly kHiddenZ hides, any other value shows.
    void SetZ(float z);
    /// True only when m_z is exactly kHiddenZ.
    bool IsHidden() const { return m_z == kHiddenZ; }

    QXVec2 m_position{0.0f, 0.0f}; // world units, centre of the object, y up
    float m_z = 0.0f;              // shown/hidden marker
    QXMtx33 m_matrix;              // world matrix for objects drawn with an explicit transform
};

/// Axis-aligned box in world units.
struct Collider
{
    QXVec2 m_min{0.0f, 0.0f}; // left, bottom
    QXVec2 m_max{0.0f, 0.0f}; // right, top
};

class GameObject
{
  public:
    /// Type "default", name "GameObject", no components, owns nothing, room 0.
    GameObject();
    /// Room clone: both strings, a copy of the transform, a shared sprite of its own, a collider made from
    /// the sprite's bounds at the copied position; shares the sound clip without owning it. m_room is not
    /// copied.
    GameObject(const GameObject& source);
    GameObject& operator=(const GameObject&) = delete;
    /// Releases the sound clip when owned, and always the sprite, the transform and the collider.
    virtual ~GameObject();

    /// Copy of the kind tag.
    std::string GetType() const { return m_type; }
    /// Copy of the descriptive name.
    std::string GetName() const { return m_name; }
    void SetType(std::string type) { m_type = std::move(type); }
    void SetName(std::string name) { m_name = std::move(name); }
    /// The picture; may be null. Owned by this object (a copy's shares its template's mesh and texture).
    Sprite* GetSprite() const { return m_sprite; }
    /// Position and matrix; owned by this object.
    Transform* GetTransform() const { return m_transform; }
    void SetOwnsComponents(bool owns) { m_ownsComponents = owns; }
    /// Stores all four component pointers; this object takes them under the ownership rules above (the
    /// sprite always).
    void SetComponents(Transform* transform, Sprite* sprite, Collider* collider, SoundClip* sound);
    /// True when the object has a transform whose m_z is exactly kHiddenZ.
    bool IsHidden() const { return m_transform && m_transform->IsHidden(); }
    /// Puts the collider around the position, from the sprite's bounds (world units); nothing without a
    /// collider, a transform or a sprite.
    void PlaceCollider();

    std::string m_type = "default";
    std::string m_name = "GameObject";
    Sprite* m_sprite = nullptr;
    Transform* m_transform = nullptr;
    Collider* m_collider = nullptr;
    SoundClip* m_sound = nullptr;
    bool m_ownsComponents = false;
    std::uint32_t m_room = 0; // table index of the room object this object stands in

  protected:
    /// For the copy constructors of the specialised records: the template's type only, a shared sprite of
    /// the template's (and its sound clip when shareSound), a fresh transform with m_z z at (0, 0) and a
    /// fresh collider at (0, 0). The copy never owns the clip it shares.
    void ShareTemplate(const GameObject& source, bool shareSound, float z);
};
