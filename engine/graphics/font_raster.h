// Glyph bitmaps for the bitmap-font text: a face name is resolved through fontconfig (DejaVu Sans when no
// installed family has that name), and the characters 32 to 127 are rendered by FreeType as one-bit
// bitmaps laid out the way glBitmap reads them. No GL, no console output: the caller reports faults.
// Depends on FreeType and fontconfig.
#pragma once

#include <array>
#include <string>
#include <vector>

/// First character with a glyph, and how many consecutive characters have one.
constexpr int QXFontFirstChar = 32;
constexpr int QXFontGlyphCount = 96;

/// Family used when the requested one is not installed.
constexpr const char* QXFontFallbackFamily = "DejaVu Sans";

/// An installed font file chosen for a request, with the styling FreeType must add itself.
struct QXFontFace
{
    std::string file;      ///< path of the font file
    int index = 0;         ///< face index inside the file
    std::string family;    ///< the family fontconfig matched
    bool embolden = false; ///< bold asked for but the file is lighter: thicken the outlines
    bool oblique = false;  ///< italic asked for but the file is upright: slant the outlines
};

/// One glyph as glBitmap wants it: rows bottom first, each rowBytes long, leftmost pixel in the most
/// significant bit. Sizes and offsets in pixels.
struct QXGlyphBitmap
{
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    float originX = 0.0f; ///< glBitmap xorig: raster position minus the bitmap's left edge
    float originY = 0.0f; ///< glBitmap yorig: raster position (baseline) minus the bitmap's bottom row
    float advance = 0.0f; ///< how far the raster position moves right after this glyph
    std::vector<unsigned char> bits;
};

/// The glyphs of characters QXFontFirstChar onward, and the face they came from.
struct QXFontBitmaps
{
    QXFontFace face;
    std::array<QXGlyphBitmap, QXFontGlyphCount> glyphs;
};

/// Finds the installed font for a family name, weight (100 thin .. 400 regular .. 700 bold .. 900) and
/// slant. Returns false with a reason in fault when fontconfig has no font at all.
bool QXFontResolve(const char* faceName, int weight, bool italic, QXFontFace* face, std::string* fault);

/// Em height in pixels a font asked for with height 0 gets, as the platform's font call picks a default.
constexpr int QXFontDefaultHeight = 16;

/// Renders the 96 glyphs at a height in pixels: positive = the em (character) height, negative = the
/// cell height (ascent plus descent), 0 = QXFontDefaultHeight. Returns false with a reason in fault (no
/// font, a file FreeType cannot read); out is then left with empty glyphs.
bool QXFontRasterize(const char* faceName, int height, int weight, bool italic, QXFontBitmaps* out,
                     std::string* fault);
