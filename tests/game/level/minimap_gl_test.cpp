// The minimap on a real context: tile positions from the room centres, which mark each cell shows after
// Reset and after entering rooms through doors (camera moves), where the tiles land on screen (read back
// from the back buffer, each mark given its own solid colour), a restart, and Clear.
#include "game/level/minimap.h"

#include "game/level/level_data.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace
{
using Map = std::vector<std::vector<std::int32_t>>;
using Rgba = std::array<std::uint8_t, 4>;

const Rgba kCurrentColour = {250, 40, 40, 255};
const Rgba kSeenColour = {40, 250, 40, 255};
const Rgba kUnexploredColour = {40, 40, 250, 255};
const Rgba kBackground = {0, 0, 0, 255};

void Paint(Sprite* mark, const Rgba& colour)
{
    QXGfxTextureUnload(mark->m_ptex);
    mark->m_ptex = QXGfxTextureLoadFromMemory(colour.data(), 1, 1);
}

class MinimapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QXGfxSetCamPosition(0.0f, 0.0f);
        Paint(m_minimap.m_markCurrent, kCurrentColour);
        Paint(m_minimap.m_markSeen, kSeenColour);
        Paint(m_minimap.m_markUnexplored, kUnexploredColour);
    }
    void TearDown() override
    {
        QXGfxSetCamPosition(0.0f, 0.0f);
        QXGfxSetRenderMode(0);
    }

    // Build and Reset as a level start does.
    void Start(const Map& map)
    {
        const std::uint32_t rows = static_cast<std::uint32_t>(map.size());
        const std::uint32_t cols = static_cast<std::uint32_t>(map[0].size());
        float startRow = 0, startCol = 0;
        for (std::uint32_t k = 0; k < rows * cols; ++k)
        {
            if (map[k / cols][k % cols] == kCellStart)
            {
                startRow = static_cast<float>(k / cols);
                startCol = static_cast<float>(k % cols);
            }
        }
        m_minimap.Build(rows * cols, CellCentres(rows, cols, startRow, startCol));
        m_minimap.Reset(map, rows, cols);
    }

    // What a door passage does: the camera moves by one room, then the minimap is told.
    void Pass(float camX, float camY)
    {
        QXGfxSetCamPosition(camX, camY);
        m_minimap.EnterRoom();
    }

    // The marks of all cells as letters: c current, s seen, u unexplored, - none.
    std::string Marks() const
    {
        std::string out;
        for (const Sprite* mark : m_minimap.m_marks)
            out += mark == m_minimap.m_markCurrent      ? 'c'
                   : mark == m_minimap.m_markSeen       ? 's'
                   : mark == m_minimap.m_markUnexplored ? 'u'
                                                        : '-';
        return out;
    }

    // Clears the back buffer, draws the minimap and reads the pixel at the centre of the tile that sits
    // (dx, dy) world units from the anchor.
    Rgba DrawnAt(float dx, float dy)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        QXGfxSetRenderMode(0);
        m_minimap.Draw();
        // The anchor is 300 right of and 200 below the view's centre (400, 300 drawable pixels).
        return QXTestReadPixel(static_cast<int>(400 + 300 + dx), static_cast<int>(300 - 200 + dy));
    }

    Minimap m_minimap;
};

void ExpectColour(const Rgba& got, const Rgba& want, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(std::abs(got[i] - want[i]), 1) << what << ": channel " << i << " is " << int(got[i]);
}

const Map kTwoByThree = {{4, 0, 10}, {0, 1, 0}};
} // namespace

TEST_F(MinimapTest, NewMinimapIsShownAndOwnsNothingShared)
{
    EXPECT_EQ(m_minimap.GetTransform()->m_z, 1.0f);
    EXPECT_EQ(m_minimap.GetSprite(), nullptr);
    EXPECT_EQ(m_minimap.m_collider, nullptr);
    EXPECT_FALSE(m_minimap.m_ownsComponents);
    EXPECT_TRUE(m_minimap.m_marks.empty());
    const Sprite* mark = m_minimap.m_markSeen;
    EXPECT_EQ(mark->m_bounds.maxX - mark->m_bounds.minX, 20.0f);
    EXPECT_EQ(mark->m_bounds.maxY - mark->m_bounds.minY, 15.0f);
}

