// The real window under Xvfb (1920 by 1080): placement, full screen, events and device input.
// Geometry is read back from the X server itself (xdotool), not from SDL's own idea of the window.
#include "tests/support/gl_environment.h"

#include "engine/system/gl_context.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <GL/glew.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>

namespace
{
struct Geometry
{
    int x = -1, y = -1, width = -1, height = -1;
};

std::string Shell(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

unsigned long XWindowId()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(gQXWindowHandle, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

// Lets the X server and SDL settle: dispatches events for a few rounds.
void Pump()
{
    for (int i = 0; i < 5; ++i)
    {
        Shell("xdotool sleep 0.02");
        QXSysUpdate();
    }
}

Geometry XGeometry()
{
    Geometry g;
    std::string out = Shell("xdotool getwindowgeometry " + std::to_string(XWindowId()));
    std::size_t p = out.find("Position: ");
    std::size_t s = out.find("Geometry: ");
    if (p != std::string::npos)
        std::sscanf(out.c_str() + p, "Position: %d,%d", &g.x, &g.y);
    if (s != std::string::npos)
        std::sscanf(out.c_str() + s, "Geometry: %dx%d", &g.width, &g.height);
    return g;
}

void ExpectGeometry(int x, int y, int width, int height)
{
    Geometry g = XGeometry();
    EXPECT_EQ(g.x, x);
    EXPECT_EQ(g.y, y);
    EXPECT_EQ(g.width, width);
    EXPECT_EQ(g.height, height);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(gQXWindowHandle, &dw, &dh);
    EXPECT_EQ(dw, width);
    EXPECT_EQ(dh, height);
}

void PushWindowEvent(Uint8 which)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    e.window.windowID = SDL_GetWindowID(gQXWindowHandle);
    SDL_PushEvent(&e);
}

// Polls the devices until done() holds; false when it never did within about two seconds.
template <typename F> bool PollUntil(F done)
{
    for (int i = 0; i < 200; ++i)
    {
        QXSysUpdate();
        QXInputUpdate();
        if (done())
            return true;
        SDL_Delay(10);
    }
    return false;
}

TEST(SystemGlTest, WindowIsCentredFixedSizeAndNamed)
{
    ASSERT_NE(XWindowId(), 0u);
    EXPECT_EQ(QXSysDoesWindowExist(), 1);
    EXPECT_EQ(QXSysGetWindowHandle(), gQXWindowHandle);
    EXPECT_EQ(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_STREQ(SDL_GetWindowTitle(gQXWindowHandle), "Quorvix");
    QXSysSetWindowTitle("Gloamfell");
    EXPECT_STREQ(SDL_GetWindowTitle(gQXWindowHandle), "Gloamfell");
    Pump();
    ExpectGeometry(560, 240, 800, 600);
}

TEST(SystemGlTest, FullScreenCoversTheScreenAndWindowedComesBack)
{
    for (int round = 0; round < 2; ++round) // twice in a row is the same as once
    {
        SCOPED_TRACE(round);
        QXToggleFullScreen(true);
        Pump();
        EXPECT_FLOAT_EQ(gQXScaleX, 2.4f);
        EXPECT_FLOAT_EQ(gQXScaleY, 1.8f);
        ExpectGeometry(0, 0, 1920, 1080);
    }
    EXPECT_TRUE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_BORDERLESS);

    // The drawable really is the whole screen: a clear reaches its far corner.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    QXSysGLSwap(gQXWindowHandle); // the context takes up a new window size at a swap
    glClear(GL_COLOR_BUFFER_BIT);
    auto corner = QXTestReadPixel(1919, 1079);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);

    // The centre of the screen is the centre of the design-size window.
    Shell("xdotool mousemove 960 540");
    EXPECT_TRUE(PollUntil([] { return gQXCursorX == 960 && gQXCursorY == 540; }));
    int x = 0, y = 0;
    QXInputGetCursorPosition(&x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);

    QXToggleFullScreen(false);
    Pump();
    EXPECT_FLOAT_EQ(gQXScaleX, 1.0f);
    EXPECT_FLOAT_EQ(gQXScaleY, 1.0f);
    ExpectGeometry(560, 240, 800, 600);
    EXPECT_FALSE(SDL_GetWindowFlags(gQXWindowHandle) & SDL_WINDOW_BORDERLESS);
}

TEST(SystemGlTest, DevicesReachTheSnapshotsByVirtualKeyCode)
{
    QXInputReset();
    Shell("xdotool mousemove 683 285"); // client pixel (123, 45) of the window at (560, 240)
    ASSERT_TRUE(PollUntil([] { return gQXCursorX == 123 && gQXCursorY == 45; }))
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
        Shell(std::string("xdotool ") + c.down);
        EXPECT_TRUE(PollUntil([&] { return QXInputCheckCurr(c.code); }));
        Shell(std::string("xdotool ") + c.up);
        EXPECT_TRUE(PollUntil([&] { return !QXInputCheckCurr(c.code); }));
        EXPECT_TRUE(QXInputCheckReleased(c.code));
    }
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
    QXSysUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 0);
    // The context outlives the close so that the running state can still release its GL objects.
    EXPECT_EQ(SDL_GL_GetCurrentContext() != nullptr, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    SDL_ShowWindow(gQXWindowHandle);
    gQXWindowExists = 1;
}
} // namespace
