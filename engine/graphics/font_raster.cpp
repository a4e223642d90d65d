/*
 * Turns a face name, height and style into 96 one-bit glyphs. QXFontResolve has fontconfig pick a
 * font file and decides which styling that file lacks; QXFontRasterize opens the file with
 * FreeType, sets the size before loading glyphs, and has RenderGlyphs add the styling and copy out
 * the bitmaps. Failures travel back as false with a text in fault.
 */
#include "engine/graphics/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kBoldWeight = 700;
// Horizontal shear of a synthesised oblique (x grows by this much per unit of height).
constexpr double kObliqueShear = 0.2;

bool HasFamily(FcPattern* match, const char* family)
{
    FcChar8* name = nullptr;
    // A match can carry several family names, so each index is tried until fontconfig reports no
    // more. The strings belong to the pattern and are not freed here.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0)
            return true;
    }
    return false;
}

// Best installed match for the request; the caller destroys it. Null when fontconfig has no fonts.
FcPattern* MatchFont(const char* family, int weight, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // fontconfig has its own weight scale, on which 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Outlines are needed, since the size is set later and RenderGlyphs refuses embedded bitmaps.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    // A match that names no file cannot be opened, so it is destroyed and treated as no match.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch)
    {
        FcPatternDestroy(match);
        match = nullptr;
    }
    return match;
}

// The platform's font system thickens or slants a face that lacks the asked-for style; so do we.
void FillFace(FcPattern* match, int weight, bool italic, QXFontFace* face)
{
    FcChar8* text = nullptr;
    FcPatternGetString(match, FC_FILE, 0, &text);
    // The text points into the pattern, which QXFontResolve destroys after this call; the
    // std::string copy outlives it.
    face->file = reinterpret_cast<const char*>(text);
    if (FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch)
        face->family = reinterpret_cast<const char*>(text);
    FcPatternGetInteger(match, FC_INDEX, 0, &face->index);
    // The match's own weight and slant may be the synthetic ones fontconfig's configuration assigns
    // (an upright face offered as "oblique"), so the file itself says what it holds.
    int fileWeight = FC_WEIGHT_REGULAR;
    // These defaults stand when the pattern has no such property, because a failed get leaves the
    // variable unchanged.
    int fileSlant = FC_SLANT_ROMAN;
    int faces = 0;
    FcPattern* own = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face->file.c_str()),
                                     static_cast<unsigned>(face->index), nullptr, &faces);
    // When the file cannot be queried, the match's own values are the next best source.
    FcPattern* source = own ? own : match;
    FcPatternGetInteger(source, FC_WEIGHT, 0, &fileWeight);
    FcPatternGetInteger(source, FC_SLANT, 0, &fileSlant);
    if (own)
        FcPatternDestroy(own);
    // Thickening needs a request of at least 700 and a file lighter than 600: a 400 file asked for
    // at 700 is emboldened, a 600 file is not.
    face->embolden = weight >= kBoldWeight && fileWeight < FcWeightFromOpenType(kBoldWeight - 100);
    face->oblique = italic && fileSlant == FC_SLANT_ROMAN;
}

FT_Fixed ToFixed(double v)
{
    // FreeType's 16.16 fixed point; 0.2 becomes 13107 after truncation.
    return static_cast<FT_Fixed>(v * 65536.0);
}

void CopyGlyph(const FT_Bitmap& bitmap, const FT_GlyphSlot slot, QXGlyphBitmap* glyph)
{
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    // Rounds up to whole bytes: a width of 10 needs 2.
    glyph->rowBytes = (glyph->width + 7) / 8;
    glyph->originX = static_cast<float>(-slot->bitmap_left);
    // With height 12 and bitmap_top 9, three rows hang below the baseline, so the origin is 3.
    glyph->originY = static_cast<float>(glyph->height - slot->bitmap_top);
    // The advance comes in 1/64 pixel, so 640 means 10 pixels.
    glyph->advance = static_cast<float>(slot->advance.x) / 64.0f;
    // An empty glyph such as the space gets no bytes and skips the loop, but keeps its advance.
    glyph->bits.assign(static_cast<std::size_t>(glyph->rowBytes) * glyph->height, 0);
    // FreeType may pad its rows beyond rowBytes, so the source is stepped by its own pitch.
    const int pitch = std::abs(bitmap.pitch);
    for (int row = 0; row < glyph->height; ++row)
    {
        // FreeType stores the top row first (negative pitch: bottom first); glBitmap wants the bottom first.
        const int topDown = bitmap.pitch >= 0 ? row : glyph->height - 1 - row;
        const unsigned char* source = bitmap.buffer + static_cast<std::size_t>(topDown) * pitch;
        unsigned char* target =
            &glyph->bits[static_cast<std::size_t>(glyph->height - 1 - row) * glyph->rowBytes];
        std::memcpy(target, source, glyph->rowBytes);
        // Clears the padding bits after the last pixel: for width 10 the mask is 0xC0, keeping two
        // bits.
        if (glyph->width % 8)
            target[glyph->rowBytes - 1] &= static_cast<unsigned char>(0xFF << (8 - glyph->width % 8));
    }
}

