// The graphics layer's fatal stops: a pending GL error at a check prints its block and ends the process
// with status 1, as does QX_HALT, without waiting for a key when there is no terminal.
#include "engine/graphics/graphics.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace
{
// The blocks go to the console (stdout); death tests match what the child wrote to stderr.
void ConsoleToStderr()
{
    std::fflush(stdout); // the start-up lines of the child stay out of the match
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

class FatalStopDeathTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The child starts afresh and opens its own window: no GL state is shared across a fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};
} // namespace

TEST_F(FatalStopDeathTest, GlErrorAtBlendColourPrintsItsBlockAndExits)
{
    EXPECT_EXIT(
        {
            ConsoleToStderr();
            // Never a terminal on stdin, so the key wait is skipped even when run by hand.
            freopen("/dev/null", "r", stdin);
            QXGfxSetRenderMode(1);
            glEnable(0xFFFF);   // GL_INVALID_ENUM
            glLineWidth(-1.0f); // GL_INVALID_VALUE
            QXGfxSetBlendColor(1, 1, 1, 1);
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(1),
        "^CHECK_GL_ERROR:\nLine: [0-9]+\nFunc: QXGfxSetBlendColor\nFile: "
        "\\.\\.\\\\\\.\\.\\\\src\\\\QXGraphics\n"
        "Code: 0x00000500\nMesg: \n$");
}

TEST_F(FatalStopDeathTest, GlErrorAtFrameEndNamesTheFrameEnd)
{
    EXPECT_EXIT(
        {
            ConsoleToStderr();
            freopen("/dev/null", "r", stdin);
            glEnable(0xFFFF);
            QXGfxEnd();
        },
        ::testing::ExitedWithCode(1), "^CHECK_GL_ERROR:\nLine: [0-9]+\nFunc: QXGfxEnd\n");
}

TEST_F(FatalStopDeathTest, HaltPrintsItsBlockAndMessage)
{
    EXPECT_EXIT(
        {
            ConsoleToStderr();
            freopen("/dev/null", "r", stdin);
            QX_HALT("OpenGL 2.0 is not supported!!");
        },
        ::testing::ExitedWithCode(1),
        "^HALT:\nLine: [0-9]+\nFunc: FatalStopDeathTest_HaltPrintsItsBlockAndMessage_Test::TestBody\n"
        "File: \\.\\.\\\\\\.\\.\\\\src\\\\QXGraphics\nMesg: OpenGL 2.0 is not supported!!\n$");
}
