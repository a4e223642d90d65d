// Small PNG files made in the test itself: an encoder over libpng for any colour type, a header-only
// file that claims a given size, and a scratch folder to write them to. Depends on libpng and zlib.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace qxtest
{
/// One sample per channel, in the file's own depth (0..255 or 0..65535, or a palette index).
using PngSampler = std::function<std::vector<unsigned>(int x, int y)>;

struct PngFormat
{
    int width;
    int height;
    int colorType; // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced = false;
    std::vector<png_color> palette = {};
    std::vector<png_byte> paletteAlpha = {}; // tRNS for palette images
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

/// Encodes an image whose samples come from sampler; returns the file's bytes.
inline std::vector<unsigned char> EncodePng(const PngFormat& format, const PngSampler& sampler)
{
    std::vector<unsigned char> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, AppendBytes, nullptr);
    png_set_IHDR(png, info, format.width, format.height, format.bitDepth, format.colorType,
                 format.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!format.palette.empty())
        png_set_PLTE(png, info, format.palette.data(), static_cast<int>(format.palette.size()));
    if (!format.paletteAlpha.empty())
        png_set_tRNS(png, info, format.paletteAlpha.data(), static_cast<int>(format.paletteAlpha.size()),
                     nullptr);
    png_write_info(png, info);
    if (format.bitDepth == 16)
        png_set_swap(png); // samples are packed little-endian below
    const int channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(format.height, std::vector<png_byte>(rowBytes, 0));
    for (int y = 0; y < format.height; ++y)
    {
        for (int x = 0; x < format.width; ++x)
        {
            const std::vector<unsigned> s = sampler(x, y);
            for (int c = 0; c < channels; ++c)
            {
                const unsigned v = s[c];
                if (format.bitDepth == 16)
                {
                    rows[y][(x * channels + c) * 2] = static_cast<png_byte>(v & 0xFF);
                    rows[y][(x * channels + c) * 2 + 1] = static_cast<png_byte>(v >> 8);
                }
                else if (format.bitDepth == 8)
                {
                    rows[y][x * channels + c] = static_cast<png_byte>(v);
                }
                else // 1, 2 or 4 bits, one channel, most significant bits first
                {
                    const int bit = x * format.bitDepth;
                    const int shift = 8 - format.bitDepth - bit % 8;
                    rows[y][bit / 8] |= static_cast<png_byte>(v << shift);
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

inline void PutChunk(std::vector<unsigned char>* out, const char* type,
                     const std::vector<unsigned char>& data)
{
    const std::uint32_t length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<unsigned char>(length >> shift));
    const std::size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, out->data() + typeAt, static_cast<uInt>(out->size() - typeAt)));
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<unsigned char>(crc >> shift));
}

/// A well-formed RGBA file that claims width by height pixels but holds only one row's worth of data.
inline std::vector<unsigned char> ClaimSizePng(std::uint32_t width, std::uint32_t height)
{
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> ihdr;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.push_back(static_cast<unsigned char>(v >> shift));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no filter, no interlace
    PutChunk(&out, "IHDR", ihdr);
    std::vector<unsigned char> row(1 + 4 * 16, 0);
    std::vector<unsigned char> packed(compressBound(static_cast<uLong>(row.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
    packed.resize(packedSize);
    PutChunk(&out, "IDAT", packed);
    PutChunk(&out, "IEND", {});
    return out;
}

/// png with one chunk of the given type put right after its header; claimedLength, when not 0, is the
/// length the chunk's header declares, and the file then ends after data (as a hostile file may).
inline std::vector<unsigned char> WithChunkAfterHeader(const std::vector<unsigned char>& png, const char* type,
                                                       const std::vector<unsigned char>& data,
                                                       std::uint32_t claimedLength = 0)
{
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    std::vector<unsigned char> out(png.begin(), png.begin() + afterHeader);
    PutChunk(&out, type, data);
    if (claimedLength == 0)
    {
        out.insert(out.end(), png.begin() + afterHeader, png.end());
        return out;
    }
    for (int i = 0; i < 4; ++i)
        out[afterHeader + i] = static_cast<unsigned char>(claimedLength >> (24 - 8 * i));
    out.resize(out.size() - 4); // no CRC: the file ends inside the chunk
    return out;
}

/// A fresh folder for this test program's files (under QX_BINARY_DIR when set, else /tmp).
inline std::string ScratchDir()
{
    const char* base = std::getenv("QX_BINARY_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/qxtest_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string("/tmp");
}

inline bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}
} // namespace qxtest
