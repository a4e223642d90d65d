// PNG decoding for the texture loader: a PNG file or buffer becomes 8-bit RGBA pixels, top row first.
// Palette and gray images are expanded, 16-bit channels stripped to 8 bits, and an opaque alpha added
// where the file has none. A file that claims a width or height above QXPngMaxSide, or more pixels than
// QXPngMaxPixels, is refused while its header is read, before any pixel memory is allocated; a named
// pipe or anything else that is not a regular file is refused without being opened. Chunks the picture
// does not need are skipped unread; a transparency chunk that cannot be honoured (a bad CRC, after the
// pixel data, longer than the palette, ...) refuses the picture rather than drawing it opaque. The band form
// hands the rows over a few at a time through one small buffer, so a large picture never exists whole in
// memory on its way to its consumer. No GL, no console output: the caller reports. Depends on libpng.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

/// Largest width or height (pixels) accepted, and largest number of pixels: a picture at the pixel cap
/// takes 64 MiB decoded; the game's largest, the flashlight masks, is 5120 by 1024.
constexpr int QXPngMaxSide = 8192;
constexpr unsigned long long QXPngMaxPixels = 4096ull * 4096ull;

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

/// Bytes of one band of the band form: small enough to stay in the processor's cache.
constexpr std::size_t QXPngBandBytes = 256 * 1024;

/// Takes a decode in bands of rows. Begin comes once, after the header and before any pixel memory is
/// allocated, with the size in pixels; returning false stops the decode. Rows then comes for consecutive
/// bands from the top: rowCount rows of width * 4 bytes (R, G, B, A) starting at image row firstRow. The
/// bytes belong to the decoder and are valid only during the call. Rows must not throw.
class QXPngBandSink
{
  public:
    virtual ~QXPngBandSink() = default;
    virtual bool Begin(int width, int height) = 0;
    virtual void Rows(int firstRow, int rowCount, const unsigned char* rgba) = 0;
};

/// Decodes the PNG file at hostPath into sink, in bands of at most QXPngBandBytes (or the whole image at
/// once for an interlaced file). Returns true when every row was delivered; otherwise false with a
/// one-phrase reason in fault ("refused" when Begin returned false), after which the rows already
/// delivered are to be discarded.
bool QXPngDecodeFileInBands(const char* hostPath, QXPngBandSink* sink, std::string* fault);
