/*
 * Measures UTF-8 text and paints it into an Image with FreeType, using seven DejaVu faces.
 * FontInit has to succeed first: it asks fontconfig for the font files and opens them into a
 * shared table, which FontDone releases. TextWidth and DrawText both turn the string into code
 * points, set the pixel size on the shared face and add up advances in the same way, so measured
 * and drawn widths agree. DrawText gathers the line in one coverage mask, then paints that mask
 * for outline, shadow and fill.
 */
#include "tools/assetgen/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
FT_Library gLib = nullptr;
// Indexed by int(TextStyle::face) and filled from kFaces in the same order, so both must keep the
// order of that enum. Null means not loaded.
FT_Face gFaces[7] = {};

struct FaceQuery
{
    const char* pattern;
    const char* fallback;
};

const FaceQuery kFaces[7] = {
    {"DejaVu Sans:style=Book", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"DejaVu Sans:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Condensed:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"},
    {"DejaVu Serif:style=Book", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"DejaVu Serif:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"},
    {"DejaVu Sans Mono:style=Book", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"DejaVu Sans Mono:style=Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
};

// The file fontconfig picks for the pattern when it is the very DejaVu file wanted (same file name, maybe
// installed elsewhere); otherwise the usual install path.
std::string FindFace(const FaceQuery& q)
{
    std::string path = q.fallback;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(q.pattern));
    if (!pat)
        return path;
    // Fontconfig expects both substitutions before a match.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* file = nullptr;
    // Keeps the leading slash, so the suffix test below compares a whole file name and not just
    // its tail.
    const std::string wanted = path.substr(path.rfind('/'));
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        // Copied because the string belongs to match, which is destroyed below.
        const std::string found = reinterpret_cast<char*>(file);
        if (found.size() >= wanted.size() &&
            found.compare(found.size() - wanted.size(), wanted.size(), wanted) == 0)
            path = found;
    }
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

// The lead byte gives the number of continuation bytes, each adding six bits: E2 82 AC goes 0x2,
// 0x82, 0x20AC. A sequence cut off by the end of the string yields the bits read so far.
std::vector<uint32_t> Decode(const std::string& s)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        ++i;
        for (; n > 0 && i < s.size(); --n, ++i)
            cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// Styles share a face, so the size is set again on each call, before any glyph is loaded.
FT_Face Use(const TextStyle& st)
{
    FT_Face f = gFaces[int(st.face)];
    if (f)
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(st.px));
    return f;
}

FT_Int32 LoadFlags(const TextStyle& st)
{
    return st.pixel ? FT_LOAD_RENDER | FT_LOAD_TARGET_MONO : FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;
}

// Advance width in unscaled pixels.
int RawWidth(FT_Face f, const std::vector<uint32_t>& cps, const TextStyle& st)
{
    long w = 0;
    for (uint32_t cp : cps)
        if (FT_Load_Char(f, cp, LoadFlags(st)) == 0)
            w += f->glyph->advance.x;
    // Advances are in 1/64 pixel; the sum is rounded up, so 65 gives 2 pixels.
    return int((w + 63) >> 6);
}
} // namespace

bool FontInit()
{
    if (FT_Init_FreeType(&gLib) != 0)
    {
        std::fprintf(stderr, "FreeType: initialisation failed\n");
        return false;
    }
    FcInit();
    for (int i = 0; i < 7; ++i)
    {
        const std::string path = FindFace(kFaces[i]);
        if (FT_New_Face(gLib, path.c_str(), 0, &gFaces[i]) != 0)
        {
            std::fprintf(stderr, "%s: cannot load font face\n", path.c_str());
            gFaces[i] = nullptr;
            // Faces opened before the failure stay open until FontDone.
            return false;
        }
    }
    return true;
}

void FontDone()
{
    // Faces go before the library, which would otherwise free them itself. The nulls make a second
    // call harmless.
    for (FT_Face& f : gFaces)
    {
        if (f)
            FT_Done_Face(f);
        f = nullptr;
    }
    if (gLib)
    {
        FT_Done_FreeType(gLib);
        FcFini();
    }
    gLib = nullptr;
}

