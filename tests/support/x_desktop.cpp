#include "tests/support/x_desktop.h"

#include "engine/system/system.h"

// GoogleTest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

std::string QXTestShell(const std::string& command)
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

unsigned long QXTestXWindowId()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!gQXWindowHandle || !SDL_GetWindowWMInfo(gQXWindowHandle, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

QXTestGeometry QXTestXGeometry()
{
    QXTestGeometry g;
    std::string out = QXTestShell("xdotool getwindowgeometry " + std::to_string(QXTestXWindowId()));
    std::size_t p = out.find("Position: ");
    std::size_t s = out.find("Geometry: ");
    if (p != std::string::npos)
        std::sscanf(out.c_str() + p, "Position: %d,%d", &g.x, &g.y);
    if (s != std::string::npos)
        std::sscanf(out.c_str() + s, "Geometry: %dx%d", &g.width, &g.height);
    return g;
}

void QXTestPumpEvents()
{
    for (int i = 0; i < 5; ++i)
    {
        QXTestShell("xdotool sleep 0.02");
        QXSysUpdate();
    }
}

void QXTestExpectClientArea(int x, int y, int width, int height)
{
    QXTestGeometry g = QXTestXGeometry();
    EXPECT_EQ(g.x, x);
    EXPECT_EQ(g.y, y);
    EXPECT_EQ(g.width, width);
    EXPECT_EQ(g.height, height);
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(gQXWindowHandle, &drawableWidth, &drawableHeight);
    EXPECT_EQ(drawableWidth, width);
    EXPECT_EQ(drawableHeight, height);
}
