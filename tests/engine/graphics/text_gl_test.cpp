/*
 * Runs the text module against a live GL context and judges it by what GL reports afterwards: the
 * raster position, back buffer pixels, and the viewport and uniforms. Two fonts are made once for
 * the suite, and each test runs inside one frame that the fixture opens and closes. Position tests
 * print through PrintAndTrace, which plants a marker position first, so a skipped print can be
 * told from one that moved. Camera, tint and scale outlive a test, so the fixture puts them back
 * after each one.
 */
#include "engine/graphics/text.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/system/system.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
// Where the raster position is left when nothing was drawn: a window position no print could reach.
constexpr float kSentinel = 12345.0f;

class TextTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // In a monospaced face an expected end position is just a glyph count times one advance.
        // The large proportional face gives glyphs of differing widths and enough solid pixels to
        // count by colour.
        mono_ = QXGfxCreateFont("DejaVu Sans Mono", 20, 0, 0);
        large_ = QXGfxCreateFont("DejaVu Sans", 100, 1, 0);
    }
    static void TearDownTestSuite()
    {
        QXGfxDestroyFont(mono_);
        QXGfxDestroyFont(large_);
    }

    void SetUp() override
    {
        QXGfxSetCamPosition(0.0f, 0.0f);
        QXGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
        QXGfxStart();
        QXGfxSetBlendMode(0);
        QXGfxSetRenderMode(1); // the colour program, tint (1, 1, 1, 1) since start-up
    }
    void TearDown() override
    {
        // The scale factors are plain globals and the tint is module state, so a value left by one
        // test would shift or recolour the prints of the next.
        QXGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
        gQXScaleX = 1.0f;
        gQXScaleY = 1.0f;
        QXGfxSetCamPosition(0.0f, 0.0f);
        QXGfxEnd(); // stops the program on any GL error
    }

    // Prints from a known raster position and returns where the raster position ended up (window pixels).
    static std::array<float, 2> PrintAndTrace(unsigned int font, const char* text, int x, int y)
    {
        // glWindowPos sets the raster position directly in window pixels, past the matrices and
        // clipping, so the marker holds whatever camera or scale is in force.
        glWindowPos2f(kSentinel, kSentinel);
        QXGfxPrint(font, text, x, y, 1.0f, 1.0f, 1.0f);
        GLfloat raster[4] = {};
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        return {raster[0], raster[1]};
    }

    // Width of one glyph in window pixels. Printing an empty text still moves the raster position
    // to the anchor, so subtracting that end from the end of "M" cancels the anchor and leaves the
    // advance.
    static float MonoAdvance()
    {
        const std::array<float, 2> one = PrintAndTrace(mono_, "M", 0, 0);
        const std::array<float, 2> none = PrintAndTrace(mono_, "", 0, 0);
        return one[0] - none[0];
    }

    static unsigned int mono_;
    static unsigned int large_;
};
unsigned int TextTest::mono_ = 0;
unsigned int TextTest::large_ = 0;

TEST_F(TextTest, FontsAreNinetySixListsReleasedOnce)
{
    // An unknown family must still yield a usable base. The font owns the 96 lists base to base +
    // 95, hence the checks on both ends and on the first list past them.
    const unsigned int base = QXGfxCreateFont("No Such Face Anywhere", 12, 0, 1);
    ASSERT_NE(base, 0u);
    EXPECT_TRUE(glIsList(base));
    EXPECT_TRUE(glIsList(base + 95));
    EXPECT_FALSE(glIsList(base + 96));
    QXGfxDestroyFont(base);
    EXPECT_FALSE(glIsList(base));
    EXPECT_FALSE(glIsList(base + 95));
    EXPECT_TRUE(glIsList(mono_)) << "another font's lists are untouched";
    QXGfxDestroyFont(0); // nothing to release; must not delete lists 1..95 of someone else
    EXPECT_TRUE(glIsList(mono_));
}

