// Fuzz target: the PNG decoder behind the texture loader, from memory and from a file. Both forms must
// agree, a decoded image must lie within the size limit and fill its whole buffer, and a refused one must
// leave nothing behind and say why.
#include "engine/graphics/png_decode.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QXFuzzQuietStdout();
    return 0;
}

namespace
{
// FNV-1a over the pixels: the file form is compared against the memory form through this, so that one
// image of the largest accepted size (1 GiB) is held at a time.
std::uint64_t PixelHash(const QXPngImage& image)
{
    const std::size_t bytes = static_cast<std::size_t>(image.width) * image.height * 4;
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < bytes; ++i)
        hash = (hash ^ image.rgba[i]) * 1099511628211ull;
    return hash;
}

void DecodeBothWays(const std::uint8_t* data, std::size_t size)
{
    QXPngImage image;
    std::string fault;
    const bool memoryDecoded = QXPngDecodeMemory(data, size, &image, &fault);
    int width = 0, height = 0;
    std::uint64_t hash = 0;
    if (memoryDecoded)
    {
        QX_FUZZ_CHECK(image.width >= 1 && image.width <= QXPngMaxSide);
        QX_FUZZ_CHECK(image.height >= 1 && image.height <= QXPngMaxSide);
        QX_FUZZ_CHECK(image.rgba != nullptr);
        // Every byte is read, so AddressSanitizer sees the whole claimed extent, and a row the decoder
        // skipped shows up as a hash that differs between the two forms.
        width = image.width;
        height = image.height;
        hash = PixelHash(image);
    }
    else
    {
        QX_FUZZ_CHECK(!fault.empty());
        QX_FUZZ_CHECK(!image.rgba && image.width == 0 && image.height == 0);
    }

    QXFuzzMemoryFile file(data, size);
    fault.clear();
    QX_FUZZ_CHECK(QXPngDecodeFile(file.Path(), &image, &fault) == memoryDecoded);
    if (!memoryDecoded)
    {
        QX_FUZZ_CHECK(!fault.empty());
        QX_FUZZ_CHECK(!image.rgba && image.width == 0 && image.height == 0);
        return;
    }
    QX_FUZZ_CHECK(image.width == width && image.height == height);
    QX_FUZZ_CHECK(PixelHash(image) == hash);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DecodeBothWays(data, size);
    // The same bytes with their chunk checksums made good, so that damage inside a chunk is decoded.
    const std::vector<std::uint8_t> fixed = QXFuzzFixPngChecksums(data, size);
    if (size > 0 && std::memcmp(fixed.data(), data, size) != 0)
        DecodeBothWays(fixed.data(), fixed.size());
    return 0;
}
