#include "game/level/minimap.h"

#include "game/level/level_data.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"

namespace
{
// A tile is a room shrunk by 40: neighbouring tiles touch.
const float kTileWidth = 20.0f;
const float kTileHeight = 15.0f;

// The anchor's offset from the camera: a point in the lower right quarter of the view.
const float kAnchorX = 300.0f;
const float kAnchorY = -200.0f;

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
}

void Minimap::Reset(const std::vector<std::vector<std::int32_t>>& map, std::uint32_t rows, std::uint32_t cols)
{
    if (m_marks.size() != static_cast<std::size_t>(rows) * cols || map.size() < rows)
        return;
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

void Minimap::Draw()
{
    float camX = 0.0f;
    float camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    const float anchorX = camX + kAnchorX;
    const float anchorY = camY + kAnchorY;
    // Tiles only touch, so drawing them mark by mark leaves the same picture with three texture changes
    // instead of one a tile. A cell without a mark (built but not yet reset) has nothing to show.
    for (Sprite* mark : {m_markUnexplored, m_markSeen, m_markCurrent})
    {
        if (!mark)
            continue;
        for (std::size_t i = 0; i < m_marks.size() && i < m_cellPos.size(); ++i)
        {
            if (m_marks[i] == mark)
                mark->Draw(m_cellPos[i].x + anchorX, m_cellPos[i].y + anchorY, 1.0f);
        }
    }
}

void Minimap::Clear()
{
    for (Sprite*& mark : m_marks)
        mark = nullptr;
    m_marks.clear();
    m_cellPos.clear();
}
