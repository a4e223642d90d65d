#include "game/level/minimap.h"

#include "game/level/level_data.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/mesh.h"
#include "game/objects/assert_mesg.h"

namespace
{
// A tile is a room shrunk by 40: neighbouring tiles touch.
const float kTileWidth = 20.0f;
const float kTileHeight = 15.0f;

// The anchor's offset from the camera: a point in the lower right quarter of the view.
const float kAnchorX = 300.0f;
const float kAnchorY = -200.0f;

// Colour of every tile vertex, as a sprite's quad has; only the colour program would show it.
const unsigned kMarkColour = 0xFF0000FF;

Sprite* MakeMark(const char* file)
{
    Sprite* mark = MakeSprite(kTileWidth, kTileHeight);
    mark->LoadTexture(file);
    return mark;
}
} // namespace

Minimap::Minimap()
{
    m_ownsComponents = false;
    m_transform = new Transform;
    m_transform->SetZ(1.0f);
    m_markCurrent = MakeMark("Data\\Sprites\\current.png");
    m_markSeen = MakeMark("Data\\Sprites\\seen.png");
    m_markUnexplored = MakeMark("Data\\Sprites\\unexplored.png");
}

Minimap::~Minimap()
{
    DropTileMeshes();
    m_marks.clear();
    delete m_markCurrent;
    delete m_markSeen;
    delete m_markUnexplored;
}

void Minimap::Build(std::uint32_t count, const std::vector<QXVec2>& centres)
{
    m_transform->m_position = {0.0f, 0.0f};
    m_origin = m_transform->m_position;
    m_cellPos.clear();
    for (std::uint32_t i = 0; i < count && i < centres.size(); ++i)
    {
        m_cellPos.push_back({centres[i].x / kRoomWidth * kTileWidth + m_origin.x,
                             centres[i].y / kRoomHeight * kTileHeight + m_origin.y});
        m_marks.push_back(nullptr);
    }
    m_tilesChanged = true;
}

void Minimap::Reset(const std::vector<std::vector<std::int32_t>>& map, std::uint32_t rows, std::uint32_t cols)
{
    if (m_marks.size() != static_cast<std::size_t>(rows) * cols || map.size() < rows)
        return;
    m_tilesChanged = true;
    for (Sprite*& mark : m_marks)
        mark = m_markUnexplored;
    for (std::uint32_t r = 0; r < rows; ++r)
    {
        for (std::uint32_t c = 0; c < cols && c < map[r].size(); ++c)
        {
            if (map[r][c] == kCellStart)
            {
                m_currentCell = r * cols + c;
                m_marks[m_currentCell] = m_markCurrent;
                return;
            }
        }
    }
}

void Minimap::EnterRoom()
{
    m_tilesChanged = true;
    if (m_currentCell < m_marks.size())
        m_marks[m_currentCell] = m_markSeen;
    float camX = 0.0f;
    float camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    // Computed exactly as Build computes the tile positions, so a room's key matches its tile exactly.
    const QXVec2 key = {camX / kRoomWidth * kTileWidth + m_origin.x,
                        camY / kRoomHeight * kTileHeight + m_origin.y};
    for (std::uint32_t i = 0; i < m_cellPos.size() && i < m_marks.size(); ++i)
    {
        if (m_cellPos[i].x == key.x && m_cellPos[i].y == key.y)
        {
            m_currentCell = i;
            m_marks[i] = m_markCurrent;
        }
    }
}

void Minimap::DropTileMeshes()
{
    for (QXGfxVertexList*& mesh : m_tileMeshes)
    {
        QXGfxMeshFree(mesh);
        mesh = nullptr;
    }
}

void Minimap::MakeTileMeshes()
{
    DropTileMeshes();
    const Sprite* marks[3] = {m_markUnexplored, m_markSeen, m_markCurrent};
    const float hw = kTileWidth / 2.0f;
    const float hh = kTileHeight / 2.0f;
    for (int k = 0; k < 3; ++k)
    {
        // A mark's mesh holds the same quads its sprite draws, moved to the tiles: the same vertices the
        // world matrix gave them one by one, so the same pixels. A cell without a mark (built but not
        // yet reset) has no tile.
        QXGfxMeshStart();
        for (std::size_t i = 0; i < m_marks.size() && i < m_cellPos.size(); ++i)
        {
            if (!marks[k] || m_marks[i] != marks[k])
                continue;
            const float x = m_cellPos[i].x;
            const float y = m_cellPos[i].y;
            QXGfxTriAdd(x - hw, y - hh, kMarkColour, 0.0f, 1.0f, x + hw, y - hh, kMarkColour, 1.0f, 1.0f, //
                        x - hw, y + hh, kMarkColour, 0.0f, 0.0f);
            QXGfxTriAdd(x + hw, y - hh, kMarkColour, 1.0f, 1.0f, x + hw, y + hh, kMarkColour, 1.0f, 0.0f, //
                        x - hw, y + hh, kMarkColour, 0.0f, 0.0f);
        }
        m_tileMeshes[k] = QXGfxMeshEnd();
        QX_ASSERT_MESG(m_tileMeshes[k], "Minimap::Draw", "Mesg: Failed to create mesh!!");
    }
    m_tilesChanged = false;
}

void Minimap::Draw()
{
    float camX = 0.0f;
    float camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    if (m_tilesChanged)
        MakeTileMeshes();
    // Tiles only touch, so the marks may be drawn one after the other: three draws in all.
    Sprite* marks[3] = {m_markUnexplored, m_markSeen, m_markCurrent};
    for (int k = 0; k < 3; ++k)
    {
        if (marks[k] && m_tileMeshes[k] && m_tileMeshes[k]->vertexCount > 0)
            marks[k]->DrawMesh(m_tileMeshes[k], camX + kAnchorX, camY + kAnchorY, 1.0f);
    }
}

void Minimap::Clear()
{
    DropTileMeshes();
    m_tilesChanged = true;
    for (Sprite*& mark : m_marks)
        mark = nullptr;
    m_marks.clear();
    m_cellPos.clear();
}
