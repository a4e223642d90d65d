// WalledRoom: the picture of the room the camera is on with that room's walls painted into it, so that
// a lit frame draws the room and its walls as one picture. Walls are opaque, never move and come after the
// rooms in the object table, so each is drawn over the room picture; drawn as their own small quads they
// cost the rasteriser far more than the pixels they change (partial-coverage work in every tile they
// touch), and painted into the room they cost nothing a frame.
// The picture stands in only where it gives the same pixels: the room and every wall in it are drawn as
// they were when it was painted, and nothing drawn after the room and outside the picture overlaps one of
// its walls (such an object is drawn over the room but under the walls, and would otherwise show over
// them). A room or wall whose sprite does not map its texture one texel to a world unit, or that has a
// tint, an offset or a texture it cannot be painted with, stays out of the picture and is drawn as usual.
// Depends on game_object.h, sprite.h and the texture layer (read-back and textures from memory).
//
// Ownership: the walled room owns its picture's texture and sprite, and the texels it read back; Clear,
// the next picture and the destructor release them.
#pragma once

#include "game/objects/game_object.h"
#include "game/objects/sprite.h"

#include <cstddef>
#include <map>
#include <vector>

struct QXGfxTexture;

class WalledRoom
{
  public:
    WalledRoom() = default;
    ~WalledRoom();
    WalledRoom(const WalledRoom&) = delete;
    WalledRoom& operator=(const WalledRoom&) = delete;

    /// For a lit frame (every wall drawn opaque after the rooms) in which objects[room] is the room the
    /// camera is on: paints its picture with the walls among objects[firstWall, wallEnd) that lie wholly
    /// on it, when the picture was painted for another room or its parts have changed since. True when the
    /// frame may draw Picture() for the room and leave out every wall Holds names; false when it must draw
    /// as usual (no such picture, or an object outside it overlapping one of its walls).
    bool Ready(const std::vector<GameObject*>& objects, std::size_t room, std::size_t firstWall,
               std::size_t wallEnd);
    /// The painted picture: the room's sprite with the walled texture, untinted.
    Sprite* Picture() const { return m_picture; }
    /// Whether objects[index] is a wall painted into the picture.
    bool Holds(std::size_t index) const;
    /// Releases the picture and the texels read back; the next Ready paints afresh.
    void Clear();

  private:
    // One object painted into the picture, as it was then.
    struct Part
    {
        std::size_t index = 0;
        const Sprite* sprite = nullptr;
        const QXGfxTexture* texture = nullptr;
        SpriteTint tint;
        TexOffset offset;
        QXVec2 at{0.0f, 0.0f};
    };
    // A texture's texels, read back once.
    struct Texels
    {
        std::vector<unsigned char> rgba;
        int width = 0;
        int height = 0;
    };

    /// Whether every painted part is still shown, where it was, with the same look.
    bool Unchanged(const std::vector<GameObject*>& objects) const;
    /// Paints the picture of objects[room]; false when the room cannot be painted.
    bool Paint(const std::vector<GameObject*>& objects, std::size_t room, std::size_t firstWall, std::size_t wallEnd);
    /// The texels of a texture, read back on first use; null when it has no image.
    const Texels* TexelsOf(const QXGfxTexture* texture);
    /// Releases the picture alone.
    void DropPicture();

    Part m_room;
    bool m_painted = false;              // m_room names the room the last Ready painted or refused
    std::vector<Part> m_walls;           // the painted walls, in table order
    std::vector<SpriteBounds> m_wallBoxes; // their world rectangles
    SpriteBounds m_wallsBox;             // the rectangle round all of them
    Sprite* m_picture = nullptr;         // owned; null when the room could not be painted
    QXGfxTexture* m_texture = nullptr;   // owned
    std::map<const QXGfxTexture*, Texels> m_texels;
};
