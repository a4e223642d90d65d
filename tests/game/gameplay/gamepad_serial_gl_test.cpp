// A gamepad playing level 1 through the real window's snapshots: SDL's virtual joystick stands in for
// the pad, and the same frames as the state loop's run (pump, snapshot, HandleInput, Update, Draw). The
// left stick walks, the right trigger switches the light, the right stick turns the beam about the
// player, Start pauses. Runs alone: the right stick moves the pointer of the shared X server.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/flashlight.h"
#include "game/objects/player.h"

#include "engine/system/gamepad.h"

#include <SDL.h>

namespace gameplay_test
{
namespace
{
class GamepadPlayTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXInputUseScript(nullptr);
        WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
        Enter(Level1);
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr);
        // The pointer on world (200, 0), to the right of the player at the start room's centre.
        QXSysWarpPointer(600, 300);
        QXInputReset();
        for (int i = 0; i < 20 && gFadeMode != Shown; ++i)
            NextFrame();
        ASSERT_EQ(gFadeMode, Shown);
    }
    void TearDown() override
    {
        SDL_JoystickClose(stick_);
        SDL_JoystickDetachVirtual(index_);
        QXSysUpdate(); // the pad is closed as it is pulled out
        GameplayTest::TearDown();
    }
    // Virtual state is read at SDL's own pace: taken up at once here, so the next pump sees it.
    void Set(SDL_GameControllerAxis axis, int value)
    {
        SDL_JoystickSetVirtualAxis(stick_, axis, static_cast<Sint16>(value));
        SDL_JoystickUpdate();
    }
    void Set(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    void NextFrame()
    {
        QXSysUpdate();
        QXInputUpdate();
        Frame();
    }

    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(GamepadPlayTest, StickWalksTriggerLightsRightStickAimsStartPauses)
{
    ASSERT_EQ(QXGamepadCount(), 1);
    Player* player = m_level.GetPlayer();
    Flashlight* light = m_level.GetFlashlight();
    const float speed = player->m_speed;

    // Walk right for ten frames, then let the stick go: it springs back into its dead zone.
    for (int i = 0; i < 10; ++i)
    {
        Set(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        NextFrame();
    }
    Set(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    NextFrame();
    NextFrame();
    EXPECT_FLOAT_EQ(player->m_transform->m_position.x, 10 * speed);
    EXPECT_FLOAT_EQ(player->m_transform->m_position.y, 0.0f);

    // The light on with the trigger; the beam points at the cursor, ahead of the player.
    Set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    NextFrame();
    Set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    NextFrame();
    ASSERT_TRUE(light->on_);
    EXPECT_NEAR(light->aim_, 0.0f, 1.0f);

    // Right stick up: the cursor climbs and the beam turns counter-clockwise towards straight up.
    Set(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    float last = light->aim_;
    for (int i = 0; i < 30; ++i)
    {
        NextFrame();
        EXPECT_GE(light->aim_, last) << "frame " << i;
        last = light->aim_;
    }
    Set(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    NextFrame();
    // 30 frames of full push move the cursor 360 pixels up, from (200, 0) to (200, 300) at the room's
    // edge, seen from the player at (30, 0).
    EXPECT_GT(light->aim_, 55.0f);
    EXPECT_LT(light->aim_, 90.0f);
    EXPECT_EQ(gQXCursorX, 600);
    EXPECT_EQ(gQXCursorY, 0);
    const float aimed = light->aim_;
    NextFrame();
    EXPECT_EQ(light->aim_, aimed) << "a resting stick holds the aim";

    // Start opens the pause menu and closes it again.
    for (bool paused : {true, false})
    {
        Set(SDL_CONTROLLER_BUTTON_START, true);
        NextFrame();
        Set(SDL_CONTROLLER_BUTTON_START, false);
        NextFrame();
        EXPECT_EQ(m_level.m_paused, paused);
    }
}
} // namespace
} // namespace gameplay_test