TEST_F(TextTest, AnchorsUpToOneWindowOutsideStillDraw)
{
    struct Case
    {
        float camX, camY;
        int x, y;
        bool draws;
    };
    // 800 by 600 window: x bounds trunc(-400 + cx + 1) - 800 and trunc(400 + cx - 1), y likewise.
    const Case cases[] = {
        {0, 0, -1199, 0, true},      {0, 0, -1200, 0, false},   {0, 0, 399, 0, true},
        {0, 0, 400, 0, false},       {0, 0, 0, -899, true},     {0, 0, 0, -900, false},
        {0, 0, 0, 299, true},        {0, 0, 0, 300, false},     {100, 50, -1099, 50, true},
        {100, 50, -1100, 50, false}, {100, 50, 499, 349, true}, {100, 50, 500, 50, false},
        {100, 50, 100, 350, false},
    };
    // Measured before the camera moves. The assertion below also catches an empty print that left
    // the marker in place, since the difference would then be hugely negative.
    const float advance = MonoAdvance();
    ASSERT_GT(advance, 5.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "camera (" << c.camX << ", " << c.camY << "), anchor (" << c.x << ", " << c.y << ")");
        QXGfxSetCamPosition(c.camX, c.camY);
        // With the camera at 0 the lowest x is trunc(-399) - 800 = -1199 and the highest
        // trunc(399) = 399, so -1200 and 400 must leave the marker untouched. For y the same sums
        // with 600 give -899 and 299.
        const std::array<float, 2> end = PrintAndTrace(mono_, "M", c.x, c.y);
        if (c.draws)
        {
            // The anchor lands on the pixel it lands on in normal drawing, then moves by one glyph.
            EXPECT_NEAR(end[0], 400.0f + (c.x - c.camX) + advance, 0.01f);
            EXPECT_NEAR(end[1], 300.0f + (c.y - c.camY), 0.01f);
        }
        else
        {
            // Exact comparison works here because 12345 is represented exactly in a float and
            // nothing should have written over it.
            EXPECT_EQ(end[0], kSentinel);
            EXPECT_EQ(end[1], kSentinel);
        }
    }
}

TEST_F(TextTest, OnlyTheFirst255CharactersWithGlyphsAdvance)
{
    const float advance = MonoAdvance();
    const float start = PrintAndTrace(mono_, "", 0, 0)[0];
    struct Case
    {
        const char* label;
        std::string text;
        int glyphs;
    };
    // The limit counts bytes of the text, not drawn glyphs: in the last case the first 255 of 310
    // bytes are 10 control bytes and 245 capitals, so 245 glyphs advance.
    const Case cases[] = {
        {"two", "MM", 2},
        {"300 characters", std::string(300, 'M'), 255},
        {"control and high bytes draw nothing", "M\x01\n\xC8M", 2},
        {"a conversion is printed as it stands", "100%d", 5},
        {"cut before the bytes without glyphs are dropped", std::string(10, '\x01') + std::string(300, 'M'),
         245},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(PrintAndTrace(mono_, c.text.c_str(), 0, 0)[0] - start, c.glyphs * advance, 0.01f);
        EXPECT_NEAR(QXGfxTextWidth(mono_, c.text.c_str()), c.glyphs * advance, 0.01f) << "measured";
    }
    // A null text differs from an empty one: it does not even move the raster position to the
    // anchor.
    EXPECT_EQ(PrintAndTrace(mono_, nullptr, 0, 0)[0], kSentinel);
}

// The measured width is how far printing moves the raster position, glyph by glyph in a proportional
// face too; nothing is measured without a text or a font of this module's.
TEST_F(TextTest, TextWidthIsHowFarPrintingAdvances)
{
    const float start = PrintAndTrace(large_, "", 0, 0)[0];
    for (const char* text : {"il", "WW", "Level refused: Data\\Levels\\Level_1.txt, line 3"})
        EXPECT_NEAR(QXGfxTextWidth(large_, text), PrintAndTrace(large_, text, 0, 0)[0] - start, 0.01f)
            << text;
    EXPECT_GT(QXGfxTextWidth(large_, "WW"), QXGfxTextWidth(large_, "il"));
    EXPECT_EQ(QXGfxTextWidth(large_, nullptr), 0.0f);
    EXPECT_EQ(QXGfxTextWidth(0, "WW"), 0.0f);
    const unsigned int gone = QXGfxCreateFont("DejaVu Sans", 12, 0, 0);
    ASSERT_NE(gone, 0u);
    EXPECT_GT(QXGfxTextWidth(gone, "WW"), 0.0f);
    QXGfxDestroyFont(gone);
    EXPECT_EQ(QXGfxTextWidth(gone, "WW"), 0.0f) << "destroyed";
}

