// Gamepads through SDL's virtual joystick (no window, no device): plugged in and out while the snapshots
// run, every button and stick read as the key it stands for, the dead zone, a press let go within one
// frame, and the right stick moving the cursor.
#include "engine/system/frame_rate.h"
#include "engine/system/gamepad.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
class GamepadTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        QXInputUseScript(nullptr);
        QXInputReset();
        SetFrameRate(60);
        index_ = Plug(&stick_);
    }
    void TearDown() override
    {
        QXGamepadCloseAll();
        QXFrameRateControllerSetFixedFrameTime(false);
        if (index_ >= 0)
            SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }

    // Every frame measures 1 / rate seconds, as a game held at that rate does.
    static void SetFrameRate(unsigned int rate)
    {
        QXFrameRateControllerInit(rate);
        QXFrameRateControllerSetFixedFrameTime(true);
    }
    // A pad with the standard layout: virtual button n is SDL's button n, virtual axis n its axis n.
    // Returns its device index; *stick is our own handle, to set the virtual state.
    int Plug(SDL_Joystick** stick)
    {
        const int pads = QXGamepadCount();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        *stick = SDL_JoystickOpen(index);
        EXPECT_NE(*stick, nullptr);
        NextFrame();
        EXPECT_EQ(QXGamepadCount(), pads + 1);
        return index;
    }
    void Unplug()
    {
        SDL_JoystickClose(stick_);
        SDL_JoystickDetachVirtual(index_);
        index_ = -1;
        NextFrame();
    }
    void Button(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
        SDL_JoystickUpdate(); // SDL reads a pad at its own pace; the change is queued as an event now
    }
    // Raw stick or trigger value; a trigger's raw range -32768..32767 is 0..32767 travel.
    void Axis(SDL_GameControllerAxis a, int value, SDL_Joystick* stick = nullptr)
    {
        SDL_JoystickSetVirtualAxis(stick ? stick : stick_, a, static_cast<Sint16>(value));
        SDL_JoystickUpdate();
    }
    static void NextFrame()
    {
        QXSysUpdate();
        QXInputUpdate();
    }
    // The codes down in this snapshot.
    static std::vector<int> Down()
    {
        std::vector<int> down;
        for (int k = 0; k < 256; ++k)
            if (QXInputCheckCurr(static_cast<std::uint8_t>(k)))
                down.push_back(k);
        return down;
    }

    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

using Keys = std::vector<int>;

