// The pause menu's full-screen button on the real window: it shows the mode the window is in, the first
// click switches to the other one (full screen: the button's "on" half, the cursor then read through the
// new scale), the second click back. Runs alone: it resizes the window on the shared X server.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/objects/game_object.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"

#include "engine/system/frame_rate.h"

namespace gameplay_test
{
namespace
{
class PauseFullScreenTest : public GameplayTest
{
  protected:
    void TearDown() override
    {
        QXToggleFullScreen(false);
        GameplayTest::TearDown();
    }

    // Hover over the full-screen button (in client pixels of the current scale), then click it.
    void ClickFullScreenButton()
    {
        const QXVec2 p = m_level.m_objects[kSlotFullscreenBtn]->m_transform->m_position;
        gQXCursorX = static_cast<int>((p.x + 400.0f) * gQXScaleX);
        gQXCursorY = static_cast<int>((300.0f - p.y) * gQXScaleY);
        Keys({});
        Frame();
        ASSERT_EQ(m_level.m_hovered, kSlotFullscreenBtn) << "scale " << gQXScaleX;
        Keys({kLButton});
        Frame();
    }
};

TEST_F(PauseFullScreenTest, FirstClickAsksForFullScreenSecondForTheWindow)
{
    QXFrameRateControllerSetFixedFrameTime(true);
    WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
    Enter(Level1);
    Keys({kEscape});
    Frame();
    ASSERT_FALSE(m_level.m_pauseFullScreen);
    Sprite* button = m_level.m_objects[kSlotFullscreenBtn]->m_sprite;

    ClickFullScreenButton();
    EXPECT_TRUE(m_level.m_pauseFullScreen);
    EXPECT_EQ(button->m_texOffset.u, 0.5f);
    // The desktop of the test server is 1920 by 1080.
    EXPECT_NEAR(gQXScaleX, 2.4f, 1e-4f);
    EXPECT_NEAR(gQXScaleY, 1.8f, 1e-4f);

    ClickFullScreenButton();
    EXPECT_FALSE(m_level.m_pauseFullScreen);
    EXPECT_EQ(button->m_texOffset.u, 0.0f);
    EXPECT_EQ(gQXScaleX, 1.0f);
}
TEST_F(PauseFullScreenTest, InAWindowAlreadyFullScreenTheFirstClickGoesBackToTheWindow)
{
    QXFrameRateControllerSetFixedFrameTime(true);
    QXToggleFullScreen(true);
    WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
    Enter(Level1);
    Keys({kEscape});
    Frame();
    Sprite* button = m_level.m_objects[kSlotFullscreenBtn]->m_sprite;
    EXPECT_TRUE(m_level.m_pauseFullScreen);
    EXPECT_EQ(button->m_texOffset.u, 0.5f) << "the switch shows the window's full screen";

    ClickFullScreenButton();
    EXPECT_FALSE(QXSysIsFullScreen()) << "the first click did not change the mode";
    EXPECT_FALSE(m_level.m_pauseFullScreen);
    EXPECT_EQ(button->m_texOffset.u, 0.0f);
    EXPECT_EQ(gQXScaleX, 1.0f);
}
} // namespace
} // namespace gameplay_test
