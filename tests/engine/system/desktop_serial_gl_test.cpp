// Full screen and real device input under Xvfb (1920 by 1080): the window's placement in both modes,
// keys and buttons held and tapped, the cursor inside and outside the window. These move the one pointer
// and own the keyboard focus of the shared X server, so they run alone (the "serial" in the name).
#include "tests/support/gl_environment.h"
#include "tests/support/x_desktop.h"

#include "engine/system/gl_context.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace
{
TEST(DesktopGlTest, FullScreenCoversTheScreenAndWindowedComesBack)
{
    for (int round = 0; round < 2; ++round) // twice in a row is the same as once
    {
        SCOPED_TRACE(round);
        QXToggleFullScreen(true);
        QXTestPumpEvents();
        EXPECT_FLOAT_EQ(gQXScaleX, 2.4f);
        EXPECT_FLOAT_EQ(gQXScaleY, 1.8f);
        QXTestExpectClientArea(0, 0, 1920, 1080);
    }
    EXPECT_TRUE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_BORDERLESS);
    // Not on top: a program switched to must be able to come in front of the game.
    EXPECT_FALSE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_ALWAYS_ON_TOP);

    // The drawable really is the whole screen: a clear reaches its far corner.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    QXSysGLSwap(gQXWindowHandle); // the context takes up a new window size at a swap
    glClear(GL_COLOR_BUFFER_BIT);
    auto corner = QXTestReadPixel(1919, 1079);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);

    // The centre of the screen is the centre of the design-size window.
    QXTestShell("xdotool mousemove 960 540");
    EXPECT_TRUE(QXTestPollUntil([] { return gQXCursorX == 960 && gQXCursorY == 540; }));
    int x = 0, y = 0;
    QXInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);

    QXToggleFullScreen(false);
    QXTestPumpEvents();
    EXPECT_FLOAT_EQ(gQXScaleX, 1.0f);
    EXPECT_FLOAT_EQ(gQXScaleY, 1.0f);
    QXTestExpectClientArea(560, 240, 800, 600);
    EXPECT_FALSE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_ALWAYS_ON_TOP);
}

TEST(DesktopGlTest, LeavingFullScreenPutsTheWindowBackWhereItWas)
{
    SDL_SetWindowPosition(gQXWindowHandle, 300, 120);
    QXTestPumpEvents();
    QXTestExpectClientArea(300, 120, 800, 600);
    QXToggleFullScreen(true);
    QXTestPumpEvents();
    QXTestExpectClientArea(0, 0, 1920, 1080);
    QXToggleFullScreen(false);
    QXTestPumpEvents();
    QXTestExpectClientArea(300, 120, 800, 600);
    EXPECT_FALSE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_ALWAYS_ON_TOP);

    // Windowed once more from the window: centred, as at start-up.
    QXToggleFullScreen(false);
    QXTestPumpEvents();
    QXTestExpectClientArea(560, 240, 800, 600);
}

TEST(DesktopGlTest, CursorFollowsThePointerOutsideTheWindow)
{
    QXInputReset();
    // The window at (560, 240): screen points around it, in client pixels, then one inside.
    struct Case
    {
        int screenX, screenY, clientX, clientY;
    } cases[] = {{100, 100, -460, -140}, {1900, 1000, 1340, 760}, {50, 900, -510, 660}, {660, 290, 100, 50}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screenX);
        QXTestShell("xdotool mousemove " + std::to_string(c.screenX) + " " + std::to_string(c.screenY));
        EXPECT_TRUE(QXTestPollUntil([&] { return gQXCursorX == c.clientX && gQXCursorY == c.clientY; }))
            << gQXCursorX << "," << gQXCursorY;
    }
}

