/*
 * Checks how a font name becomes a font file and how that file becomes one-bit glyph bitmaps. One
 * test asks only for the resolved face; the others rasterize whole fonts and read them through
 * small helpers that pick a glyph, test a bit and count ink. Shapes are judged by proportions and
 * by comparing fonts with each other, not against stored pictures, so small rendering differences
 * between FreeType builds are tolerated.
 */
#include "engine/graphics/font_raster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// Drops the folders, since the place where fonts are installed differs between systems; a path
// without a slash is returned whole.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The table starts at QXFontFirstChar, so c must not lie below it. The result refers into font,
// which has to outlive it: do not pass a temporary.
const QXGlyphBitmap& Glyph(const QXFontBitmaps& font, char c)
{
    return font.glyphs[static_cast<unsigned char>(c) - QXFontFirstChar];
}

// Bits run from the high end of each byte: x = 10 is in byte 1, shifted down by 7 - 2 = 5. x must
// be below the width, or padding or another row is read.
bool Bit(const QXGlyphBitmap& g, int x, int rowFromBottom)
{
    return (g.bits[rowFromBottom * g.rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

int RowCount(const QXGlyphBitmap& g, int rowFromBottom)
{
    int set = 0;
    for (int x = 0; x < g.width; ++x)
        set += Bit(g, x, rowFromBottom);
    return set;
}

int InkCount(const QXGlyphBitmap& g)
{
    int set = 0;
    for (int row = 0; row < g.height; ++row)
        set += RowCount(g, row);
    return set;
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value;
// after a failure the caller goes on with whatever font holds.
QXFontBitmaps Rasterize(const char* face, int height, int weight = 400, bool italic = false)
{
    QXFontBitmaps font;
    std::string fault;
    EXPECT_TRUE(QXFontRasterize(face, height, weight, italic, &font, &fault)) << face << ": " << fault;
    return font;
}

// Only the faces of fonts-dejavu-core, which the build installs, are named here.
TEST(FontRaster, ResolvesInstalledFamiliesAndFallsBackToDejaVuSans)
{
    struct Case
    {
        const char* name;
        int weight;
        const char* file;
        const char* family;
    };
    // Names match whatever their case, and family must come back in the font's own spelling. An
    // unknown, empty or null name falls back to DejaVu Sans but keeps the weight, so 700 still
    // picks the bold file.
    const Case cases[] = {
        {"DejaVu Sans Mono", 400, "DejaVuSansMono.ttf", "DejaVu Sans Mono"},
        {"dejavu sans", 400, "DejaVuSans.ttf", "DejaVu Sans"},
        {"DejaVu Sans", 700, "DejaVuSans-Bold.ttf", "DejaVu Sans"},
        {"No Such Face Anywhere", 400, "DejaVuSans.ttf", "DejaVu Sans"},
        {"No Such Face Anywhere", 700, "DejaVuSans-Bold.ttf", "DejaVu Sans"},
        {"", 400, "DejaVuSans.ttf", "DejaVu Sans"},
        {nullptr, 400, "DejaVuSans.ttf", "DejaVu Sans"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        QXFontFace face;
        std::string fault;
        ASSERT_TRUE(QXFontResolve(c.name, c.weight, false, &face, &fault)) << fault;
        EXPECT_EQ(BaseName(face.file), c.file);
        EXPECT_EQ(face.family, c.family);
        EXPECT_FALSE(face.embolden) << "the bold file is bold already";
    }
}

TEST(FontRaster, GlyphsSitOnTheBaselineBottomRowFirst)
{
    const QXFontBitmaps font = Rasterize("DejaVu Sans", 24);
    const QXGlyphBitmap& h = Glyph(font, 'H');
    // DejaVu's capitals are 0.73 em tall.
    EXPECT_NEAR(h.height, 0.73 * 24, 1.5);
    EXPECT_EQ(h.originY, 0.0f) << "a capital's bottom row is on the baseline";
    // Rows are padded to whole bytes: a width of 17 takes 3.
    EXPECT_EQ(h.rowBytes, (h.width + 7) / 8);
    EXPECT_GT(h.advance, static_cast<float>(h.width));

    const QXGlyphBitmap& g = Glyph(font, 'g');
    // originY grows downwards from the baseline to the glyph's bottom row, so a descender has a
    // positive value.
    EXPECT_GT(g.originY, 2.0f) << "a descender reaches below the baseline";

    // 'L' has its bar at the bottom: bits are stored bottom row first, leftmost pixel in the high bit.
    const QXGlyphBitmap& l = Glyph(font, 'L');
    ASSERT_GT(l.height, 4);
    // The bar fills most of row 0 and the top row holds just the stem. With the two corner checks
    // below, this catches an upside-down or mirrored bitmap.
    EXPECT_GE(RowCount(l, 0), l.width * 3 / 4);
    EXPECT_LE(RowCount(l, l.height - 1), l.width / 2);
    EXPECT_TRUE(Bit(l, 0, l.height - 1));
    EXPECT_FALSE(Bit(l, l.width - 1, l.height - 1));

    const QXGlyphBitmap& space = Glyph(font, ' ');
    // No ink, yet the pen must still move on.
    EXPECT_EQ(InkCount(space), 0);
    EXPECT_GT(space.advance, 0.0f);
}

TEST(FontRaster, HeightWeightAndSlantShapeTheGlyphs)
{
    const QXFontBitmaps small = Rasterize("DejaVu Sans", 20);
    const QXFontBitmaps large = Rasterize("DejaVu Sans", 40);
    // A negative height asks for a cell height, a positive one for an em height.
    const QXFontBitmaps cell = Rasterize("DejaVu Sans", -20);
    const QXFontBitmaps bold = Rasterize("DejaVu Sans", 20, 700);
    const QXFontBitmaps italic = Rasterize("DejaVu Sans", 20, 400, true);
    const QXFontBitmaps mono = Rasterize("DejaVu Sans Mono", 20);

    EXPECT_NEAR(Glyph(large, 'H').height, 2 * Glyph(small, 'H').height, 2);
    // A cell height includes ascent and descent, so the same number gives smaller letters than an em height.
    EXPECT_LT(Glyph(cell, 'H').height, Glyph(small, 'H').height);
    EXPECT_GT(InkCount(Glyph(bold, 'H')), InkCount(Glyph(small, 'H')) * 5 / 4);

    // Slanted: the top row of 'l' starts further right than its bottom row.
    auto leftmost = [](const QXGlyphBitmap& g, int row)
    {
        // Gives the first set column of the row, or -1 when the row is blank.
        for (int x = 0; x < g.width; ++x)
            if (Bit(g, x, row))
                return x;
        return -1;
    };
    // Whatever faces this machine has: the italic comes from an oblique file or is slanted by FreeType.
    std::printf("italic DejaVu Sans: %s (%s)\n", italic.face.file.c_str(),
                italic.face.oblique ? "slanted by FreeType" : "the file's own slant");
    const QXGlyphBitmap& il = Glyph(italic, 'l');
    EXPECT_GT(leftmost(il, il.height - 1), leftmost(il, 0) + 1) << "italic face: " << italic.face.file;
    const QXGlyphBitmap& ul = Glyph(small, 'l');
    // The upright 'l' is the control: without a slant both ends start in the same column.
    EXPECT_EQ(leftmost(ul, ul.height - 1), leftmost(ul, 0));

    // Compares with the first glyph and leaves out the last entry of the table.
    for (int i = 1; i < QXFontGlyphCount - 1; ++i)
        EXPECT_EQ(mono.glyphs[i].advance, mono.glyphs[0].advance) << "character " << QXFontFirstChar + i;
}

TEST(FontRaster, HeightZeroGetsTheDefaultHeight)
{
    const QXFontBitmaps zero = Rasterize("DejaVu Sans", 0);
    const QXFontBitmaps standard = Rasterize("DejaVu Sans", QXFontDefaultHeight);
    // A third size shows that height does change the glyphs, so the equalities below mean
    // something.
    const QXFontBitmaps other = Rasterize("DejaVu Sans", QXFontDefaultHeight + 8);
    const QXGlyphBitmap& m = Glyph(zero, 'M');
    EXPECT_GT(InkCount(m), 0) << "a font of height 0 has glyphs";
    EXPECT_EQ(m.height, Glyph(standard, 'M').height);
    EXPECT_EQ(m.bits, Glyph(standard, 'M').bits);
    EXPECT_EQ(m.advance, Glyph(standard, 'M').advance);
    EXPECT_LT(m.height, Glyph(other, 'M').height);
}
} // namespace
