// Walls from a level's walls file in whole frames: they are drawn in the dark with the rest of the room,
// painted into the room's picture in lit frames where that shows the same pixels, the player walking into one
// stops beside it, and an enemy chasing the player across one bounces back off it each time instead of
// passing. A refused walls file refuses the level.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/objects/enemy.h"
#include "game/objects/player.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace gameplay_test
{
namespace
{
// 2 by 2 rooms, the start at the top left; the stairs of level 1 in cell 3.
const char kMap[] = "2 2\n4 0\n0 0\n";

class WallsTest : public GameplayTest
{
  protected:
    void TearDown() override
    {
        GameplayTest::TearDown();
        std::filesystem::remove(WallsFile());
    }

    static std::filesystem::path WallsFile() { return sDir / "Data" / "Levels" / "Level_1_Walls.txt"; }
    static void WriteWalls(const char* text) { std::ofstream(WallsFile()) << text; }

    Player* ThePlayer() { return m_level.GetPlayer(); }

    // Table index of an object of the level.
    std::size_t IndexOf(const GameObject* o) const
    {
        const auto& t = m_level.m_objects;
        return static_cast<std::size_t>(std::find(t.begin(), t.end(), o) - t.begin());
    }
};

// A texture's texels, read back, with the texel at column x and row y (rows from the top edge).
struct Texels
{
    explicit Texels(const QXGfxTexture* texture)
    {
        EXPECT_TRUE(QXGfxTextureReadBack(texture, &rgba, &width, &height));
    }
    std::array<int, 4> At(int x, int y) const
    {
        const std::size_t k = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]};
    }
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

// The pixel at window (x, y), rows counted bottom-up.
std::array<int, 4> WindowPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}
} // namespace

TEST_F(WallsTest, PlayerWalkingIntoAWallStopsBesideIt)
{
    // A wall 120 units left of the start: walking left, the player is put back 60 units right of it.
    WriteLevel(1, kMap, "");
    WriteWalls("1\n1 -6 0\n");
    Enter(Level1);
    ASSERT_FALSE(m_level.LevelRefused()) << m_level.m_levelFault;
    const GameObject* wall = Find("Obstacle");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->m_transform->m_position.x, -120.0f);
    EXPECT_FALSE(wall->IsHidden());

    float leftmost = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        Keys({kKeyA});
        Frame();
        leftmost = std::min(leftmost, ThePlayer()->m_transform->m_position.x);
    }
    // Without the wall 60 frames at 3 units would end at -180; one step may be taken before the push.
    EXPECT_GE(leftmost, -63.0f);
    EXPECT_EQ(ThePlayer()->m_transform->m_position.x, -60.0f);
    EXPECT_EQ(ThePlayer()->m_transform->m_position.y, 0.0f);
}

TEST_F(WallsTest, EnemyChasingAcrossAWallBouncesBackEachTime)
{
    // A walker at (240, 0) and a wall at (120, 0) between it and the player standing at the start.
    WriteLevel(1, kMap, "1 0 0 0 0 0\n1 3 0\n");
    WriteWalls("1\n1 6 0\n");
    Enter(Level1);
    ASSERT_FALSE(m_level.LevelRefused()) << m_level.m_levelFault;
    const Enemy* walker = Find<Enemy>("Enemy");
    ASSERT_NE(walker, nullptr);

    // The walker's 40-unit box touches the wall's 60-unit one at x = 170.
    int bounces = 0;
    float previous = walker->m_transform->m_position.x;
    float nearest = previous;
    for (int i = 0; i < 300; ++i)
    {
        Keys({});
        Frame();
        const float x = walker->m_transform->m_position.x;
        bounces += x > previous + 50.0f;
        nearest = std::min(nearest, x);
        previous = x;
    }
    EXPECT_GE(bounces, 3);
    EXPECT_GT(nearest, 160.0f) << "the walker came through the wall";
    EXPECT_EQ(ThePlayer()->m_health, 100.0f);
}

TEST_F(WallsTest, WallIsDrawnUnderTheDarkness)
{
    // A wall 140 units right of the player, beyond the halo the darkness keeps with the light off.
    WriteLevel(1, kMap, "");
    WriteWalls("1\n1 7 0\n");
    Enter(Level1);
    RunUntilShown();
    GameObject* wall = Find("Obstacle");
    ASSERT_NE(wall, nullptr);
    // The wall's centre from the camera at the origin: window pixel (540, 300), rows counted bottom-up.
    const auto brightness = []
    {
        const std::array<int, 4> rgba = WindowPixel(540, 299);
        return rgba[0] + rgba[1] + rgba[2];
    };
    CursorAtWorld(200.0f, 0.0f);
    Keys({});
    Frame();
    EXPECT_EQ(brightness(), 0) << "light off: the wall lies in the dark";
    Keys({kLButton});
    Frame();
    const int lit = brightness();
    EXPECT_GT(lit, 0) << "the light falls on the wall";
    CursorAtWorld(-200.0f, 0.0f);
    Keys({});
    Frame();
    EXPECT_EQ(brightness(), 0) << "the light turned away leaves the wall in the dark";

    // In the light, without the wall the floor shows there instead.
    wall->m_transform->SetZ(kHiddenZ);
    CursorAtWorld(200.0f, 0.0f);
    Keys({});
    Frame();
    EXPECT_NE(brightness(), lit) << "the wall is not drawn";
}

