#include "engine/graphics/png_decode.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace
{
constexpr std::size_t kSignatureBytes = 8;

// Where libpng's error callback leaves its message before it jumps back to the decode.
struct DecodeContext
{
    char message[128];
};

void OnPngError(png_structp png, png_const_charp message)
{
    DecodeContext* context = static_cast<DecodeContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", message ? message : "decoder error");
    png_longjmp(png, 1);
}

// Warnings (bad ancillary chunks, odd gamma) do not stop the decode, and the loader prints one line of
// its own, so libpng's are dropped.
void OnPngWarning(png_structp, png_const_charp) {}

struct MemorySource
{
    const unsigned char* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    MemorySource* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "file is truncated");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void ReadFromFile(png_structp png, png_bytep out, png_size_t length)
{
    std::FILE* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(out, 1, length, file) != length)
        png_error(png, "file is truncated");
}

// Adds the transformations that turn every PNG colour type and depth into 8-bit RGBA.
void RequestRgba8(png_structp png, png_infop info)
{
    const png_byte colorType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The part of the decode that libpng may jump out of. Everything that must outlive a jump (the pixel
// buffer, the row table) belongs to the caller's frame, so nothing here needs unwinding.
bool DecodeRows(png_structp png, png_infop info, QXPngImage* image, std::unique_ptr<png_bytep[]>* rows,
                DecodeContext* context)
{
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_sig_bytes(png, kSignatureBytes);
    png_read_info(png, info);
    RequestRgba8(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 || rowBytes != width * 4u)
    {
        std::snprintf(context->message, sizeof context->message, "unsupported pixel layout");
        return false;
    }

    // Not value-initialised: a file that dies after its header leaves the pages untouched.
    image->rgba.reset(new unsigned char[rowBytes * height]);
    rows->reset(new png_bytep[height]);
    for (png_uint_32 row = 0; row < height; ++row)
        (*rows)[row] = image->rgba.get() + row * rowBytes;
    png_read_image(png, rows->get());
    png_read_end(png, nullptr);

    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    return true;
}

// Checks the signature (already read into signature), then decodes through the given byte source.
bool Decode(const unsigned char* signature, std::size_t signatureBytes, png_rw_ptr reader, void* source,
            QXPngImage* image, std::string* fault)
{
    *image = QXPngImage();
    if (signatureBytes < kSignatureBytes || png_sig_cmp(signature, 0, kSignatureBytes) != 0)
    {
        *fault = "not a PNG file";
        return false;
    }

    DecodeContext context{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *fault = "out of memory";
        return false;
    }
    png_set_user_limits(png, QXPngMaxSide, QXPngMaxSide);
    png_set_read_fn(png, source, reader);

    std::unique_ptr<png_bytep[]> rows;
    const bool decoded = DecodeRows(png, info, image, &rows, &context);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
    {
        *image = QXPngImage();
        *fault = context.message[0] ? context.message : "decoder error";
    }
    return decoded;
}
} // namespace

bool QXPngDecodeMemory(const unsigned char* data, std::size_t size, QXPngImage* image, std::string* fault)
{
    if (!data)
        size = 0;
    MemorySource source{data, size, size < kSignatureBytes ? size : kSignatureBytes};
    return Decode(data, size, ReadFromMemory, &source, image, fault);
}

bool QXPngDecodeFile(const char* hostPath, QXPngImage* image, std::string* fault)
{
    *image = QXPngImage();
    std::FILE* file = hostPath ? std::fopen(hostPath, "rb") : nullptr;
    if (!file)
    {
        *fault = "cannot open file";
        return false;
    }
    unsigned char signature[kSignatureBytes];
    const std::size_t signatureBytes = std::fread(signature, 1, kSignatureBytes, file);
    const bool decoded = Decode(signature, signatureBytes, ReadFromFile, file, image, fault);
    std::fclose(file);
    return decoded;
}
