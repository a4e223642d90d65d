// Minimap: a small picture of the room grid in the lower right of the view, one 20 by 15 tile per room,
// showing the room the player is in, the rooms visited and the rooms not yet seen. Built anew at every
// level start, told each time the player passes a door, drawn every frame.
// Depends on game_object.h and sprite.h (tiles are drawn with Sprite::Draw) and the camera.
//
// Ownership: the three mark sprites belong to the minimap and are released by its destructor; m_marks
// only points at them. So do the three tile meshes, one per mark holding every tile that shows it, made
// again when the marks change and released by Clear and the destructor. The minimap has no sprite,
// collider or sound of its own.
#pragma once

#include "game/objects/game_object.h"

#include <cstdint>
#include <vector>

struct QXGfxVertexList;

class Minimap : public GameObject
{
  public:
    /// Shown (m_z 1), no tiles yet, owns no components; the three 20 by 15 mark sprites with
    /// "Data\Sprites\current.png", "Data\Sprites\seen.png" and "Data\Sprites\unexplored.png".
    Minimap();
    /// Releases the three mark sprites.
    ~Minimap() override;
    Minimap(const Minimap&) = delete;

    /// Puts the minimap at (0, 0) and gives cell i of count cells the tile position centre / 800 * 20,
    /// centre / 600 * 15 (centres in world units, as many as centres holds); each cell's mark stays null
    /// until Reset.
    void Build(std::uint32_t count, const std::vector<QXVec2>& centres);
    /// With one mark per cell of the rows by cols map: every cell unexplored, then the first start cell
    /// (code 4, row by row) current. With any other number of marks nothing changes.
    void Reset(const std::vector<std::vector<std::int32_t>>& map, std::uint32_t rows, std::uint32_t cols);
    /// After the camera has moved into a room: the room left shows as seen, the cell whose tile matches
    /// the camera position (world units) as current.
    void EnterRoom();
    /// Draws every cell's mark at its tile position plus the anchor (camera + (300, -200)), opaque: one
    /// draw per mark, of the tile mesh of that mark (made first when the marks changed).
    void Draw();
    /// Forgets every mark and tile position; the next Build starts afresh.
    void Clear();

    std::vector<Sprite*> m_marks;       // one per cell, row-major: the mark it shows (not owned)
    QXVec2 m_origin{0.0f, 0.0f};        // added to every tile position
    std::vector<QXVec2> m_cellPos;      // tile position of each cell relative to the anchor
    Sprite* m_markCurrent = nullptr;    // owned
    Sprite* m_markSeen = nullptr;       // owned
    Sprite* m_markUnexplored = nullptr; // owned
    std::uint32_t m_currentCell = 0;    // cell of the room the player is in

  private:
    /// Releases the tile meshes; the next Draw makes them from the marks again.
    void DropTileMeshes();
    /// One mesh per mark, in the order unexplored, seen, current: its cells' tiles around their positions.
    void MakeTileMeshes();

    QXGfxVertexList* m_tileMeshes[3] = {nullptr, nullptr, nullptr}; // owned; null until drawn
    bool m_tilesChanged = true;
};