TEST_F(WallsTest, LitRoomIsDrawnAsOnePictureWithTheWallsWhollyOnIt)
{
    // The start room (the safe room, tinted red) spans -400..400 by -300..300. Wall 1 at (-120, 0), wall 2
    // at (-100, 20) over part of it and after it in the table.
    WriteLevel(1, kMap, "");
    WriteWalls("2\n1 -6 0\n1 -5 1\n");
    Enter(Level1);
    RunUntilShown();
    Keys({});
    Frame();
    const GameObject* walls[2] = {Find("Obstacle", 0), Find("Obstacle", 1)};
    ASSERT_NE(walls[1], nullptr);
    ASSERT_NE(m_level.m_walledRoom.Picture(), nullptr) << "no picture for the lit room";
    EXPECT_TRUE(m_level.m_walledRoom.Holds(IndexOf(walls[0])));
    EXPECT_TRUE(m_level.m_walledRoom.Holds(IndexOf(walls[1])));

    const Texels picture(m_level.m_walledRoom.Picture()->m_ptex);
    const Texels room(m_level.m_objects[m_level.m_slotCount]->m_sprite->m_ptex);
    const Texels wall(walls[0]->m_sprite->m_ptex);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    // Texel (x, y) of the picture shows world (x - 400, 300 - y). Wall 1 covers columns 250..309 and rows
    // 270..329, wall 2 columns 270..329 and rows 250..309.
    const struct
    {
        int x, y;    // picture texel
        int wx, wy;  // the wall texel expected there, or -1 for the room's
    } cases[] = {
        {255, 325, 5, 55},  // wall 1 alone, near its bottom left corner
        {300, 260, 30, 10}, // wall 2 alone, near its top
        {500, 100, -1, -1}, // bare room, tinted red
        {5, 590, -1, -1},   // its bottom left corner
    };
    for (const auto& c : cases)
    {
        const auto got = picture.At(c.x, c.y);
        if (c.wx >= 0)
        {
            EXPECT_EQ(got, wall.At(c.wx, c.wy)) << "texel " << c.x << ", " << c.y;
        }
        else
        {
            const auto r = room.At(c.x, c.y);
            EXPECT_EQ(got, (std::array<int, 4>{r[0], 0, 0, r[3]})) << "texel " << c.x << ", " << c.y;
        }
    }
    // Where the two overlap (columns and rows 270..309) the later wall shows: a texel where they differ.
    bool compared = false;
    for (int y = 270; y < 310 && !compared; ++y)
        for (int x = 270; x < 310 && !compared; ++x)
        {
            const auto second = wall.At(x - 270, y - 250);
            if (second == wall.At(x - 250, y - 270))
                continue;
            EXPECT_EQ(picture.At(x, y), second) << "texel " << x << ", " << y << " is not wall 2's";
            compared = true;
        }
    EXPECT_TRUE(compared) << "the two walls look the same all over their overlap";
}

TEST_F(WallsTest, ObjectUnderAWallStaysUnderItWhenTheRoomIsOnePicture)
{
    // A battery at (80, 0) and a wall on it, in the light aimed to the right.
    WriteLevel(1, kMap, "0 0 0 0 1 0\n1 1 0\n");
    WriteWalls("1\n1 4 0\n");
    Enter(Level1);
    RunUntilShown();
    GameObject* battery = Find("Battery");
    ASSERT_NE(battery, nullptr);
    CursorAtWorld(200.0f, 0.0f);
    Keys({kLButton});
    Frame();
    // Window (480, 299) shows the wall's centre; a column and a row inside its edges too.
    const int at[3][2] = {{480, 299}, {453, 299}, {480, 326}};
    std::array<int, 4> underWall[3];
    for (int k = 0; k < 3; ++k)
        underWall[k] = WindowPixel(at[k][0], at[k][1]);
    EXPECT_GT(underWall[0][0] + underWall[0][1] + underWall[0][2], 0) << "the light misses the wall";

    battery->m_transform->SetZ(kHiddenZ);
    Keys({});
    Frame();
    ASSERT_NE(m_level.m_walledRoom.Picture(), nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(WindowPixel(at[k][0], at[k][1]), underWall[k]) << "the battery showed over the wall";
}

TEST_F(WallsTest, RefusedWallsFileRefusesTheLevel)
{
    WriteLevel(1, kMap, "");
    WriteWalls("1\n9 0 0\n");
    testing::internal::CaptureStdout();
    Enter(Level1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_level.LevelRefused());
    EXPECT_EQ(gNextState, Menu);
    EXPECT_NE(out.find("Level_1_Walls.txt, line 2: wall 1 names room 9; rooms are 1 to 4"), std::string::npos)
        << out;
}
} // namespace gameplay_test
