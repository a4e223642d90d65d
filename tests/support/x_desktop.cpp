/*
 * Checks the engine's window from outside, through X command-line tools, against what SDL reports.
 * The window id taken from SDL goes into an xwininfo call, whose text output is parsed into a
 * geometry that the expectation helper compares.
 */
#include "tests/support/x_desktop.h"

#include "engine/system/system.h"

// GoogleTest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstring>

// Returns standard output only; the exit status is dropped, and a failed popen gives an empty
// string.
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
    // SDL reads this version to learn the struct layout the caller was built with, so it must be
    // set before the query.
    SDL_VERSION(&info.version);
    if (!gQXWindowHandle || !SDL_GetWindowWMInfo(gQXWindowHandle, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

QXTestGeometry QXTestXGeometry()
{
    // xwininfo's absolute corner is the client area's place on the root; xdotool's position counts a
    // window manager's frame in twice.
    QXTestGeometry g;
    std::string out = QXTestShell("xwininfo -id " + std::to_string(QXTestXWindowId()));
    struct Field
    {
        const char* label;
        int* value;
    } fields[] = {{"Absolute upper-left X:", &g.x},
                  {"Absolute upper-left Y:", &g.y},
                  {"Width:", &g.width},
                  {"Height:", &g.height}};
    for (const Field& f : fields)
    {
        std::size_t at = out.find(f.label);
        // For "Width: 800" the scan starts after the colon, %d skips the blanks and 800 is stored;
        // a missing label leaves its field untouched.
        if (at != std::string::npos)
            std::sscanf(out.c_str() + at + std::strlen(f.label), "%d", f.value);
    }
    return g;
}

void QXTestPumpEvents()
{
    // Window changes reach the program asynchronously, so five rounds of a 20 ms wait and an
    // update spread the polling over at least 100 ms.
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