TEST_F(MinimapTest, TilePositionsFollowTheRoomCentres)
{
    Start(kTwoByThree);
    const float expected[][2] = {{0, 0}, {20, 0}, {40, 0}, {0, -15}, {20, -15}, {40, -15}};
    ASSERT_EQ(m_minimap.m_cellPos.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_minimap.m_cellPos[i].x, expected[i][0]) << i;
        EXPECT_EQ(m_minimap.m_cellPos[i].y, expected[i][1]) << i;
    }
    EXPECT_EQ(Marks(), "cuuuuu");
    EXPECT_EQ(m_minimap.m_currentCell, 0u);

    TearDown();
    m_minimap.Clear();
    Start({{0, 0, 0}, {0, 4, 0}, {0, 0, 0}});
    EXPECT_EQ(m_minimap.m_cellPos[0].x, -20.0f);
    EXPECT_EQ(m_minimap.m_cellPos[0].y, 15.0f);
    EXPECT_EQ(Marks(), "uuuucuuuu");
    EXPECT_EQ(m_minimap.m_currentCell, 4u);
}

TEST_F(MinimapTest, EnteringAndLeavingRooms)
{
    Start(kTwoByThree);
    Pass(800, 0); // through the start room's right door
    EXPECT_EQ(Marks(), "scuuuu");
    EXPECT_EQ(m_minimap.m_currentCell, 1u);
    Pass(0, 0); // back through the left door
    EXPECT_EQ(Marks(), "csuuuu");
    EXPECT_EQ(m_minimap.m_currentCell, 0u);
    Pass(0, -600);   // down
    Pass(800, -600); // right
    EXPECT_EQ(Marks(), "ssuscu");
    EXPECT_EQ(m_minimap.m_currentCell, 4u);

    // A camera off the grid marks nothing current; the room left still turns seen.
    Pass(800, -1200);
    EXPECT_EQ(Marks(), "ssussu");
    EXPECT_EQ(m_minimap.m_currentCell, 4u);
}

TEST_F(MinimapTest, RestartShowsEverythingUnexploredButTheStart)
{
    Start(kTwoByThree);
    Pass(800, 0);
    Pass(1600, 0);
    EXPECT_EQ(Marks(), "sscuuu");
    // Free clears the minimap, Initialize builds and resets it again with the camera back home.
    m_minimap.Clear();
    EXPECT_TRUE(m_minimap.m_marks.empty());
    EXPECT_TRUE(m_minimap.m_cellPos.empty());
    QXGfxSetCamPosition(0, 0);
    Start(kTwoByThree);
    EXPECT_EQ(Marks(), "cuuuuu");
    EXPECT_EQ(m_minimap.m_currentCell, 0u);
}

TEST_F(MinimapTest, ResetNeedsOneMarkPerCellAndAStartCell)
{
    m_minimap.Build(6, CellCentres(2, 3, 0, 0));
    m_minimap.Reset(kTwoByThree, 3, 3); // nine cells against six marks: nothing changes
    EXPECT_EQ(Marks(), "------");
    // Nothing to draw yet, and drawing must not touch the missing marks.
    ExpectColour(DrawnAt(0, 0), kBackground, "unreset tile");

    m_minimap.m_currentCell = 5;
    m_minimap.Reset({{0, 0, 10}, {0, 1, 0}}, 2, 3);
    EXPECT_EQ(Marks(), "uuuuuu");
    EXPECT_EQ(m_minimap.m_currentCell, 5u);
}

TEST_F(MinimapTest, TilesAreDrawnBesideTheAnchorAndMoveWithTheCamera)
{
    Start(kTwoByThree);
    // The start tile at the anchor, (300, -200) from the camera at the origin.
    ExpectColour(DrawnAt(0, 0), kCurrentColour, "start tile");
    ExpectColour(DrawnAt(20, 0), kUnexploredColour, "tile 1");
    ExpectColour(DrawnAt(40, -15), kUnexploredColour, "tile 5");
    ExpectColour(DrawnAt(60, 0), kBackground, "right of the grid");
    ExpectColour(DrawnAt(0, 15), kBackground, "above the grid");
    // Tiles touch: 20 by 15 each, so the last pixel column of tile 0 is still tile 0.
    ExpectColour(DrawnAt(9, 0), kCurrentColour, "right edge of tile 0");
    ExpectColour(DrawnAt(11, 0), kUnexploredColour, "left edge of tile 1");

    // After the right door the camera is 800 further right and the minimap with it: same screen place.
    Pass(800, 0);
    ExpectColour(DrawnAt(0, 0), kSeenColour, "start tile, left");
    ExpectColour(DrawnAt(20, 0), kCurrentColour, "tile 1, entered");
}
