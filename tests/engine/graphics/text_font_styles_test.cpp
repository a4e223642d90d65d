// Italic and bold on a machine whose only face of a family is the upright regular one (a minimal install):
// fontconfig is pointed at a folder holding just that file, once with its stock configuration (whose
// synthetic rules relabel the upright face "oblique" and "bold") and once with none, and the glyphs must come
// out slanted and thickened by FreeType either way. Runs in a program of its own: the configuration it
// installs is fontconfig's current one for the rest of the process.
#include "engine/graphics/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

bool Bit(const QXGlyphBitmap& g, int x, int rowFromBottom)
{
    return (g.bits[rowFromBottom * g.rowBytes + x / 8] >> (7 - x % 8)) & 1;
}

int Leftmost(const QXGlyphBitmap& g, int rowFromBottom)
{
    for (int x = 0; x < g.width; ++x)
        if (Bit(g, x, rowFromBottom))
            return x;
    return -1;
}

int Ink(const QXGlyphBitmap& g)
{
    int set = 0;
    for (int row = 0; row < g.height; ++row)
        for (int x = 0; x < g.width; ++x)
            set += Bit(g, x, row);
    return set;
}

const QXGlyphBitmap& Glyph(const QXFontBitmaps& font, char c)
{
    return font.glyphs[static_cast<unsigned char>(c) - QXFontFirstChar];
}

// Makes a configuration that sees only `fontFile`, optionally with the system's rules, and makes it current.
void UseOnly(const fs::path& fontFile, bool systemRules, const fs::path& scratch)
{
    const fs::path fonts = scratch / "fonts";
    fs::remove_all(scratch);
    fs::create_directories(fonts);
    fs::copy_file(fontFile, fonts / fontFile.filename());
    const fs::path conf = scratch / "fonts.conf";
    std::ofstream out(conf);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << fonts.string() << "</dir>\n  <cachedir>" << (scratch / "cache").string()
        << "</cachedir>\n";
    if (systemRules)
        out << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n";
    out << "</fontconfig>\n";
    out.close();
    FcConfig* config = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(conf.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config));
    ASSERT_TRUE(FcConfigSetCurrent(config)); // fontconfig now owns it
    FcConfigDestroy(config);
}

TEST(FontStyles, UprightOnlyFamilyIsSlantedAndThickenedByFreeType)
{
    QXFontFace regular;
    std::string fault;
    ASSERT_TRUE(QXFontResolve("DejaVu Sans", 400, false, &regular, &fault)) << fault;
    ASSERT_EQ(fs::path(regular.file).filename(), "DejaVuSans.ttf");
    const fs::path scratch = fs::path(testing::TempDir()) / "upright-only";

    for (bool systemRules : {true, false})
    {
        SCOPED_TRACE(systemRules ? "with the system's rules" : "without rules");
        UseOnly(regular.file, systemRules, scratch);

        QXFontBitmaps upright, italic, bold;
        ASSERT_TRUE(QXFontRasterize("DejaVu Sans", 20, 400, false, &upright, &fault)) << fault;
        ASSERT_TRUE(QXFontRasterize("DejaVu Sans", 20, 400, true, &italic, &fault)) << fault;
        ASSERT_TRUE(QXFontRasterize("DejaVu Sans", 20, 700, false, &bold, &fault)) << fault;
        EXPECT_EQ(fs::path(italic.face.file).filename(), "DejaVuSans.ttf");
        EXPECT_TRUE(italic.face.oblique);
        EXPECT_FALSE(italic.face.embolden);
        EXPECT_TRUE(bold.face.embolden);
        EXPECT_FALSE(bold.face.oblique);
        EXPECT_FALSE(upright.face.oblique || upright.face.embolden);

        const QXGlyphBitmap& il = Glyph(italic, 'l');
        EXPECT_GT(Leftmost(il, il.height - 1), Leftmost(il, 0) + 1) << "the top of an italic 'l' leans right";
        EXPECT_GT(Ink(Glyph(bold, 'H')), Ink(Glyph(upright, 'H')) * 5 / 4);
    }
}

} // namespace
