// Render state and the two shader programs: per-program uniforms, render and blend modes, and what the
// fragment shaders draw, read back from the framebuffer.
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
using Rgba = std::array<int, 4>;

// The first four floats of a uniform (room for a whole mat4 is needed: GL writes all of it).
std::array<float, 4> UniformOf(unsigned int mode, const char* name)
{
    float value[16] = {-9.0f, -9.0f, -9.0f, -9.0f};
    GLuint program = QXGfxShaderProgram(mode);
    glGetUniformfv(program, glGetUniformLocation(program, name), value);
    return {value[0], value[1], value[2], value[3]};
}

float FloatUniformOf(unsigned int mode, const char* name)
{
    return UniformOf(mode, name)[0];
}

Rgba Pixel(int x, int y)
{
    std::array<std::uint8_t, 4> p = QXTestReadPixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void ExpectNear(const Rgba& actual, const Rgba& expected, int tolerance = 1)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// A quad covering the whole 800 by 600 world window around the origin, one colour, texture coordinates
// all (0, 0) so that the texture offset alone picks the texel.
QXGfxVertexList* FullWindowQuad(unsigned int color)
{
    QXGfxMeshStart();
    QXGfxTriAdd(-400, -300, color, 0, 0, 400, -300, color, 0, 0, 400, 300, color, 0, 0);
    QXGfxTriAdd(-400, -300, color, 0, 0, 400, 300, color, 0, 0, -400, 300, color, 0, 0);
    return QXGfxMeshEnd();
}

class RenderState : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QXGfxSetRenderMode(0);
        QXGfxSetCamPosition(0, 0);
        QXGfxSetBlendMode(0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        QXTestResetProgramUniforms();
        quad_ = FullWindowQuad(0xFF336699u);
    }
    void TearDown() override
    {
        QXGfxMeshFree(quad_);
        QXGfxSetBlendMode(0);
        QXGfxSetRenderMode(0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    QXGfxVertexList* quad_ = nullptr;
};
} // namespace

// Runs first (before any fixture writes uniforms): the start-up state of both programs.
TEST(GraphicsStartUp, ColourProgramCurrentAndOnlyItsUniformsSet)
{
    EXPECT_EQ(QXGfxGetRenderMode(), 1u);
    EXPECT_EQ(UniformOf(1, "uTintColor"), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(FloatUniformOf(1, "uTransparencyValue"), 1.0f);
    // Never written while the texture program was current: GL's zero after linking.
    EXPECT_EQ(UniformOf(2, "uTintColor"), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(FloatUniformOf(2, "uTransparencyValue"), 0.0f);
    EXPECT_EQ(QXGetWindowWidth(), 800);
    EXPECT_EQ(QXGetWindowHeight(), 600);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 4.0f) << "clear colour white";
}

TEST_F(RenderState, SettersWriteOnlyTheCurrentProgram)
{
    QXGfxSetRenderMode(1);
    QXGfxSetTintColor(0.25f, 0.5f, 0.75f, 1.0f);
    QXGfxSetTransparency(0.5f);
    QXGfxSetBlendColor(0.1f, 0.2f, 0.3f, 0.4f);
    QXGfxSetRenderMode(2);
    QXGfxSetTintColor(0.5f, 0.5f, 0.5f, 0.5f);

    EXPECT_EQ(UniformOf(1, "uTintColor"), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(FloatUniformOf(1, "uTransparencyValue"), 0.5f);
    EXPECT_EQ(UniformOf(1, "uBlendColor"), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(UniformOf(2, "uTintColor"), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(FloatUniformOf(2, "uTransparencyValue"), 1.0f);
    EXPECT_EQ(UniformOf(2, "uBlendColor"), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(RenderState, ModeZeroWritesNoProgramAndRaisesNoError)
{
    QXGfxSetRenderMode(0);
    EXPECT_EQ(Shader::GetUniformLocation("uTintColor"), -1);
    QXGfxSetTintColor(0.3f, 0.3f, 0.3f, 0.3f);
    QXGfxSetTransparency(0.3f);
    QXGfxSetBlendColor(0.3f, 0.3f, 0.3f, 0.3f); // its error check would end the process on a GL error
    QXGfxSetPosition(50, 50);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (unsigned int mode : {1u, 2u})
    {
        EXPECT_EQ(UniformOf(mode, "uTintColor"), (std::array<float, 4>{1, 1, 1, 1})) << "mode " << mode;
        EXPECT_EQ(FloatUniformOf(mode, "uTransparencyValue"), 1.0f) << "mode " << mode;
        EXPECT_EQ(UniformOf(mode, "uBlendColor"), (std::array<float, 4>{0, 0, 0, 0})) << "mode " << mode;
        EXPECT_EQ(UniformOf(mode, "uWorldMatrix")[3], 0.0f) << "world matrix untouched, mode " << mode;
    }
}

TEST_F(RenderState, SwitchingToTheCurrentModeUploadsNothing)
{
    QXGfxSetRenderMode(2);
    GLuint program = QXGfxShaderProgram(2);
    const GLfloat marker[16] = {7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7};
    glUniformMatrix4fv(glGetUniformLocation(program, "uPMatrix"), 1, GL_FALSE, marker);
    glViewport(0, 0, 10, 10);

    QXGfxSetRenderMode(2);
    QXGfxSetRenderMode(3);
    QXGfxSetRenderMode(0xFFFFFFFFu);
    EXPECT_EQ(QXGfxGetRenderMode(), 2u);
    EXPECT_EQ(FloatUniformOf(2, "uPMatrix"), 7.0f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 10);

    // A real switch uploads again: 2 / 800 and the full viewport.
    QXGfxSetRenderMode(1);
    QXGfxSetRenderMode(2);
    EXPECT_FLOAT_EQ(FloatUniformOf(2, "uPMatrix"), 2.0f / 800.0f);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

// A write of an unchanged value is left out, so what the layer remembers must follow each program: a
// value written into one program, or into programs since rebuilt, does not count for another.
TEST_F(RenderState, UnchangedWritesAreLeftOutPerProgramAndRebuiltProgramsTakeThemAgain)
{
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    QXGfxSetRenderMode(2);
    QXGfxSetTintColor(tint[0], tint[1], tint[2], tint[3]);
    QXGfxSetRenderMode(1);
    QXGfxSetTintColor(tint[0], tint[1], tint[2], tint[3]);
    for (unsigned int mode : {1u, 2u})
        EXPECT_EQ(UniformOf(mode, "uTintColor"), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}))
            << "mode " << mode;

    // -0 and 0 are different bits: a write of the other is made.
    QXGfxSetRenderMode(2);
    QXGfxSetUniform2f("uTextureOffset", 0.0f, 0.0f);
    QXGfxSetUniform2f("uTextureOffset", -0.0f, 0.0f);
    EXPECT_TRUE(std::signbit(FloatUniformOf(2, "uTextureOffset")));

    Shader::Destroy();
    Shader::Create();
    for (unsigned int mode : {1u, 2u})
    {
        QXGfxSetRenderMode(mode);
        QXGfxSetTintColor(tint[0], tint[1], tint[2], tint[3]);
        EXPECT_EQ(UniformOf(mode, "uTintColor"), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}))
            << "rebuilt, mode " << mode;
        EXPECT_EQ(Shader::GetUniformLocation("uTintColor"),
                  glGetUniformLocation(QXGfxShaderProgram(mode), "uTintColor"))
            << "rebuilt, mode " << mode;
    }
    QXTestResetProgramUniforms();
}

TEST_F(RenderState, BlendModesAndUnknownModeKeepsState)
{
    struct Case
    {
        unsigned int mode;
        GLboolean enabled;
        GLint dst; // checked only while enabled
    };
    const Case cases[] = {{1, GL_TRUE, GL_ONE_MINUS_SRC_ALPHA},
                          {2, GL_TRUE, GL_ONE},
                          {3, GL_TRUE, GL_ONE},
                          {0, GL_FALSE, 0},
                          {7, GL_FALSE, 0}};
    for (const Case& c : cases)
    {
        QXGfxSetBlendMode(c.mode);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.enabled) << "mode " << c.mode;
        if (c.enabled)
        {
            GLint src = 0, dst = 0;
            glGetIntegerv(GL_BLEND_SRC_RGB, &src);
            glGetIntegerv(GL_BLEND_DST_RGB, &dst);
            EXPECT_EQ(src, GL_SRC_ALPHA) << "mode " << c.mode;
            EXPECT_EQ(dst, c.dst) << "mode " << c.mode;
        }
    }
}

TEST_F(RenderState, FrameEndLeavesModeZero)
{
    QXGfxSetRenderMode(2);
    QXGfxEnd();
    EXPECT_EQ(QXGfxGetRenderMode(), 0u);
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

// Colour program: vertex colour 0xFF336699 = (51, 102, 153, 255).
TEST_F(RenderState, ColourShaderBlendTintAndTransparency)
{
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    ASSERT_GE(alphaBits, 8) << "the alpha checks need an alpha channel";

    struct Case
    {
        const char* what;
        std::array<float, 4> blend, tint;
        float transparency;
        Rgba expected;
    };
    const Case cases[] = {
        {"blend alpha 0 leaves the colour", {1, 1, 1, 0}, {1, 1, 1, 1}, 1, {51, 102, 153, 255}},
        {"blend alpha 1 takes the blend RGB", {1, 0, 1, 1}, {1, 1, 1, 1}, 1, {255, 0, 255, 255}},
        {"blend alpha 0.5 is halfway", {1, 1, 1, 0.5f}, {1, 1, 1, 1}, 1, {153, 178, 204, 255}},
        {"tint multiplies every channel", {0, 0, 0, 0}, {1, 0.5f, 0, 0.5f}, 1, {51, 51, 0, 128}},
        {"blend then tint", {1, 1, 1, 1}, {0.5f, 1, 0.25f, 1}, 1, {128, 255, 64, 255}},
        {"transparency multiplies alpha only", {0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, {51, 102, 153, 128}},
    };
    QXGfxSetRenderMode(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        glClear(GL_COLOR_BUFFER_BIT);
        QXGfxSetBlendColor(c.blend[0], c.blend[1], c.blend[2], c.blend[3]);
        QXGfxSetTintColor(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
        QXGfxSetTransparency(c.transparency);
        QXGfxMeshDraw(quad_, 3);
        ExpectNear(Pixel(400, 300), c.expected);
        ExpectNear(Pixel(0, 0), c.expected);
        ExpectNear(Pixel(799, 599), c.expected);
    }
}

// The clip box turned a quarter: from the origin (100, 50), 0 to 40 along +y and 0 to 20 along -x, so
// world x 80 to 100 by y 50 to 90 (pixels 480 to 500 by 350 to 390). Both programs clip alike.
TEST_F(RenderState, ClipToBoxKeepsOnlyTheTurnedRectangleUntilClipOff)
{
    const Rgba drawn{51, 102, 153, 255};
    const Rgba none{0, 0, 0, 0};
    for (unsigned int mode : {1u, 2u})
    {
        SCOPED_TRACE(mode == 1 ? "colour program" : "texture program");
        QXGfxSetRenderMode(mode);
        QXGfxSetBlendColor(mode == 2 ? 0.2f : 0.0f, mode == 2 ? 0.4f : 0.0f, mode == 2 ? 0.6f : 0.0f,
                           mode == 2 ? 1.0f : 0.0f);
        QXGfxSetTintColor(1, 1, 1, 1);
        QXGfxSetTransparency(1);

        glClear(GL_COLOR_BUFFER_BIT);
        QXGfxClipToBox(100.0f, 50.0f, 0.0f, 1.0f, 0.0f, 0.0f, 40.0f, 20.0f);
        QXGfxMeshDraw(quad_, 3);
        ExpectNear(Pixel(490, 370), drawn);
        ExpectNear(Pixel(481, 351), drawn);
        ExpectNear(Pixel(499, 389), drawn);
        for (auto [x, y] : {std::pair{502, 370}, std::pair{478, 370}, std::pair{490, 392},
                            std::pair{490, 348}, std::pair{400, 300}, std::pair{0, 0}})
            ExpectNear(Pixel(x, y), none, 0);

        glClear(GL_COLOR_BUFFER_BIT);
        QXGfxClipToBox(100.0f, 50.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 20.0f); // no length: nothing passes
        QXGfxMeshDraw(quad_, 3);
        ExpectNear(Pixel(490, 370), none, 0);
        ExpectNear(Pixel(400, 300), none, 0);

        QXGfxClipOff();
        QXGfxMeshDraw(quad_, 3);
        ExpectNear(Pixel(0, 0), drawn);
        ExpectNear(Pixel(799, 599), drawn);
        QXGfxSetRenderMode(0);
    }
}

// The same turned box (world x 80 to 100 by y 50 to 90): a rectangle counts as cut away only when it
// lies more than a unit beyond one plane, the box's sides or an extra edge.
TEST_F(RenderState, ClipExcludesOnlyWhatOnePlaneCutsAwayWhole)
{
    struct Case
    {
        const char* what;
        float x0, y0, x1, y1;
        bool excluded;
    };
    const Case cases[] = {
        {"inside", 85, 60, 95, 80, false},
        {"straddling the right side", 95, 60, 120, 80, false},
        {"wholly right", 102, 60, 120, 80, true},
        {"left, within a unit", 70, 60, 79.5f, 80, false},
        {"wholly below", 85, 20, 95, 48, true},
        {"past a corner", 102, 92, 110, 100, true},
        {"covering the whole box", 0, 0, 200, 200, false},
        {"beyond the edge x + y >= 150 only", 80, 50, 85, 55, true},
        {"touching that edge", 80, 50, 100, 55, false},
    };
    EXPECT_FALSE(QXGfxClipExcludes(102, 60, 120, 80)) << "no limit in force";
    // along = y - 50, across = 100 - x: along - across >= 0 is x + y >= 150.
    const float edge[1][3] = {{1.0f, -1.0f, 0.0f}};
    QXGfxClipToBox(100.0f, 50.0f, 0.0f, 1.0f, 0.0f, 0.0f, 40.0f, 20.0f, edge, 1);
    for (const Case& c : cases)
        EXPECT_EQ(QXGfxClipExcludes(c.x0, c.y0, c.x1, c.y1), c.excluded) << c.what;

    QXGfxClipToBox(100.0f, 50.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 20.0f); // no length: nothing passes
    EXPECT_TRUE(QXGfxClipExcludes(85, 60, 95, 80));
    QXGfxClipOff();
    EXPECT_FALSE(QXGfxClipExcludes(102, 60, 120, 80));
}

TEST_F(RenderState, TransparencyBlendsOverTheBackground)
{
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    QXGfxSetBlendMode(1);
    QXGfxSetRenderMode(1);
    QXGfxSetBlendColor(1, 1, 1, 1);
    QXGfxSetTransparency(0.25f);
    QXGfxMeshDraw(quad_, 3);
    // 0.25 white over 0.75 blue; alpha blends the same way: 0.25 * 0.25 + 0.75 = 0.8125.
    ExpectNear(Pixel(400, 300), {64, 64, 255, 207}, 2);

    glClear(GL_COLOR_BUFFER_BIT);
    QXGfxSetTransparency(0);
    QXGfxMeshDraw(quad_, 3);
    ExpectNear(Pixel(400, 300), {0, 0, 255, 255}, 0);
}

// Texture program over a 3 by 3 texture, clamped at its edges so that a coordinate of exactly 1.0 shows
// the last texel and a wrongly wrapped 1.0 (to 0.0) would show the first. Texel (i, j) has colour
// (40 + 100 i, 40 + 100 j, 7), j counting rows from the first uploaded (v = 0).
class TextureShader : public RenderState
{
  protected:
    void SetUp() override
    {
        RenderState::SetUp();
        std::array<std::uint8_t, 36> texels{};
        for (int j = 0; j < 3; ++j)
        {
            for (int i = 0; i < 3; ++i)
            {
                std::uint8_t* t = &texels[(j * 3 + i) * 4];
                t[0] = static_cast<std::uint8_t>(40 + 100 * i);
                t[1] = static_cast<std::uint8_t>(40 + 100 * j);
                t[2] = 7;
                t[3] = 255;
            }
        }
        glGenTextures(1, &texture_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        QXGfxSetRenderMode(2);
        QXGfxSetUniform1i("uTexture", 0);
    }
    void TearDown() override
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture_);
        RenderState::TearDown();
    }
    static Rgba Texel(int i, int j) { return {40 + 100 * i, 40 + 100 * j, 7, 255}; }
    GLuint texture_ = 0;
};

TEST_F(TextureShader, OffsetAboveOneWrapsOnceExactlyOneStays)
{
    struct Case
    {
        float u, v;
        Rgba expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, Texel(1, 1)},   {1.0f, 0.0f, Texel(2, 0)},  {0.0f, 1.0f, Texel(0, 2)},
        {1.25f, 0.0f, Texel(0, 0)},  {1.0f, 1.25f, Texel(2, 0)}, {1.75f, 1.5f, Texel(2, 1)},
        {-0.25f, 1.0f, Texel(0, 2)}, // below 0 is not wrapped: the clamp shows the first column
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "offset (" << c.u << ", " << c.v << ")");
        glClear(GL_COLOR_BUFFER_BIT);
        QXGfxSetUniform2f("uTextureOffset", c.u, c.v);
        QXGfxMeshDraw(quad_, 3);
        ExpectNear(Pixel(400, 300), c.expected, 0);
    }
}

TEST_F(TextureShader, TintBlendColourAndTransparencyApplyToTexels)
{
    QXGfxSetUniform2f("uTextureOffset", 1.0f, 1.0f); // texel (2, 2) = (240, 240, 7)
    QXGfxSetTintColor(0.5f, 1.0f, 0.0f, 1.0f);
    QXGfxSetTransparency(0.5f);
    QXGfxMeshDraw(quad_, 3);
    ExpectNear(Pixel(400, 300), {120, 240, 0, 128});

    glClear(GL_COLOR_BUFFER_BIT);
    QXGfxSetTintColor(1, 1, 1, 1);
    QXGfxSetTransparency(1);
    QXGfxSetBlendColor(0.2f, 0.4f, 1.0f, 1.0f);
    QXGfxMeshDraw(quad_, 3);
    ExpectNear(Pixel(400, 300), {51, 102, 255, 255});
}

TEST_F(TextureShader, NoTextureBoundSamplesOpaqueBlackTimesTint)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    QXGfxSetTintColor(1, 1, 1, 0.5f);
    QXGfxMeshDraw(quad_, 3);
    ExpectNear(Pixel(400, 300), {0, 0, 0, 128});
}