TEST_F(GamepadTest, EveryControlHoldsItsKeys)
{
    struct Case
    {
        const char* name;
        SDL_GameControllerButton button; // SDL_CONTROLLER_BUTTON_INVALID: an axis
        SDL_GameControllerAxis axis;
        int value;
        Keys keys;
    } cases[] = {
        {"A", SDL_CONTROLLER_BUTTON_A, {}, 0, {0x01, 0x0D}},
        {"Y", SDL_CONTROLLER_BUTTON_Y, {}, 0, {'R'}},
        {"left shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}, 0, {'Q'}},
        {"right shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}, 0, {'E'}},
        {"Start", SDL_CONTROLLER_BUTTON_START, {}, 0, {0x1B}},
        {"D-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, {}, 0, {'W'}},
        {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, 0, {'A'}},
        {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, 0, {'S'}},
        {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {}, 0, {'D'}},
        {"B", SDL_CONTROLLER_BUTTON_B, {}, 0, {}},
        {"stick up", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -32768, {'W'}},
        {"stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, -kQXGamepadDeadZone - 1, {'A'}},
        {"stick down", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, 20000, {'S'}},
        {"stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 32767, {'D'}},
        {"stick right, resting", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, kQXGamepadDeadZone, {}},
        {"stick up, resting", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -kQXGamepadDeadZone, {}},
        {"right trigger pulled", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, {0x01}},
        {"right trigger touched", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -20000, {}},
        {"left trigger", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
        {"right stick", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID)
            Button(c.button, true);
        else
            Axis(c.axis, c.value);
        NextFrame();
        EXPECT_EQ(Down(), c.keys);
        NextFrame();
        EXPECT_EQ(Down(), c.keys) << "held";
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID)
            Button(c.button, false);
        else
            Axis(c.axis, c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
        NextFrame();
        EXPECT_EQ(Down(), Keys{}) << "let go";
    }
}

TEST_F(GamepadTest, PressLetGoWithinOneFrameCounts)
{
    NextFrame();
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    NextFrame();
    EXPECT_TRUE(QXInputCheckTriggered('E'));
    EXPECT_TRUE(QXInputCheckTriggered(0x01));
    NextFrame();
    EXPECT_TRUE(QXInputCheckReleased('E')); // what the flashlight's setting step waits for
    EXPECT_TRUE(QXInputCheckReleased(0x01));
}

TEST_F(GamepadTest, PluggedOutAndInAgainWhileRunning)
{
    Button(SDL_CONTROLLER_BUTTON_START, true);
    NextFrame();
    ASSERT_TRUE(QXInputCheckCurr(0x1B));
    Unplug();
    EXPECT_EQ(QXGamepadCount(), 0);
    EXPECT_TRUE(QXInputCheckReleased(0x1B));
    index_ = Plug(&stick_);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    NextFrame();
    EXPECT_EQ(Down(), Keys{'A'});
}

TEST_F(GamepadTest, RightStickMovesTheCursorBeyondTheDeadZone)
{
    gQXScaleX = 2.0f; // full screen doubles the client pixels a design pixel covers
    NextFrame();
    const int x0 = gQXCursorX, y0 = gQXCursorY;
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, kQXGamepadDeadZone - 100);
    Axis(SDL_CONTROLLER_AXIS_RIGHTY, -100);
    for (int i = 0; i < 10; ++i)
        NextFrame();
    EXPECT_EQ(gQXCursorX, x0) << "a resting stick keeps the cursor still";
    EXPECT_EQ(gQXCursorY, y0);

    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    NextFrame();
    const float perFrame = kQXGamepadCursorSpeed / 60.0f;
    EXPECT_EQ(gQXCursorX - x0, static_cast<int>(perFrame * 2.0f));
    EXPECT_EQ(gQXCursorDeltaX, gQXCursorX - x0);
    EXPECT_EQ(gQXCursorY, y0);

    // A small push moves slowly, its fractions of a pixel kept from frame to frame; up is -y.
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    Axis(SDL_CONTROLLER_AXIS_RIGHTY, -(kQXGamepadDeadZone + 32767) / 2);
    const int y1 = gQXCursorY;
    for (int i = 0; i < 20; ++i)
        NextFrame();
    const float push = 0.5f; // halfway from the dead zone to the end
    EXPECT_NEAR(y1 - gQXCursorY, 20 * push * push * perFrame, 1.0f);
    gQXScaleX = 1.0f;
}

TEST_F(GamepadTest, CursorSpeedIsPerSecondWhateverTheFrameRate)
{
    for (unsigned int rate : {30u, 60u, 120u, 144u})
    {
        SCOPED_TRACE(rate);
        SetFrameRate(rate);
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
        NextFrame();
        const int x0 = gQXCursorX;
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
        for (unsigned int i = 0; i < rate; ++i) // one second of frames
            NextFrame();
        EXPECT_NEAR(gQXCursorX - x0, kQXGamepadCursorSpeed, 1.0f);
    }
    // A stalled frame moves the cursor no further than the longest step.
    EXPECT_FLOAT_EQ(kQXGamepadCursorSpeed * kQXGamepadLongestStep, 72.0f);
    float dx = 0.0f, dy = 0.0f;
    QXGamepadCursorMotion(3.0, &dx, &dy);
    EXPECT_FLOAT_EQ(dx, 72.0f);
    EXPECT_FLOAT_EQ(dy, 0.0f);
}

TEST_F(GamepadTest, TwoPadsPointAsTheStrongerOnEachAxis)
{
    SDL_Joystick* second = nullptr;
    const int secondIndex = Plug(&second);
    struct Case
    {
        const char* name;
        int firstX, firstY, secondX, secondY;
        float dx, dy; // design pixels over one 60th of a second
    } cases[] = {
        {"both full right: not twice as fast", 32767, 0, 32767, 0, 12.0f, 0.0f},
        {"full right against half left", 32767, 0, -(kQXGamepadDeadZone + 32767) / 2, 0, 12.0f, 0.0f},
        {"half left against a resting stick", -(kQXGamepadDeadZone + 32767) / 2, 0, 100, 100, -3.0f, 0.0f},
        {"one pad across, the other down", 32767, 0, 0, 32767, 12.0f, 12.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, c.firstX);
        Axis(SDL_CONTROLLER_AXIS_RIGHTY, c.firstY);
        Axis(SDL_CONTROLLER_AXIS_RIGHTX, c.secondX, second);
        Axis(SDL_CONTROLLER_AXIS_RIGHTY, c.secondY, second);
        NextFrame();
        float dx = 0.0f, dy = 0.0f;
        QXGamepadCursorMotion(1.0 / 60.0, &dx, &dy);
        EXPECT_NEAR(dx, c.dx, 0.01f);
        EXPECT_NEAR(dy, c.dy, 0.01f);
    }
    SDL_JoystickClose(second);
    SDL_JoystickDetachVirtual(secondIndex);
}
} // namespace
