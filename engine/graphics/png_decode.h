// PNG decoding for the texture loader: a PNG file or buffer becomes 8-bit RGBA pixels, top row first.
// Palette and gray images are expanded, 16-bit channels stripped to 8 bits, and an opaque alpha added
// where the file has none. A file that claims a width or height above QXPngMaxSide is refused while its
// header is read, before any pixel memory is allocated. No GL, no console output: the caller reports.
// Depends on libpng.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

/// Largest width or height (pixels) accepted: larger images could not become one GL texture anyway.
constexpr int QXPngMaxSide = 16384;

/// A decoded image: width * height pixels of R, G, B, A bytes, top row first. Owns its pixels.
struct QXPngImage
{
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char[]> rgba;
};

/// Decodes the PNG file at hostPath (a path the host can open as it stands). On success fills image and
/// returns true; otherwise returns false, leaves image empty and puts a one-phrase reason into fault.
bool QXPngDecodeFile(const char* hostPath, QXPngImage* image, std::string* fault);

/// Decodes a PNG held in memory (size bytes at data, which the caller keeps); same results as the file form.
bool QXPngDecodeMemory(const unsigned char* data, std::size_t size, QXPngImage* image, std::string* fault);