bool SetHeight(FT_Face face, int height)
{
    FT_Size_RequestRec request{};
    request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_NOMINAL : FT_SIZE_REQUEST_TYPE_REAL_DIM;
    // Sizes are in 1/64 pixel, so 16 becomes 1024. The resolutions left at zero keep the request
    // in pixels.
    request.height = static_cast<FT_Long>(std::abs(height)) * 64;
    return FT_Request_Size(face, &request) == 0;
}

bool RenderGlyphs(FT_Face face, const QXFontFace& chosen, QXFontBitmaps* out, std::string* fault)
{
    // x gains 0.2 of y, so a point 10 pixels up moves 2 right while the baseline stays put. The
    // advance has no height and is unchanged.
    FT_Matrix slant = {ToFixed(1.0), ToFixed(chosen.oblique ? kObliqueShear : 0.0), 0, ToFixed(1.0)};
    // The face keeps this transform and applies it on each load, so setting it once before the
    // loop is enough.
    FT_Set_Transform(face, &slant, nullptr);
    for (int i = 0; i < QXFontGlyphCount; ++i)
    {
        const FT_ULong character = static_cast<FT_ULong>(QXFontFirstChar + i);
        // Monochrome hinting: the glyphs become one-bit bitmaps, so hint for exactly that.
        if (FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0)
            continue; // no glyph: the character draws nothing but the list still exists
        // Emboldening works on the outline, so it must come before rendering.
        if (chosen.embolden)
            FT_GlyphSlot_Embolden(face->glyph);
        // CopyGlyph reads one bit per pixel, so another pixel mode is refused. Unlike a failed
        // load, this fails the whole set.
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        {
            *fault = "glyph cannot be rendered";
            return false;
        }
        // The next load reuses the glyph slot, so the bitmap is copied out now.
        CopyGlyph(face->glyph->bitmap, face->glyph, &out->glyphs[i]);
    }
    return true;
}
} // namespace

bool QXFontResolve(const char* faceName, int weight, bool italic, QXFontFace* face, std::string* fault)
{
    *face = QXFontFace();
    const char* family = faceName && *faceName ? faceName : QXFontFallbackFamily;
    FcPattern* match = MatchFont(family, weight, italic);
    if (match && !HasFamily(match, family))
    {
        // fontconfig always answers with something; a different family means the name is not installed.
        FcPattern* fallback = MatchFont(QXFontFallbackFamily, weight, italic);
        // If the fallback request finds nothing, the first match is kept despite its different
        // family.
        if (fallback)
        {
            FcPatternDestroy(match);
            match = fallback;
        }
    }
    if (!match)
    {
        *fault = "no font installed";
        return false;
    }
    FillFace(match, weight, italic, face);
    FcPatternDestroy(match);
    return true;
}

bool QXFontRasterize(const char* faceName, int height, int weight, bool italic, QXFontBitmaps* out,
                     std::string* fault)
{
    *out = QXFontBitmaps();
    if (height == 0)
        height = QXFontDefaultHeight;
    // The chosen face is written straight into out and stays there even if a later step fails.
    if (!QXFontResolve(faceName, weight, italic, &out->face, fault))
        return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        *fault = "FreeType cannot start";
        return false;
    }
    FT_Face face = nullptr;
    bool rendered = false;
    if (FT_New_Face(library, out->face.file.c_str(), out->face.index, &face) != 0)
        *fault = "font file cannot be read: " + out->face.file;
    else if (!SetHeight(face, height))
        *fault = "font cannot be scaled to that height";
    else
        rendered = RenderGlyphs(face, out->face, out, fault);
    // The face goes before the library, which would destroy its remaining faces itself.
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Drops glyphs copied before a failure, so the caller gets a finished set or an empty one.
    if (!rendered)
        out->glyphs = {};
    return rendered;
}
