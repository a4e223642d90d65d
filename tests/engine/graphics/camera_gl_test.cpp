// Camera, projection and world transforms as the shaders see them: the world window, where world points
// land on screen, the uploaded matrices, full-screen scaling and the world-matrix setters.
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/system/system.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Pixel = std::array<std::uint8_t, 4>;
const Pixel kBlack = {0, 0, 0, 255};
const Pixel kWhite = {255, 255, 255, 255};

std::array<float, 16> MatrixOf(unsigned int mode, const char* name)
{
    std::array<float, 16> value{};
    GLuint program = QXGfxShaderProgram(mode);
    glGetUniformfv(program, glGetUniformLocation(program, name), value.data());
    return value;
}

std::uint32_t Bits(float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A square of side 2 * half world units around (x, y) in model space, white.
QXGfxVertexList* Square(float x, float y, float half)
{
    const unsigned int c = 0xFFFFFFFFu;
    QXGfxMeshStart();
    QXGfxTriAdd(x - half, y - half, c, 0, 0, x + half, y - half, c, 0, 0, x + half, y + half, c, 0, 0);
    QXGfxTriAdd(x - half, y - half, c, 0, 0, x + half, y + half, c, 0, 0, x - half, y + half, c, 0, 0);
    return QXGfxMeshEnd();
}

class Camera : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QXGfxSetRenderMode(0);
        QXGfxSetCamPosition(0, 0);
        QXTestResetProgramUniforms();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        QXGfxSetRenderMode(0);
        QXGfxSetCamPosition(0, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Draws a unit world pixel whose lower-left corner is (x, y) in the colour program.
    static void DrawWorldPixel(float x, float y)
    {
        QXGfxVertexList* pixel = Square(x + 0.5f, y + 0.5f, 0.5f);
        QXGfxSetRenderMode(1);
        QXGfxSetPosition(0, 0);
        QXGfxMeshDraw(pixel, 3);
        QXGfxMeshFree(pixel);
    }
};
} // namespace

TEST_F(Camera, WorldWindowFollowsTheCamera)
{
    QXGfxSetCamPosition(100, 50);
    EXPECT_EQ(gQXWinMinX, -300.0f);
    EXPECT_EQ(gQXWinMaxX, 500.0f);
    EXPECT_EQ(gQXWinMinY, -250.0f);
    EXPECT_EQ(gQXWinMaxY, 350.0f);
    EXPECT_EQ(QXGfxGetWinMinX(), -300.0f);
    EXPECT_EQ(QXGfxGetWinMaxX(), 500.0f);
    EXPECT_EQ(QXGfxGetWinMinY(), -250.0f);
    EXPECT_EQ(QXGfxGetWinMaxY(), 350.0f);
    float x = 0, y = 0;
    QXGfxGetCamPosition(&x, &y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 50.0f);
}

TEST_F(Camera, WorldWindowCornersLandOnTheWindowCorners)
{
    QXGfxSetCamPosition(100, 50);
    DrawWorldPixel(499, 349); // the world pixel ending at (500, 350)
    EXPECT_EQ(QXTestReadPixel(799, 599), kWhite);
    EXPECT_EQ(QXTestReadPixel(798, 599), kBlack);
    EXPECT_EQ(QXTestReadPixel(799, 598), kBlack);
    DrawWorldPixel(-300, -250);
    EXPECT_EQ(QXTestReadPixel(0, 0), kWhite);
    EXPECT_EQ(QXTestReadPixel(1, 1), kBlack);
}

TEST_F(Camera, ProjectionAndViewUploadedOnSwitch)
{
    QXGfxSetCamPosition(100, 50);
    QXGfxSetRenderMode(2);
    // GL hands the matrices back column by column.
    std::array<float, 16> p = MatrixOf(2, "uPMatrix");
    EXPECT_EQ(p[0], 2.0f / 800.0f);
    EXPECT_EQ(p[5], 2.0f / 600.0f);
    EXPECT_EQ(Bits(p[10]), 0xBB033405u);
    EXPECT_EQ(Bits(p[14]), 0xBF80419Au); // row 2, column 3
    EXPECT_EQ(p[15], 1.0f);
    EXPECT_EQ(p[11], 0.0f);
    const std::array<float, 16> view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -100, -50, -60, 1};
    std::array<float, 16> v = MatrixOf(2, "uVMatrix");
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(v[i], view[i], 1e-5f) << "view element " << i;
    // The colour program keeps the view of its own last switch.
    EXPECT_NEAR(MatrixOf(1, "uVMatrix")[12], 0.0f, 1e-5f);
}

