// Meshes: the staged vertices, the GPU buffers a mesh is closed into, drawing in each render mode, the
// staging limit, the immediate primitives and the colour interpolation.
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<float> BufferContents(const QXGfxVertexList* mesh, int which, int floatsPerVertex)
{
    std::vector<float> data(mesh->vertexCount * floatsPerVertex);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->pBufferNames[which]);
    GLint size = -1;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, static_cast<GLint>(data.size() * sizeof(float)));
    if (!data.empty())
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                           data.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return data;
}

std::array<std::uint8_t, 4> Centre()
{
    return QXTestReadPixel(400, 300);
}

void StageQuad(float half, unsigned int color)
{
    QXGfxTriAdd(-half, -half, color, 0, 0, half, -half, color, 1, 0, half, half, color, 1, 1);
    QXGfxTriAdd(-half, -half, color, 0, 0, half, half, color, 1, 1, -half, half, color, 0, 1);
}

class Mesh : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QXGfxReset();
        QXGfxSetRenderMode(0);
        QXGfxSetCamPosition(0, 0);
        QXGfxSetBlendMode(0);
        QXTestResetProgramUniforms();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        QXGfxSetRenderMode(0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};
} // namespace

TEST_F(Mesh, TwoTrianglesFillThreeBuffers)
{
    QXGfxMeshStart();
    QXGfxTriAdd(1, 2, 0xFFFF0000u, 0.1f, 0.2f, 3, 4, 0x80FF4000u, 0.3f, 0.4f, 5, 6, 0x00000000u, 0.5f, 0.6f);
    QXGfxTriAdd(7, 8, 0x01020304u, 0.7f, 0.8f, 9, 10, 0xFFFFFFFFu, 0.9f, 1.0f, 11, 12, 0xFF00FF00u, 0, 0);
    QXGfxVertexList* mesh = QXGfxMeshEnd();
    ASSERT_EQ(mesh->vertexCount, 6u);

    const std::vector<float> positions = {1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0, 9, 10, 0, 11, 12, 0};
    EXPECT_EQ(BufferContents(mesh, 0, 3), positions);
    const std::vector<float> colors = {1, 0, 0, 1, 1,          64 / 255.0f, 0,          128 / 255.0f,
                                       0, 0, 0, 0, 2 / 255.0f, 3 / 255.0f,  4 / 255.0f, 1 / 255.0f,
                                       1, 1, 1, 1, 0,          1,           0,          1};
    std::vector<float> storedColors = BufferContents(mesh, 1, 4);
    ASSERT_EQ(storedColors.size(), colors.size());
    for (size_t i = 0; i < colors.size(); ++i)
        EXPECT_NEAR(storedColors[i], colors[i], 1e-6f) << "colour float " << i;
    const std::vector<float> texCoords = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0, 0};
    EXPECT_EQ(BufferContents(mesh, 2, 2), texCoords);
    QXGfxMeshFree(mesh);
}

TEST_F(Mesh, StagingCarriesOverWithoutStartAndResetDiscards)
{
    QXGfxVertexAdd(1, 1, 0xFFFFFFFFu, 0, 0);
    QXGfxVertexAdd(2, 2, 0xFFFFFFFFu, 0, 0);
    QXGfxMeshStart(); // does not empty the buffer
    QXGfxVertexAdd(3, 3, 0xFFFFFFFFu, 0, 0);
    QXGfxVertexList* first = QXGfxMeshEnd();
    EXPECT_EQ(first->vertexCount, 3u);

    QXGfxVertexAdd(4, 4, 0xFFFFFFFFu, 0, 0);
    QXGfxReset();
    QXGfxVertexAdd(5, 5, 0xFFFFFFFFu, 0, 0);
    QXGfxVertexList* second = QXGfxMeshEnd();
    ASSERT_EQ(second->vertexCount, 1u);
    EXPECT_EQ(BufferContents(second, 0, 3), (std::vector<float>{5, 5, 0}));
    QXGfxMeshFree(first);
    QXGfxMeshFree(second);
}