int TextWidth(const std::string& text, const TextStyle& st)
{
    FT_Face f = Use(st);
    return f ? RawWidth(f, Decode(text), st) * st.scale : 0;
}

void DrawText(Image& img, int x, int y, const std::string& text, const TextStyle& st, Align align)
{
    FT_Face f = Use(st);
    if (!f)
        return;
    const std::vector<uint32_t> cps = Decode(text);
    const int asc = int(f->size->metrics.ascender >> 6);
    // FreeType's descender is negative below the baseline; the shift rounds the depth up, so -200
    // gives 4 pixels.
    const int desc = int(-(f->size->metrics.descender >> 6));
    const int pad = 2;
    // Coverage mask of the whole line at scale 1, baseline at asc + pad.
    Image mask(RawWidth(f, cps, st) + 2 * pad + st.px, asc + desc + 2 * pad);
    long penX = long(pad) << 6;
    for (uint32_t cp : cps)
    {
        if (FT_Load_Char(f, cp, LoadFlags(st)) != 0)
            continue;
        const FT_GlyphSlot g = f->glyph;
        const FT_Bitmap& bm = g->bitmap;
        // bitmap_top counts upwards from the baseline while rows count down, hence the
        // subtraction.
        const int gx = int(penX >> 6) + g->bitmap_left, gy = asc + pad - g->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c)
            {
                int cov;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    cov = (bm.buffer[r * bm.pitch + c / 8] >> (7 - c % 8)) & 1 ? 255 : 0;
                else
                    cov = bm.buffer[r * bm.pitch + c];
                if (cov == 0)
                    continue;
                const Rgba old = mask.At(gx + int(c), gy + int(r));
                // Taking the larger coverage keeps a glyph from erasing a neighbour it overlaps.
                mask.Set(gx + int(c), gy + int(r), Rgba{255, 255, 255, uint8_t(std::max<int>(old.a, cov))});
            }
        penX += g->advance.x;
    }
    // Few alpha steps keep the pictures' palettes small; five steps still read as smooth edges.
    for (int j = 0; j < mask.Height(); ++j)
        for (int i = 0; i < mask.Width(); ++i)
        {
            const Rgba m = mask.At(i, j);
            // Rounds to multiples of 51: 128 becomes 153, and 25 or less vanishes.
            mask.Set(i, j, Rgba{255, 255, 255, uint8_t(std::lround(m.a / 255.0f * 5.0f) * 51)});
        }
    if (st.scale > 1)
        mask = Scaled(mask, st.scale);

    const int k = st.scale;
    const int width = RawWidth(f, cps, st) * k;
    int left = x;
    if (align == Align::Centre)
        left = x - width / 2;
    else if (align == Align::Right)
        left = x - width;
    // Puts the mask's baseline row on y: with asc 10, k 2 and y 100, oy is 76 and row 24 lands on
    // 100.
    const int ox = left - pad * k, oy = y - (asc + pad) * k;
    auto paint = [&](int dx, int dy, Rgba c)
    {
        for (int j = 0; j < mask.Height(); ++j)
            for (int i = 0; i < mask.Width(); ++i)
            {
                const int a = mask.At(i, j).a;
                if (a)
                    img.Blend(ox + i + dx, oy + j + dy, WithAlpha(c, a * c.a / 255));
            }
    };
    // Eight copies shifted by k make an outline one unscaled pixel thick. Shadow and fill follow,
    // so the fill ends up on top.
    if (st.outline.a)
        for (int dy = -k; dy <= k; dy += k)
            for (int dx = -k; dx <= k; dx += k)
                if (dx || dy)
                    paint(dx, dy, st.outline);
    if (st.shadow.a)
        paint(k, k, st.shadow);
    paint(0, 0, st.colour);
}
