// Where the window goes on a display, for displays the test server does not have: a second monitor
// beside or above the first, a display of odd size. Full screen covers that display, not the first one's
// corner; the window is centred on it.
#include "engine/system/system.h"

#include <gtest/gtest.h>

namespace
{
TEST(WindowPlacementTest, FullScreenCoversItsDisplayAndTheWindowCentresOnIt)
{
    struct Case
    {
        const char* name;
        QXSysRect display, fullScreen, windowed;
    } cases[] = {
        {"first monitor", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {560, 240, 800, 600}},
        {"second monitor to the right", {1920, 0, 2560, 1440}, {1920, 0, 2560, 1440}, {2800, 420, 800, 600}},
        {"monitor above, left of the origin", {-1280, -1024, 1280, 1024}, {-1280, -1024, 1280, 1024},
         {-1040, -812, 800, 600}},
        {"odd size: integer halves", {0, 0, 1366, 767}, {0, 0, 1366, 767}, {283, 83, 800, 600}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (bool full : {true, false})
        {
            const QXSysRect want = full ? c.fullScreen : c.windowed;
            const QXSysRect got = QXSysPlaceWindow(c.display, 800, 600, full);
            EXPECT_EQ(got.x, want.x) << full;
            EXPECT_EQ(got.y, want.y) << full;
            EXPECT_EQ(got.width, want.width) << full;
            EXPECT_EQ(got.height, want.height) << full;
        }
    }
}
} // namespace
