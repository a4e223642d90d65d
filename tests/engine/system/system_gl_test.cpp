// The real window under Xvfb (1920 by 1080): placement, title, window events.
#include "tests/support/gl_environment.h"
#include "tests/support/x_desktop.h"

#include "engine/system/system.h"

#include <GL/glew.h>
#include <SDL.h>

namespace
{
// The event carries the real window's ID and only joins SDL's queue here, so each call is followed
// by a QXSysUpdate before the recorded state is checked.
void PushWindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = SDL_GetWindowID(gQXWindowHandle);
    SDL_PushEvent(&e);
}

TEST(SystemGlTest, WindowIsCentredFixedSizeAndNamed)
{
    ASSERT_NE(QXTestXWindowId(), 0u);
    EXPECT_EQ(QXSysDoesWindowExist(), 1);
    EXPECT_EQ(QXSysGetWindowHandle(), gQXWindowHandle);
    EXPECT_EQ(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(gQXWindowHandle), "Quorvix");
    QXSysSetWindowTitle("Gloamfell");
    EXPECT_STREQ(SDL_GetWindowTitle(gQXWindowHandle), "Gloamfell");
    QXTestPumpEvents();
    // Centred on the 1920 by 1080 display: (1920 - 800) / 2 = 560 and (1080 - 600) / 2 = 240.
    QXTestExpectClientArea(560, 240, 800, 600);
}

TEST(SystemGlTest, FocusAndCloseEventsAreRecordedAndThePumpGoesOn)
{
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    QXSysUpdate();
    EXPECT_EQ(gQXSysAppActive, 1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    QXSysUpdate();
    EXPECT_EQ(gQXSysAppActive, 0);

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    QXSysUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 0);
    // A further update after the close must neither fail nor set the window flag again.
    QXSysUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 0);
    // The context outlives the close so that the running state can still release its GL objects.
    EXPECT_EQ(SDL_GL_GetCurrentContext() != nullptr, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The window and its flag are globals that outlive this test, so both are put back for
    // whatever runs next in the process.
    SDL_ShowWindow(gQXWindowHandle);
    gQXWindowExists = 1;
}
} // namespace