TEST_F(Mesh, StagingOverflowIsRefusedWithOneLine)
{
    testing::internal::CaptureStdout();
    for (unsigned int i = 0; i < QX_GFX_STAGING_CAPACITY / 3 - 1; ++i)
        QXGfxTriAdd(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    QXGfxVertexAdd(100, 0, 0, 0, 0);
    QXGfxTriAdd(200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200, 0, 0, 0, 0); // needs 3, 2 left: dropped whole
    QXGfxVertexAdd(300, 0, 0, 0, 0);
    QXGfxVertexAdd(400, 0, 0, 0, 0); // the last slot
    QXGfxVertexAdd(500, 0, 0, 0, 0); // refused
    for (int i = 0; i < 10; ++i)
        QXGfxTriAdd(600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("24576"), std::string::npos) << out;
    QXGfxVertexList* mesh = QXGfxMeshEnd();
    ASSERT_EQ(mesh->vertexCount, QX_GFX_STAGING_CAPACITY);
    std::vector<float> positions = BufferContents(mesh, 0, 3);
    const float tail[] = {positions[positions.size() - 9], positions[positions.size() - 6],
                          positions[positions.size() - 3]};
    EXPECT_EQ(tail[0], 100);
    EXPECT_EQ(tail[1], 300);
    EXPECT_EQ(tail[2], 400);
    QXGfxMeshFree(mesh);

    // The next mesh starts empty and may report its own overflow again.
    QXGfxVertexList* next = QXGfxMeshEnd();
    EXPECT_EQ(next->vertexCount, 0u);
    QXGfxMeshFree(next);
}

TEST_F(Mesh, DrawUsesTheBufferOfTheRenderMode)
{
    // Vertex colour green; texture coordinates select the red texel of a 2 by 1 texture (u >= 0.5).
    QXGfxMeshStart();
    const unsigned int green = 0xFF00FF00u;
    QXGfxTriAdd(-50, -50, green, 0.75f, 0, 50, -50, green, 0.75f, 0, 50, 50, green, 0.75f, 0);
    QXGfxTriAdd(-50, -50, green, 0.75f, 0, 50, 50, green, 0.75f, 0, -50, 50, green, 0.75f, 0);
    QXGfxVertexList* mesh = QXGfxMeshEnd();
    const std::uint8_t texels[8] = {0, 0, 255, 255, 255, 0, 0, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    struct Case
    {
        unsigned int renderMode;
        std::array<std::uint8_t, 4> expected;
    };
    const Case cases[] = {{0, {0, 0, 0, 255}}, {1, {0, 255, 0, 255}}, {2, {255, 0, 0, 255}}};
    for (const Case& c : cases)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        QXGfxSetRenderMode(c.renderMode);
        if (c.renderMode == 2)
        {
            QXGfxSetUniform1i("uTexture", 0);
            QXGfxSetUniform2f("uTextureOffset", 0, 0);
        }
        QXGfxMeshDraw(mesh, 3);
        EXPECT_EQ(Centre(), c.expected) << "render mode " << c.renderMode;
        EXPECT_EQ(QXTestReadPixel(400 + 60, 300), (std::array<std::uint8_t, 4>{0, 0, 0, 255}))
            << "outside the quad, render mode " << c.renderMode;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "render mode " << c.renderMode;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    QXGfxMeshFree(mesh);
}

// Draws leave their vertex arrays enabled for the next: what they remember must not outlive a freed mesh
// (whose buffer names GL hands out again) or a frame in which other code drew with arrays of its own.
TEST_F(Mesh, ArraysKeptBetweenDrawsFollowFreedMeshesAndOtherCode)
{
    const unsigned int red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
    QXGfxSetRenderMode(1);
    StageQuad(100, red);
    QXGfxVertexList* first = QXGfxMeshEnd();
    QXGfxMeshDraw(first, 3);
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    const unsigned int freedNames[3] = {first->pBufferNames[0], first->pBufferNames[1],
                                        first->pBufferNames[2]};
    QXGfxMeshFree(first);

    // GL may give a freed mesh's names to new buffers: here they hold a green quad.
    StageQuad(100, green);
    QXGfxVertexList* second = QXGfxMeshEnd();
    QXGfxVertexList* reused = new QXGfxVertexList{new unsigned int[3], second->vertexCount};
    for (int which = 0; which < 3; ++which)
    {
        const std::vector<float> data = BufferContents(second, which, which == 0 ? 3 : which == 1 ? 4 : 2);
        reused->pBufferNames[which] = freedNames[which];
        glBindBuffer(GL_ARRAY_BUFFER, freedNames[which]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QXGfxMeshDraw(reused, 3);
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 255, 0, 255}))
        << "buffers under a freed mesh's names";
    QXGfxMeshFree(reused);
    glClear(GL_COLOR_BUFFER_BIT);
    QXGfxMeshDraw(second, 3);
    QXGfxMeshDraw(second, 3); // the same mesh again: nothing to point anew
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));

    // Other code's draw, then a new frame: its arrays switched off and pointed elsewhere.
    StageQuad(100, blue);
    QXGfxVertexList* third = QXGfxMeshEnd();
    for (GLuint location = 0; location < 3; ++location)
    {
        glBindBuffer(GL_ARRAY_BUFFER, third->pBufferNames[location == 0 ? 1 : 0]);
        glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDisableVertexAttribArray(location);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QXGfxStart();
    QXGfxDropPendingClear();
    QXGfxMeshDraw(second, 3);
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 255, 0, 255})) << "after other code's arrays";
    QXGfxMeshDraw(third, 3);
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    QXGfxMeshFree(second);
    QXGfxMeshFree(third);
}