// Returns how many pixels of the block (window pixels, bottom-left origin) have exactly this colour.
int CountColour(int x, int y, int w, int h, std::array<std::uint8_t, 3> colour)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // Reads the frame still being drawn, before QXGfxEnd swaps it away. Alpha is fetched but not
    // compared.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        count += pixels[i] == colour[0] && pixels[i + 1] == colour[1] && pixels[i + 2] == colour[2];
    return count;
}

TEST_F(TextTest, GlyphsTakeTheTextColourTimesTheTint)
{
    QXGfxPrint(large_, "WWWWWWWWWW", -1199, 0, 1.0f, 0.5f, 0.0f);
    // Ten bold capitals of 100 pixels reach from 799 pixels left of the window into its left edge.
    const int orange = CountColour(0, 300, 200, 100, {255, 128, 0});
    EXPECT_GT(orange, 200);
    EXPECT_EQ(CountColour(0, 300, 200, 100, {255, 255, 255}), 0) << "no glyph pixel keeps its own colour";

    // Tint and text colour multiply per channel: 0.5 times 1 gives 127.5, stored as 128, green
    // stays 255 and blue stays 0.
    QXGfxSetTintColor(0.5f, 1.0f, 1.0f, 1.0f);
    QXGfxPrint(large_, "H", 0, -200, 1.0f, 1.0f, 0.0f);
    EXPECT_GT(CountColour(400, 100, 100, 100, {128, 255, 0}), 200);

    // A fresh frame removes the orange of the first print, so the count over the whole window can
    // only come from the print one pixel beyond the limit.
    QXGfxStart();
    QXGfxPrint(large_, "WWWWWWWWWW", -1200, 0, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(CountColour(0, 0, 800, 600, {255, 128, 0}), 0);
}

TEST_F(TextTest, PrintingRestoresViewportViewAndBlendColour)
{
    const GLuint program = Shader::GetCurrentProgram();
    auto uniform = [program](const char* name, int count)
    {
        // Filled with a value none of the checks expects, so a query that writes nothing cannot
        // pass.
        std::vector<GLfloat> values(count, -7.0f);
        glGetUniformfv(program, Shader::GetUniformLocation(name), values.data());
        return values;
    };
    auto viewport = []
    {
        std::array<GLint, 4> v{};
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    };
    // GL returns a matrix uniform column by column while Matrix4 is indexed by row first, so the
    // elements are listed in GL's order.
    auto transposed = [](const Matrix4& m)
    {
        std::vector<GLfloat> values;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                values.push_back(m.m[row][column]);
        return values;
    };
    const std::array<float, 2> scales[] = {{1.0f, 1.0f}, {1.6f, 1.28f}};
    for (const auto& scale : scales)
    {
        SCOPED_TRACE(testing::Message() << "scale " << scale[0] << " by " << scale[1]);
        gQXScaleX = scale[0];
        gQXScaleY = scale[1];
        QXGfxSetCamPosition(30.0f, -20.0f);
        // Blend colour and position get non-neutral values first. After the print zeros and the
        // identity are expected, not these values, so printing leaves both neutral.
        QXGfxSetBlendColor(0.2f, 0.3f, 0.4f, 0.5f);
        QXGfxSetPosition(10.0f, 20.0f);
        QXGfxPrint(mono_, "Quorvix", 0, 0, 1.0f, 0.0f, 0.0f);

        EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, static_cast<GLint>(800 * scale[0]),
                                                    static_cast<GLint>(600 * scale[1])}));
        EXPECT_EQ(uniform("uBlendColor", 4), (std::vector<GLfloat>{0, 0, 0, 0}));
        Matrix4 identity;
        identity.Identity();
        EXPECT_EQ(uniform("uWorldMatrix", 16), transposed(identity));
        const std::vector<GLfloat> view = uniform("uVMatrix", 16);
        // The view must again be the ordinary one for this camera and scale; at 1.6 by 1.28 the
        // viewport is 1280 by 768.
        const std::vector<GLfloat> normal = transposed(QXGfxBuildViewMatrix(scale[0], scale[1]));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(view[i], normal[i], 1e-4) << "view element " << i;
    }
}
} // namespace
