// The window on a desktop with a window manager (openbox on a server of this program's own, see
// tests/support/openbox_desktop.sh): full screen is the window manager's own state and covers the
// monitor exactly, three round trips come back to the same framed place, the window is never kept on
// top, and Alt-Tab brings another program in front in both modes, the game seeing its focus lost.
#include "tests/support/gl_environment.h"
#include "tests/support/x_desktop.h"

#include "engine/system/desktop.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <SDL.h>

#include <string>

namespace
{
bool SameArea(const QXTestGeometry& a, const QXTestGeometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Describe(const QXTestGeometry& g)
{
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
           std::to_string(g.y);
}

// The window's _NET_WM_STATE as the window manager keeps it.
std::string WindowState()
{
    return QXTestShell("xprop -id " + std::to_string(QXTestXWindowId()) + " _NET_WM_STATE");
}

TEST(DesktopWmGlTest, FullScreenIsTheWindowManagersOwnAndRoundTripsDoNotCreep)
{
    ASSERT_TRUE(QXSysWindowManagerRunning(gQXWindowHandle)) << "no window manager on " << QXSysDisplayName();
    QXTestPumpEvents();
    const QXTestGeometry windowed = QXTestXGeometry();
    ASSERT_EQ(windowed.width, 800);
    ASSERT_EQ(windowed.height, 600);
    const QXTestGeometry screen{0, 0, 1920, 1080};
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        QXToggleFullScreen(true);
        EXPECT_TRUE(QXTestPollUntil([&] { return SameArea(QXTestXGeometry(), screen); }))
            << "full screen is " << Describe(QXTestXGeometry());
        EXPECT_FLOAT_EQ(gQXScaleX, 2.4f);
        EXPECT_FLOAT_EQ(gQXScaleY, 1.8f);
        EXPECT_NE(WindowState().find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << WindowState();
        EXPECT_EQ(WindowState().find("_NET_WM_STATE_ABOVE"), std::string::npos) << WindowState();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(gQXWindowHandle, &w, &h);
        EXPECT_EQ(w, 1920);
        EXPECT_EQ(h, 1080);

        QXToggleFullScreen(false);
        EXPECT_TRUE(QXTestPollUntil([&] { return SameArea(QXTestXGeometry(), windowed); }))
            << "windowed is " << Describe(QXTestXGeometry()) << ", was " << Describe(windowed);
        EXPECT_FLOAT_EQ(gQXScaleX, 1.0f);
        EXPECT_FLOAT_EQ(gQXScaleY, 1.0f);
        EXPECT_EQ(WindowState().find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << WindowState();
        EXPECT_EQ(WindowState().find("_NET_WM_STATE_ABOVE"), std::string::npos) << WindowState();
    }
    // Windowed once more from the window: the client area centred, as the placement says. SDL places the
    // client by the frame's extents, which the window manager announces after restoring the window.
    int top = 0;
    EXPECT_TRUE(QXTestPollUntil(
        [&] {
            return SDL_GetWindowBordersSize(gQXWindowHandle, &top, nullptr, nullptr, nullptr) == 0 && top > 0;
        }));
    QXToggleFullScreen(false);
    EXPECT_TRUE(QXTestPollUntil(
        [&] {
            return SameArea(QXTestXGeometry(), {560, 240, 800, 600});
        }))
        << "centred is " << Describe(QXTestXGeometry());
}

TEST(DesktopWmGlTest, AltTabBringsAnotherProgramInFrontInBothModes)
{
    QXTestShell("xmessage -name gloamfell-other -geometry 300x100+100+100 other >/dev/null 2>&1 & echo");
    std::string other;
    ASSERT_TRUE(QXTestPollUntil(
        [&]
        {
            other = QXTestShell("xdotool search --classname gloamfell-other 2>/dev/null | head -n 1");
            return !other.empty();
        }));
    other = std::to_string(std::stoul(other));
    const std::string game = std::to_string(QXTestXWindowId());
    auto active = []
    {
        std::string out = QXTestShell("xdotool getactivewindow 2>/dev/null");
        return out.empty() ? std::string() : std::to_string(std::stoul(out));
    };
    // The stacking order, bottom first, as decimal window ids.
    auto aboveGame = [&]
    {
        std::string out = QXTestShell("xprop -root -notype _NET_CLIENT_LIST_STACKING");
        std::size_t g = out.find(QXTestShell("printf '0x%x' " + game));
        std::size_t o = out.find(QXTestShell("printf '0x%x' " + other));
        return g != std::string::npos && o != std::string::npos && o > g;
    };
    for (bool full : {false, true})
    {
        SCOPED_TRACE(full ? "full screen" : "windowed");
        QXToggleFullScreen(full);
        QXTestShell("xdotool windowactivate --sync " + game);
        ASSERT_TRUE(QXTestPollUntil([&] { return gQXSysAppActive == 1 && active() == game; }));
        QXInputReset();
        bool lost = false;
        // Alt held while Tab is tapped, as a player does: openbox now and then drops an Alt-Tab whose
        // four key events arrive within a few milliseconds (one round in eight here).
        QXTestShell("xdotool keydown alt sleep 0.1 key Tab sleep 0.1 keyup alt");
        EXPECT_TRUE(QXTestPollUntil(
            [&]
            {
                lost = lost || QXInputCheckFocusLost();
                return active() == other && gQXSysAppActive == 0 && lost;
            }))
            << "active " << active() << ", game " << game << ", focus " << gQXSysAppActive;
        EXPECT_TRUE(aboveGame()) << QXTestShell("xprop -root _NET_CLIENT_LIST_STACKING");
    }
    QXToggleFullScreen(false);
    QXTestShell("xdotool windowkill " + other);
}
} // namespace