TEST_F(Mesh, EmptyMeshAndInvalidModeDrawNothing)
{
    QXGfxVertexList* empty = QXGfxMeshEnd();
    EXPECT_EQ(empty->vertexCount, 0u);
    StageQuad(100, 0xFFFFFFFFu);
    QXGfxVertexList* quad = QXGfxMeshEnd();

    QXGfxSetRenderMode(1);
    QXGfxMeshDraw(empty, 3);
    testing::internal::CaptureStdout();
    QXGfxMeshDraw(quad, 4);
    QXGfxMeshDraw(quad, 0xFFFFFFFFu);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Mesh Draw Mode 4 is invalid!\nMesh Draw Mode 4294967295 is invalid!\n");
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));

    QXGfxMeshDraw(quad, 3); // the same mesh in a valid mode does draw
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    QXGfxMeshFree(empty);
    QXGfxMeshFree(quad);
}

TEST_F(Mesh, LineDrawsOnlyInColourMode)
{
    // A horizontal line along world y = 0.5 across the window: pixel row 300.
    auto drawLine = [] { QXGfxLine(-400, 0.5f, 0, 1, 1, 0, 1, 400, 0.5f, 0, 1, 1, 0, 1); };
    QXGfxSetRenderMode(2);
    drawLine();
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    QXGfxSetRenderMode(0);
    drawLine();
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
    QXGfxSetRenderMode(1);
    drawLine();
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{255, 255, 0, 255}));
    EXPECT_EQ(QXTestReadPixel(400, 310), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(Mesh, PrimitivesLeaveAMeshUnderConstructionAlone)
{
    QXGfxMeshStart();
    QXGfxTriAdd(1, 2, 0xFF0000FFu, 0, 0, 3, 4, 0xFF0000FFu, 0, 0, 5, 6, 0xFF0000FFu, 0, 0);
    QXGfxSetRenderMode(1);
    QXGfxPoint(0, 0, 0, 0xFFFFFFFFu);
    QXGfxTri(0, 0, 0, 0xFFFFFFFFu, 1, 0, 0, 0xFFFFFFFFu, 0, 1, 0, 0xFFFFFFFFu);
    QXGfxQuad(0, 0, 0, 0xFFFFFFFFu, 1, 0, 0, 0xFFFFFFFFu, 1, 1, 0, 0xFFFFFFFFu, 0, 1, 0, 0xFFFFFFFFu);
    QXGfxBox(0, 0, 0, 1, 1, 1, 0xFFFFFFFFu, 0xFF000000u);
    QXGfxSphere(0, 0, 0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 8);
    QXGfxCone();
    QXGfxAxis(10);
    QXGfxVertexList* mesh = QXGfxMeshEnd();
    ASSERT_EQ(mesh->vertexCount, 3u);
    EXPECT_EQ(BufferContents(mesh, 0, 3), (std::vector<float>{1, 2, 0, 3, 4, 0, 5, 6, 0}));
    QXGfxMeshFree(mesh);
}

TEST_F(Mesh, ImmediateQuadAndAxisDrawInColourMode)
{
    // Half a pixel off, so that the axis lines through the origin run along pixel centres.
    QXGfxSetCamPosition(-0.5f, -0.5f);
    QXGfxSetRenderMode(1);
    QXGfxQuad(-10, -10, 0, 0xFF0000FFu, 10, -10, 0, 0xFF0000FFu, 10, 10, 0, 0xFF0000FFu, -10, 10, 0,
              0xFF0000FFu);
    EXPECT_EQ(Centre(), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    glClear(GL_COLOR_BUFFER_BIT);
    QXGfxAxis(100); // +x red to 80, +y green to 80
    EXPECT_EQ(QXTestReadPixel(440, 300), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(QXTestReadPixel(400, 340), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(QXTestReadPixel(490, 300), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST(ColInterp, ChannelsInterpolateTruncateAndClampT)
{
    struct Case
    {
        unsigned int c0, c1;
        float t;
        unsigned int expected;
    };
    const Case cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 0.5f, 0xFF7F7F7Fu},
        {0xFF000000u, 0xFFFFFFFFu, -3.0f, 0xFF000000u},
        {0xFF000000u, 0xFFFFFFFFu, 7.0f, 0xFFFFFFFFu},
        {0x00FF8040u, 0xFF0080C0u, 0.25f, 0x3FBF8060u},
        {0x12345678u, 0x12345678u, 0.9f, 0x12345678u},
        // Not a number: colour 0, never a float-to-int conversion of NaN. Infinities clamp.
        {0xFF000000u, 0xFFFFFFFFu, std::nanf(""), 0xFF000000u},
        {0x80FF8040u, 0xFF0080C0u, -std::nanf(""), 0x80FF8040u},
        {0xFF000000u, 0xFFFFFFFFu, INFINITY, 0xFFFFFFFFu},
        {0xFF000000u, 0xFFFFFFFFu, -INFINITY, 0xFF000000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXGfxColInterp(c.c0, c.c1, c.t), c.expected)
            << std::hex << c.c0 << " " << c.c1 << " " << c.t;
}

// The copy program stands in for the texture program only where the texture program would give the texel
// through the tint and fade alone, and then gives the very same pixels: a picture of scattered texels, some
// see-through, stretched unevenly over most of the window, drawn both ways in each texture-program state.
// Each case's writes go into the texture program while the last case's copy draw left the copy program in
// use: the texture program's draw must still show them.
TEST_F(Mesh, CopyDrawMatchesTheTextureProgramAndRunsOnlyWhereThatIsExact)
{
    const int tw = 7, th = 5;
    std::vector<std::uint8_t> texels;
    unsigned int seed = 12345;
    for (int i = 0; i < tw * th * 4; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        texels.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    QXGfxMeshStart();
    const unsigned int c = 0xFFFFFFFFu;
    QXGfxTriAdd(-333, -251, c, 0, 1, 333, -251, c, 1, 1, -333, 251, c, 0, 0);
    QXGfxTriAdd(333, -251, c, 1, 1, 333, 251, c, 1, 0, -333, 251, c, 0, 0);
    QXGfxVertexList* mesh = QXGfxMeshEnd();

    struct Case
    {
        const char* what;
        bool blending;
        float tint[4], transparency, offsetU, blendWeight;
        bool copies;
    };
    const Case cases[] = {
        {"untouched, blending off", false, {1, 1, 1, 1}, 1, 0, 0, true},
        {"untouched, see-through texels blended", true, {1, 1, 1, 1}, 1, 0, 0, true},
        {"tinted", false, {1, 0.5f, 0.3f, 1}, 1, 0, 0, true},
        {"tint alpha below 1", true, {1, 1, 1, 0.5f}, 1, 0, 0, true},
        {"faded", true, {0.7f, 1, 1, 1}, 0.5f, 0, 0, true},
        {"shifted", false, {1, 1, 1, 1}, 1, 0.25f, 0, false},
        {"blend colour", false, {1, 1, 1, 1}, 1, 0, 0.5f, false},
    };
    ASSERT_NE(QXGfxCopyProgram(false), 0u) << "the copy program links";
    ASSERT_NE(QXGfxCopyProgram(true), 0u) << "the tinted copy program links";
    float x = 10.0f;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        x += 1.0f; // a position of this case's own, to tell whether the copy program drew it
        QXGfxSetRenderMode(2);
        QXGfxSetBlendMode(k.blending ? 1 : 0);
        QXGfxSetPosition(x, -7.0f);
        QXGfxSetTintColor(k.tint[0], k.tint[1], k.tint[2], k.tint[3]);
        QXGfxSetTransparency(k.transparency);
        QXGfxSetBlendColor(0.9f, 0.1f, 0.3f, k.blendWeight);
        QXGfxSetUniform1i("uTexture", 0);
        QXGfxSetUniform2f("uTextureOffset", k.offsetU, 0);
        std::vector<std::uint8_t> pixels[2];
        for (int way = 0; way < 2; ++way)
        {
            glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            if (way == 0)
                QXGfxMeshDraw(mesh, 3);
            else
                QXGfxMeshDrawCopy(mesh);
            pixels[way].resize(800 * 600 * 4);
            glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels[way].data());
        }
        EXPECT_TRUE(pixels[0] == pixels[1]) << "the copy draw changed pixels";
        // The plain copy for an untouched picture (the driver may copy such a one faster), else the tinted.
        const bool tinted =
            k.tint[0] != 1 || k.tint[1] != 1 || k.tint[2] != 1 || k.tint[3] != 1 || k.transparency != 1;
        const GLuint copy = QXGfxCopyProgram(tinted);
        GLfloat world[16];
        glGetUniformfv(copy, glGetUniformLocation(copy, "uWorldMatrix"), world);
        EXPECT_EQ(world[12] == x, k.copies) << "copy program's x " << world[12];
        // What the texture program drew with: this case's offset and blend weight, written while the copy
        // program was in use.
        const GLuint textureProgram = QXGfxShaderProgram(2);
        GLfloat offset[2] = {}, blend[4] = {};
        glGetUniformfv(textureProgram, glGetUniformLocation(textureProgram, "uTextureOffset"), offset);
        glGetUniformfv(textureProgram, glGetUniformLocation(textureProgram, "uBlendColor"), blend);
        EXPECT_EQ(offset[0], k.offsetU);
        EXPECT_EQ(blend[3], k.blendWeight);
    }
    QXGfxSetBlendMode(0);
    QXTestResetProgramUniforms();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    QXGfxMeshFree(mesh);
}