TEST(DesktopGlTest, ThePointerIsAskedOfTheServerOnlyOutsideTheWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(gQXWindowHandle, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    // Requests the snapshot sends to the X server (each one a round trip for the pointer).
    auto requests = [&]
    {
        const unsigned long before = XNextRequest(info.info.x11.display);
        QXInputUpdate();
        return XNextRequest(info.info.x11.display) - before;
    };
    QXInputReset();
    QXTestShell("xdotool mousemove 700 300"); // client pixel (140, 60) of the window at (560, 240)
    ASSERT_TRUE(QXTestPollUntil([] { return gQXCursorX == 140 && gQXCursorY == 60; }));
    EXPECT_EQ(requests(), 0u) << "inside the window";
    EXPECT_EQ(gQXCursorX, 140);
    QXTestShell("xdotool mousemove 100 100");
    ASSERT_TRUE(QXTestPollUntil([] { return gQXCursorX == -460 && gQXCursorY == -140; }));
    EXPECT_GE(requests(), 1u) << "outside the window";
    EXPECT_EQ(gQXCursorX, -460);
}

TEST(DesktopGlTest, InstantClicksAndKeyTapsAreSeenOnce)
{
    QXTestShell("xdotool mousemove 960 540");
    ASSERT_TRUE(QXTestPollUntil([] { return gQXCursorX == 400 && gQXCursorY == 300; }));
    struct Case
    {
        const char* command;
        std::uint8_t code;
    } cases[] = {{"click 1", 0x01}, {"click 3", 0x02}, {"key q", 0x51}, {"key Escape", 0x1B}, {"key Return", 0x0D}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Down and up are both at the server before the next pump: nothing is held by the snapshot time.
        QXTestShell(std::string("xdotool ") + c.command + " sleep 0.05");
        int triggered = 0, framesDown = 0;
        for (int i = 0; i < 5; ++i)
        {
            QXSysUpdate();
            QXInputUpdate();
            triggered += QXInputCheckTriggered(c.code);
            framesDown += QXInputCheckCurr(c.code);
        }
        EXPECT_EQ(triggered, 1);
        EXPECT_EQ(framesDown, 1);
    }
}

TEST(DesktopGlTest, DoubleTapsWithinOneFrameCountTwice)
{
    QXTestShell("xdotool mousemove 960 540");
    ASSERT_TRUE(QXTestPollUntil([] { return gQXCursorX == 400 && gQXCursorY == 300; }));
    struct Case
    {
        const char* command;
        std::uint8_t code;
    } cases[] = {{"key q q", 0x51}, {"key e e", 0x45}, {"click --repeat 2 --delay 1 1", 0x01}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        for (int round = 0; round < 5; ++round)
        {
            // Both taps are at the server before the next pump.
            QXTestShell(std::string("xdotool ") + c.command + " sleep 0.05");
            int presses = 0, releases = 0;
            for (int i = 0; i < 8; ++i)
            {
                QXSysUpdate();
                QXInputUpdate();
                presses += QXInputCheckTriggered(c.code);
                releases += QXInputCheckReleased(c.code);
            }
            EXPECT_EQ(presses, 2) << "round " << round;
            EXPECT_EQ(releases, 2) << "round " << round;
        }
    }
}

TEST(DesktopGlTest, DevicesReachTheSnapshotsByVirtualKeyCode)
{
    QXInputReset();
    QXTestShell("xdotool mousemove 683 285"); // client pixel (123, 45) of the window at (560, 240)
    ASSERT_TRUE(QXTestPollUntil([] { return gQXCursorX == 123 && gQXCursorY == 45; }))
        << gQXCursorX << "," << gQXCursorY;

    struct Case
    {
        const char* down;
        const char* up;
        std::uint8_t code;
    } cases[] = {
        {"keydown w", "keyup w", 0x57},           {"keydown Return", "keyup Return", 0x0D},
        {"keydown Escape", "keyup Escape", 0x1B}, {"keydown shift", "keyup shift", 0x10},
        {"keydown F5", "keyup F5", 0x74},         {"keydown 7", "keyup 7", 0x37},
        {"mousedown 1", "mouseup 1", 0x01},       {"mousedown 3", "mouseup 3", 0x02},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.down);
        QXTestShell(std::string("xdotool ") + c.down);
        EXPECT_TRUE(QXTestPollUntil([&] { return QXInputCheckCurr(c.code); }));
        QXTestShell(std::string("xdotool ") + c.up);
        EXPECT_TRUE(QXTestPollUntil([&] { return !QXInputCheckCurr(c.code); }));
        EXPECT_TRUE(QXInputCheckReleased(c.code));
    }
}
} // namespace
