/*
 * Brings the engine up and down around the test run, and gives tests a known uniform state and a
 * pixel read-back.
 */
#include "tests/support/gl_environment.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/system/system.h"

#include <GL/glew.h>

void QXGlEnvironment::SetUp()
{
    ASSERT_EQ(QXSysInit(nullptr, 1, 800, 600, 0, 60, nullptr), 1)
        << "no window or OpenGL context: is DISPLAY set (run under xvfb-run)?";
    // A failed assertion returns from SetUp at once, so the reset runs only after a successful
    // start.
    QXSysReset();
}

void QXGlEnvironment::TearDown()
{
    QXSysExit();
}

void QXTestResetProgramUniforms()
{
    for (unsigned int mode : {1u, 2u})
    {
        // Selected first, since the setters below act on the current mode's program.
        QXGfxSetRenderMode(mode);
        QXGfxSetPosition(0, 0);
        QXGfxSetTintColor(1, 1, 1, 1);
        QXGfxSetTransparency(1);
        QXGfxSetBlendColor(0, 0, 0, 0);
    }
    QXGfxSetRenderMode(0);
}

std::array<std::uint8_t, 4> QXTestReadPixel(int x, int y)
{
    std::array<std::uint8_t, 4> rgba{};
    // A frame that has drawn nothing yet still owes its clear.
    QXGfxClearPending();
    glReadBuffer(GL_BACK);
    // This and the read buffer choice stay set in the context after the return.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}
