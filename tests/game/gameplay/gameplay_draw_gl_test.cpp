// LevelOne::Draw: what the fade-in shows before the darkness and the heads-up display arrive, the
// darkness kept through the fade-out, and the heads-up display's frames as set from the battery and the
// health, with the battery fill read back from the screen.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/objects/player.h"
#include "game/objects/sprite.h"

namespace gameplay_test
{
namespace
{
class GameplayDrawTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
        Enter(Level1);
        m_player = m_level.GetPlayer();
    }

    // Whether the pixel is the fill's orange (red well above blue) rather than the empty grey.
    bool Orange(int x, int y)
    {
        const auto p = QXTestReadPixel(x, y);
        return p[0] > p[2] + 60;
    }

    Player* m_player = nullptr;
};

TEST_F(GameplayDrawTest, DuringTheFadeInTheRoomIsSeenWithoutDarkness)
{
    m_level.m_fadeAlpha = 0.5f;
    Keys({});
    Frame();
    ASSERT_EQ(gFadeMode, FadeIn);
    const auto room = QXTestReadPixel(560, 300);
    EXPECT_GT(room[0] + room[1] + room[2], 15) << "covered by the mask";
    EXPECT_FALSE(Orange(45, 45)) << "battery drawn";

    RunUntilShown();
    Keys({});
    Frame();
    // Beyond the halo that stays around the player.
    const auto dark = QXTestReadPixel(560, 300);
    EXPECT_EQ(dark[0] + dark[1] + dark[2], 0) << "the light is off once shown";
}

TEST_F(GameplayDrawTest, TheFrameOnWhichTheFadeInEndsDrawsTheMaskOverTheRoomDrawnBeforeIt)
{
    // The room, the first object, takes the fade's last step; the objects after it find the fade done.
    m_level.m_fadeAlpha = 0.995f;
    Keys({});
    Frame();
    ASSERT_EQ(gFadeMode, Shown);
    // Beyond the halo, with the light off: dark only if the mask's pass covers the room.
    const auto dark = QXTestReadPixel(560, 300);
    EXPECT_EQ(dark[0] + dark[1] + dark[2], 0) << "the room drawn before the fade-in ended is lit";
}

TEST_F(GameplayDrawTest, DuringTheFadeOutTheRoomStaysDarkOutsideTheBeam)
{
    RunUntilShown();
    // The bare room 30 units behind the player, where the mask keeps only a dim halo: inside the part of
    // the view the mask's clip leaves, so only the mask itself darkens it.
    QXGfxStart();
    m_level.m_objects[128]->m_sprite->Draw(0.0f, 0.0f, 1.0f);
    const auto bare = QXTestReadPixel(370, 300);
    const int bareHalo = bare[0] + bare[1] + bare[2];
    ASSERT_GT(bareHalo, 30);
    Keys({kLButton});
    Frame();
    // The stairs' countdown has run out: the room fades out over the next frames.
    gFadeMode = FadeOut;
    m_level.m_fadeAlpha = 1.0f;
    Keys({});
    Frame();
    ASSERT_EQ(gFadeMode, FadeOut);
    ASSERT_GT(m_level.m_fadeAlpha, 0.0f);
    const auto behind = QXTestReadPixel(250, 300);
    EXPECT_EQ(behind[0] + behind[1] + behind[2], 0) << "the room behind the player is lit";
    const auto halo = QXTestReadPixel(370, 300);
    EXPECT_LT(halo[0] + halo[1] + halo[2], bareHalo * 3 / 4) << "no mask over the fading room";
    const auto beam = QXTestReadPixel(500, 300);
    EXPECT_GT(beam[0] + beam[1] + beam[2], 15) << "the beam shows the fading room";
    EXPECT_FALSE(Orange(45, 45)) << "battery drawn";
}

TEST_F(GameplayDrawTest, BatteryFillSlidesWithTheCharge)
{
    RunUntilShown();
    // The fill is 95 wide around x 80 of the view: its left and right quarters.
    const struct
    {
        float battery;
        float u;
        bool left, right;
    } cases[] = {{1.0f, 0.0f, true, true}, {0.5f, 0.25f, true, false}, {0.0f, 0.5f, false, false}};
    for (const auto& c : cases)
    {
        m_player->m_battery = c.battery;
        QXGfxStart();
        m_level.Draw();
        EXPECT_FLOAT_EQ(m_player->m_hudBatteryFill->m_texOffset.u, c.u);
        EXPECT_EQ(Orange(45, 45), c.left) << "battery " << c.battery;
        EXPECT_EQ(Orange(112, 45), c.right) << "battery " << c.battery;
    }
}

TEST_F(GameplayDrawTest, HealthFrameFollowsTheHealthBandsAndKeepsItAtTheirEdges)
{
    RunUntilShown();
    // In this order: exactly 50 and 25 keep the frame of the health before them.
    const struct
    {
        float health;
        float v;
    } cases[] = {{100, 0.0f}, {75, 0.0f},  {70, 0.25f}, {50, 0.25f}, {45, 0.5f},
                 {25, 0.5f},  {20, 0.75f}, {50, 0.75f}, {60, 0.25f}};
    for (const auto& c : cases)
    {
        m_player->m_health = c.health;
        QXGfxStart();
        m_level.Draw();
        EXPECT_EQ(m_player->m_hudHealth->m_texOffset.v, c.v) << "health " << c.health;
        EXPECT_EQ(m_player->m_hudHealth->m_texOffset.u, 0.0f);
    }
}
} // namespace
} // namespace gameplay_test
