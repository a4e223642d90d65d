// Walls from a level's walls file in whole frames: they are drawn in the dark with the rest of the room,
// the player walking into one stops beside it, and an enemy chasing the player across one bounces back
// off it each time instead of passing. A refused walls file refuses the level.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/objects/enemy.h"
#include "game/objects/player.h"

#include "engine/graphics/graphics.h"

#include <GL/glew.h>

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
};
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
        unsigned char rgba[4] = {};
        glReadPixels(540, 299, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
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
