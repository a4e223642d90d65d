#include "game/level/walled_room.h"

#include "engine/graphics/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
bool Overlap(const SpriteBounds& a, const SpriteBounds& b)
{
    // Strict comparisons: boxes that only share an edge, one ending at x 10 and the other starting
    // there, do not overlap.
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

SpriteBounds WorldBox(const GameObject* o)
{
    const QXVec2 p = o->m_transform->m_position;
    const SpriteBounds& b = o->m_sprite->m_bounds;
    return {p.x + b.minX, p.y + b.minY, p.x + b.maxX, p.y + b.maxY};
}

bool WholeNumber(float v)
{
    // 2.5 fails because its floor is 2; the size limit also turns away infinities and NaN before
    // callers convert the value to an index.
    return std::fabs(v) < 1e6f && std::floor(v) == v;
}

bool SameTint(const SpriteTint& a, const SpriteTint& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Painted texels must be what the sprite's draw gives them: its texture once over its quad, one texel a
// world unit, no offset.
bool PaintsAsDrawn(const Sprite* s, const SpriteBounds& box, int width, int height)
{
    return s->ShowsWholeTexture() && s->m_texOffset.u == 0.0f && s->m_texOffset.v == 0.0f &&
           box.maxX - box.minX == static_cast<float>(width) && box.maxY - box.minY == static_cast<float>(height);
}
} // namespace

WalledRoom::~WalledRoom()
{
    Clear();
}

bool WalledRoom::Ready(const std::vector<GameObject*>& objects, std::size_t room, std::size_t firstWall,
                       std::size_t wallEnd)
{
    if (room >= objects.size())
        return false;
    // A refused room has no picture, so Unchanged is not asked and Paint is not retried every
    // frame.
    if (!m_painted || m_room.index != room || (m_picture && !Unchanged(objects)))
    {
        DropPicture();
        m_painted = true;
        m_room = Part{};
        // Set before Paint, which fills m_room only on success, so that a refusal is remembered
        // for this index too.
        m_room.index = room;
        // A room that cannot be painted stays so until the camera moves on or Clear.
        if (!Paint(objects, room, firstWall, wallEnd))
            DropPicture();
    }
    if (!m_picture)
        return false;
    // An object drawn after the room and outside the picture that overlaps a painted wall lies over the
    // room but under the wall: the picture would show it over the wall.
    for (std::size_t i = room + 1; i < objects.size(); ++i)
    {
        const GameObject* o = objects[i];
        if (!o || !o->m_sprite || !o->m_transform || o->IsHidden() || Holds(i))
            continue;
        const SpriteBounds b = WorldBox(o);
        // m_wallsBox encloses every wall box, so a miss here rules them all out at once.
        if (!Overlap(b, m_wallsBox))
            continue;
        for (const SpriteBounds& w : m_wallBoxes)
        {
            // The picture is kept; only this call refuses it, and the next one tests the objects
            // again.
            if (Overlap(b, w))
                return false;
        }
    }
    return true;
}

bool WalledRoom::Holds(std::size_t index) const
{
    if (!m_picture || m_walls.empty() || index < m_walls.front().index || index > m_walls.back().index)
        return false;
    // Paint appends walls in rising index order, as the search needs. It may skip some: with 40,
    // 41 and 43 painted, 42 finds 43 and fails the equality test.
    const auto at = std::lower_bound(m_walls.begin(), m_walls.end(), index,
                                     [](const Part& p, std::size_t i) { return p.index < i; });
    return at != m_walls.end() && at->index == index;
}

void WalledRoom::Clear()
{
    DropPicture();
    // Lets a room that was refused be tried again.
    m_painted = false;
    m_room = Part{};
    m_texels.clear();
}

bool WalledRoom::Unchanged(const std::vector<GameObject*>& objects) const
{
    const auto same = [&objects](const Part& part)
    {
        const GameObject* o = part.index < objects.size() ? objects[part.index] : nullptr;
        // The recorded sprite and texture pointers are only compared, never followed; what is read
        // comes from the object as it is now.
        if (!o || o->IsHidden() || o->m_sprite != part.sprite || !o->m_transform)
            return false;
        const QXVec2 p = o->m_transform->m_position;
        const Sprite* s = o->m_sprite;
        return p.x == part.at.x && p.y == part.at.y && s->m_ptex == part.texture && SameTint(s->m_tint, part.tint) &&
               s->m_texOffset.u == part.offset.u && s->m_texOffset.v == part.offset.v;
    };
    return same(m_room) && std::all_of(m_walls.begin(), m_walls.end(), same);
}

bool WalledRoom::Paint(const std::vector<GameObject*>& objects, std::size_t room, std::size_t firstWall,
                       std::size_t wallEnd)
{
    const GameObject* r = objects[room];
    // Walls before the room are drawn under it, not over it.
    if (!r || !r->m_sprite || !r->m_transform || r->IsHidden() || r->GetType() != "Room" || firstWall <= room)
        return false;
    const Sprite* rs = r->m_sprite;
    const SpriteTint& tint = rs->m_tint;
    // A tint of 0 or 1 in each colour leaves texels exact when painted; the alpha must leave them as they are.
    const auto exact = [](float c) { return c == 0.0f || c == 1.0f; };
    if (!exact(tint.r) || !exact(tint.g) || !exact(tint.b) || tint.a != 1.0f)
        return false;
    const Texels* roomTexels = TexelsOf(rs->m_ptex);
    const SpriteBounds box = WorldBox(r);
    if (!roomTexels || !PaintsAsDrawn(rs, box, roomTexels->width, roomTexels->height))
        return false;
    const int width = roomTexels->width;
    // A copy, so the cached texels stay untinted for later pictures.
    std::vector<unsigned char> rgba = roomTexels->rgba;
    const float colours[3] = {tint.r, tint.g, tint.b};
    for (int c = 0; c < 3; ++c)
    {
        if (colours[c] != 0.0f)
            continue;
        // Four bytes a texel: for c = 1 this clears bytes 1, 5, 9 and so on.
        for (std::size_t k = static_cast<std::size_t>(c); k < rgba.size(); k += 4)
            rgba[k] = 0;
    }

    m_walls.clear();
    m_wallBoxes.clear();
    const SpriteTint untinted;
    for (std::size_t i = firstWall; i < std::min(wallEnd, objects.size()); ++i)
    {
        const GameObject* w = objects[i];
        if (!w || !w->m_sprite || !w->m_transform || w->IsHidden())
            continue;
        const Sprite* ws = w->m_sprite;
        const SpriteBounds wb = WorldBox(w);
        // Walls only partly on the room, or that cannot be painted as drawn, are drawn over the picture.
        if (wb.minX < box.minX || wb.maxX > box.maxX || wb.minY < box.minY || wb.maxY > box.maxY)
            continue;
        const Texels* wallTexels = TexelsOf(ws->m_ptex);
        // With the room's left edge at -400 and top at 300, a wall whose left is -368 and top 268
        // starts at column 32, row 32.
        const float column = wb.minX - box.minX;
        const float row = box.maxY - wb.maxY; // texel rows run from the top edge down
        if (!wallTexels || !ws->ShowsOpaque(1.0f) || !SameTint(ws->m_tint, untinted) ||
            !PaintsAsDrawn(ws, wb, wallTexels->width, wallTexels->height) || !WholeNumber(column) || !WholeNumber(row))
            continue;
        const std::size_t rowBytes = static_cast<std::size_t>(wallTexels->width) * 4;
        for (int y = 0; y < wallTexels->height; ++y)
        {
            // In a room 800 wide, row 32 and column 32 give byte (32 * 800 + 32) * 4 = 102528. The
            // containment and size tests above keep each copied row inside the buffer.
            const std::size_t to = ((static_cast<std::size_t>(row) + y) * width + static_cast<std::size_t>(column)) * 4;
            std::memcpy(&rgba[to], &wallTexels->rgba[y * rowBytes], rowBytes);
        }
        m_walls.push_back({i, ws, ws->m_ptex, ws->m_tint, ws->m_texOffset, w->m_transform->m_position});
        m_wallBoxes.push_back(wb);
    }
    if (m_walls.empty())
        return false;

    m_texture = QXGfxTextureLoadFromMemory(rgba.data(), width, roomTexels->height);
    // A failure here leaves the texture and wall lists set; Ready's DropPicture releases them.
    if (!m_texture || !m_texture->pTexName || *m_texture->pTexName == 0)
        return false;
    m_picture = Sprite::ShareOf(*rs);
    m_picture->m_ptex = m_texture;
    // The room's tint is already in the texels and would colour the walls as well if kept.
    m_picture->m_tint = untinted;
    m_picture->m_texOffset = {};
    m_room = {room, rs, rs->m_ptex, rs->m_tint, rs->m_texOffset, r->m_transform->m_position};
    m_wallsBox = m_wallBoxes.front();
    for (const SpriteBounds& b : m_wallBoxes)
        m_wallsBox = {std::min(m_wallsBox.minX, b.minX), std::min(m_wallsBox.minY, b.minY),
                      std::max(m_wallsBox.maxX, b.maxX), std::max(m_wallsBox.maxY, b.maxY)};
    return true;
}

const WalledRoom::Texels* WalledRoom::TexelsOf(const QXGfxTexture* texture)
{
    if (!texture)
        return nullptr;
    const auto found = m_texels.find(texture);
    // A failed read-back stays cached with width 0, so it is not repeated.
    if (found != m_texels.end())
        return found->second.width > 0 ? &found->second : nullptr;
    // Map entries keep their address when others are added, so Paint's room texels stay valid
    // while wall textures are read.
    Texels& t = m_texels[texture];
    if (!QXGfxTextureReadBack(texture, &t.rgba, &t.width, &t.height))
        t = Texels{};
    return t.width > 0 ? &t : nullptr;
}

void WalledRoom::DropPicture()
{
    delete m_picture;
    // Both pointers are nulled because Ready can drop twice in a row, before Paint and after it
    // fails.
    m_picture = nullptr;
    QXGfxTextureUnload(m_texture);
    m_texture = nullptr;
    m_walls.clear();
    m_wallBoxes.clear();
}
