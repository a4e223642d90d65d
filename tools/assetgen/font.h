// Font: text drawn into a Raster picture with FreeType and the DejaVu faces (found through fontconfig).
// Two renderings: smooth (coverage quantised to a few alpha steps, so pictures keep a small palette) and
// pixel (hinted one-bit glyphs, optionally enlarged by a whole factor for chunky pixel-art titles).
// Depends on raster.h, FreeType and fontconfig.
#pragma once

#include "tools/assetgen/raster.h"

#include <string>

enum class Face
{
    Sans,
    SansBold,
    SansCondensedBold,
    Serif,
    SerifBold,
    Mono,
    MonoBold,
};

enum class Align
{
    Left,
    Centre,
    Right,
};

struct TextStyle
{
    Face face = Face::Sans;
    int px = 14; // em height in source pixels
    Rgba colour{255, 255, 255, 255};
    bool pixel = false; // one-bit glyphs instead of smooth coverage
    int scale = 1;      // whole-pixel enlargement of the rendered text
    Rgba shadow{};      // drawn one (scaled) pixel down-right when its alpha is not 0
    Rgba outline{};     // a one (scaled) pixel ring when its alpha is not 0
};

/// Loads the faces; false (with one stderr line) when a face cannot be found or FreeType fails.
bool FontInit();
/// Releases the faces.
void FontDone();
/// Width in picture pixels of the UTF-8 text in the style.
int TextWidth(const std::string& text, const TextStyle& style);
/// Draws UTF-8 text with its baseline at y; x is the left edge, centre or right edge by align (pixels).
void DrawText(Image& img, int x, int y, const std::string& text, const TextStyle& style,
              Align align = Align::Left);
