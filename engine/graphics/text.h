// Quorvix bitmap-font text: a font becomes 96 GL bitmap display lists (characters 32 to 127, glyphs from
// font_raster.h), and a string is drawn at a world position by calling those lists at a raster position
// that goes through the program of the current render mode, coloured through its blend colour. Depends
// on graphics.h (window size, render state), camera.h (camera, view), the system layer's full-screen
// scale factors, font_raster.h and GLEW/OpenGL. The menu prints its notice line with it.
//
// The caller owns the lists QXGfxCreateFont reserves and gives them back once with QXGfxDestroyFont.
// Needs the rendering context; single-threaded.
#pragma once

/// Builds bitmap display lists for characters 32..127 of the named face (resolved by fontconfig, DejaVu
/// Sans when not installed): height in pixels (positive the character height, negative the cell height,
/// 0 the default QXFontDefaultHeight),
/// weight 700 when bold is non-zero and 100 otherwise, slanted when italic is non-zero. Returns the first
/// of the 96 lists (the caller owns them), or 0 when GL has no lists to give. A face that cannot be
/// rendered prints one console line and leaves the lists empty.
unsigned int QXGfxCreateFont(const char* faceName, int height, unsigned char bold, unsigned char italic);

/// Deletes the 96 lists from base on; 0 is ignored.
void QXGfxDestroyFont(unsigned int base);

/// Window pixels QXGfxPrint would move the raster position right while drawing text in the font made at
/// base: the sum of the advances of the characters it draws. 0 for a null text, a font this module did
/// not make (or has destroyed) and a font whose face could not be rendered.
float QXGfxTextWidth(unsigned int base, const char* text);

/// Draws up to 255 characters of text (copied as it stands, '%' included) with its baseline starting at
/// world point (x, y), colour channels 0..1 (times the current program's tint). Anchors left of or below
/// the world window by up to one window size still draw; further out, or a null text, draws nothing.
/// Characters outside 32..127 draw nothing. Afterwards the current program's world matrix is the identity,
/// its blend colour (0, 0, 0, 0), and viewport and view are the normal ones again.
void QXGfxPrint(unsigned int base, const char* text, int x, int y, float red, float green, float blue);