TEST_F(Camera, CameraMovedMidFrameShowsFromTheNextSwitch)
{
    QXGfxVertexList* square = Square(200, 0, 5);
    QXGfxSetRenderMode(1);
    QXGfxSetCamPosition(100, 0);
    QXGfxMeshDraw(square, 3);
    EXPECT_EQ(QXTestReadPixel(600, 300), kWhite) << "old view: camera still at 0";
    EXPECT_EQ(QXTestReadPixel(500, 300), kBlack);

    glClear(GL_COLOR_BUFFER_BIT);
    QXGfxSetRenderMode(0);
    QXGfxSetRenderMode(1);
    QXGfxMeshDraw(square, 3);
    EXPECT_EQ(QXTestReadPixel(500, 300), kWhite) << "new view after the switch";
    EXPECT_EQ(QXTestReadPixel(600, 300), kBlack);
    QXGfxMeshFree(square);
}

TEST_F(Camera, FullScreenScaleFillsTheLargerViewport)
{
    SDL_SetWindowSize(gQXWindowHandle, 1280, 768);
    SDL_PumpEvents();
    // The GL drawable takes the new size at the next swap.
    SDL_GL_SwapWindow(gQXWindowHandle);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(gQXWindowHandle, &width, &height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 768);
    gQXScaleX = 1.6f;
    gQXScaleY = 1.28f;
    glViewport(0, 0, 1280, 768);
    glClear(GL_COLOR_BUFFER_BIT);

    QXGfxSetCamPosition(100, 50);
    DrawWorldPixel(499, 349);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 768);
    DrawWorldPixel(-300, -250);
    // A world pixel is 1.6 by 1.28 screen pixels here: the corner pixels are covered, the next-but-one not.
    EXPECT_EQ(QXTestReadPixel(1279, 767), kWhite);
    EXPECT_EQ(QXTestReadPixel(0, 0), kWhite);
    EXPECT_EQ(QXTestReadPixel(1277, 765), kBlack);
    EXPECT_EQ(QXTestReadPixel(2, 2), kBlack);

    gQXScaleX = gQXScaleY = 1.0f;
    SDL_SetWindowSize(gQXWindowHandle, 800, 600);
    SDL_PumpEvents();
    SDL_GL_SwapWindow(gQXWindowHandle);
}

TEST_F(Camera, SetTransformRotatesThenTranslates)
{
    // 90 degrees counter-clockwise, then translation (10, 0).
    const QXMtx33 m = {{{0, -1, 10}, {1, 0, 0}, {0, 0, 1}}};
    QXGfxSetRenderMode(1);
    QXGfxSetTransform(&m);
    std::array<float, 16> w = MatrixOf(1, "uWorldMatrix");
    // Model (1, 0, 0, 1) -> world (10, 1, 0, 1), with w read column by column.
    EXPECT_EQ(w[0] * 1 + w[12], 10.0f);
    EXPECT_EQ(w[1] * 1 + w[13], 1.0f);
    EXPECT_EQ(w[2] + w[14], 0.0f);
    EXPECT_EQ(w[3] + w[15], 1.0f);
    EXPECT_EQ(w[10], 1.0f) << "z passes through";

    // Model (100, 0) lands at world (10, 100): pixel (410, 400).
    QXGfxVertexList* square = Square(100, 0, 3);
    QXGfxSetTransform(&m); // Square() staged only; the world matrix is still m
    QXGfxMeshDraw(square, 3);
    EXPECT_EQ(QXTestReadPixel(410, 400), kWhite);
    EXPECT_EQ(QXTestReadPixel(500, 300), kBlack);
    QXGfxMeshFree(square);
}

TEST_F(Camera, SetTransform3DUploadsRowMajorMatrix)
{
    const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QXGfxSetRenderMode(2);
    QXGfxSetTransform3D(m);
    const std::array<float, 16> columns = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    EXPECT_EQ(MatrixOf(2, "uWorldMatrix"), columns);
}

TEST_F(Camera, WorldSetterReachesOnlyTheProgramCurrentAtTheCall)
{
    QXGfxSetRenderMode(1);
    QXGfxSetPosition(5, 7);
    QXGfxSetRenderMode(2);
    EXPECT_EQ(MatrixOf(1, "uWorldMatrix")[12], 5.0f);
    EXPECT_EQ(MatrixOf(1, "uWorldMatrix")[13], 7.0f);
    EXPECT_EQ(MatrixOf(2, "uWorldMatrix")[12], 0.0f);

    QXGfxSetRenderMode(0);
    QXGfxSetPosition(9, 9);
    EXPECT_EQ(MatrixOf(1, "uWorldMatrix")[12], 5.0f);
    EXPECT_EQ(MatrixOf(2, "uWorldMatrix")[12], 0.0f);
}
