#include "engine/graphics/png_decode.h"

#include "engine/system/file_open.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace
{
constexpr std::size_t kSignatureBytes = 8;
// Most a chunk may make libpng allocate: well above a palette's 768 bytes; the pixel data is read in
// small pieces whatever the chunks' lengths.
constexpr png_alloc_size_t kMaxChunkBytes = 64 * 1024;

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
// its own, so libpng's are dropped; but a transparency chunk that libpng drops (a bad CRC, after the
// pixel data, longer than the palette, ...) would leave a picture opaque where it should be see-through,
// so that one refuses the picture.
void OnPngWarning(png_structp png, png_const_charp message)
{
    const png_uint_32 kTransparency = 0x74524E53; // "tRNS"
    if (png_get_io_chunk_type(png) != kTransparency)
        return;
    DecodeContext* context = static_cast<DecodeContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "damaged or misplaced transparency chunk (%s)",
                  message ? message : "tRNS");
    png_longjmp(png, 1);
}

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

// Adds the transformations that turn every PNG colour type and depth into 8-bit RGBA. Returns the number
// of passes over the rows (1, or 7 for an interlaced file).
int RequestRgba8(png_structp png, png_infop info)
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
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// Reads the header and sets up 8-bit RGBA output; false (with the reason in context) for any other
// layout. Called inside the caller's setjmp.
bool ReadHeader(png_structp png, png_infop info, int* passes, DecodeContext* context)
{
    png_set_sig_bytes(png, kSignatureBytes);
    png_read_info(png, info);
    // Checked before the transformations are set up, which is where libpng allocates its rows.
    const png_uint_32 side = png_get_image_width(png, info), rows = png_get_image_height(png, info);
    if (side > static_cast<png_uint_32>(QXPngMaxSide) || rows > static_cast<png_uint_32>(QXPngMaxSide) ||
        static_cast<unsigned long long>(side) * rows > QXPngMaxPixels)
    {
        std::snprintf(context->message, sizeof context->message,
                      "%u by %u pixels is too large (at most %d on a side and %llu pixels in all)", side, rows,
                      QXPngMaxSide, QXPngMaxPixels);
        return false;
    }
    *passes = RequestRgba8(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != width * 4u)
    {
        std::snprintf(context->message, sizeof context->message, "unsupported pixel layout");
        return false;
    }
    return true;
}

// The image a header describes once it is set up for 8-bit RGBA.
struct Layout
{
    png_uint_32 width;
    png_uint_32 height;
    std::size_t rowBytes;
    int passes; // 1, or 7 for an interlaced file
};

// What one decode makes of the rows. Run reads the header inside its own setjmp, so a jump out of libpng
// from anywhere in ReadRows lands there; whatever must outlive such a jump belongs to the job, so nothing
// in ReadRows needs unwinding.
class DecodeJob
{
  public:
    bool Run(png_structp png, png_infop info, DecodeContext* context)
    {
        info_ = info;
        if (setjmp(png_jmpbuf(png)))
            return false;
        int passes = 1;
        if (!ReadHeader(png, info, &passes, context))
            return false;
        const png_uint_32 width = png_get_image_width(png, info);
        return ReadRows(png, Layout{width, png_get_image_height(png, info), width * 4u, passes}, context);
    }

  protected:
    ~DecodeJob() = default;

    virtual bool ReadRows(png_structp png, const Layout& layout, DecodeContext* context) = 0;

    // Points rows_ at count consecutive rows of buffer.
    void PointRows(unsigned char* buffer, png_uint_32 count, std::size_t rowBytes)
    {
        rows_.reset(new png_bytep[count]);
        for (png_uint_32 row = 0; row < count; ++row)
            rows_[row] = buffer + row * rowBytes;
    }

    // Ends the decode after the last row: the chunks after the image data are read into the header's
    // record, without which libpng would skip them unlooked-at (a transparency chunk among them too).
    void ReadEnd(png_structp png) { png_read_end(png, info_); }

    std::unique_ptr<png_bytep[]> rows_;
    png_infop info_ = nullptr;
};

// The whole image into one buffer.
class ImageJob final : public DecodeJob
{
  public:
    explicit ImageJob(QXPngImage* image) : image_(image) {}

  private:
    bool ReadRows(png_structp png, const Layout& layout, DecodeContext*) override
    {
        // Not value-initialised: a file that dies after its header leaves the pages untouched.
        image_->rgba.reset(new unsigned char[layout.rowBytes * layout.height]);
        PointRows(image_->rgba.get(), layout.height, layout.rowBytes);
        png_read_image(png, rows_.get());
        ReadEnd(png);

        image_->width = static_cast<int>(layout.width);
        image_->height = static_cast<int>(layout.height);
        return true;
    }

    QXPngImage* image_;
};

// Bands of rows through one small buffer into a sink; an interlaced file, whose rows are only complete
// after the last pass, goes over as one band of the whole image.
class BandJob final : public DecodeJob
{
  public:
    explicit BandJob(QXPngBandSink* sink) : sink_(sink) {}

  private:
    bool ReadRows(png_structp png, const Layout& layout, DecodeContext* context) override
    {
        const png_uint_32 height = layout.height;
        if (!sink_->Begin(static_cast<int>(layout.width), static_cast<int>(height)))
        {
            std::snprintf(context->message, sizeof context->message, "refused");
            return false;
        }

        const std::size_t fit = QXPngBandBytes / layout.rowBytes;
        const png_uint_32 bandRows = layout.passes > 1 ? height
                                                       : static_cast<png_uint_32>(fit < 1        ? 1
                                                                                  : fit < height ? fit
                                                                                                 : height);
        band_.reset(new unsigned char[layout.rowBytes * bandRows]);
        PointRows(band_.get(), bandRows, layout.rowBytes);
        if (layout.passes > 1)
        {
            png_read_image(png, rows_.get());
            sink_->Rows(0, static_cast<int>(height), band_.get());
        }
        else
        {
            for (png_uint_32 first = 0; first < height; first += bandRows)
            {
                const png_uint_32 count = height - first < bandRows ? height - first : bandRows;
                png_read_rows(png, rows_.get(), nullptr, count);
                sink_->Rows(static_cast<int>(first), static_cast<int>(count), band_.get());
            }
        }
        ReadEnd(png);
        return true;
    }

    QXPngBandSink* sink_;
    std::unique_ptr<unsigned char[]> band_;
};

// Checks the signature (already read into signature), then decodes through the given byte source.
bool Decode(const unsigned char* signature, std::size_t signatureBytes, png_rw_ptr reader, void* source,
            DecodeJob* job, std::string* fault)
{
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
    // The size is checked right after the header, with a reason that names the cap; libpng's own check
    // would only say that the header is invalid.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only the header, the palette, transparency and the pixels make the picture: every other chunk
    // (text, profiles, suggested palettes, ...) is skipped unread, so none can make libpng allocate what
    // its length claims, and no chunk that is read may need more than kMaxChunkBytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // Every chunk's CRC is still checked, so the zlib stream's own checksum only repeats that work.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_read_fn(png, source, reader);

    const bool decoded = job->Run(png, info, &context);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
        *fault = context.message[0] ? context.message : "decoder error";
    return decoded;
}

// Opens hostPath, reads its signature and decodes the rest through job.
bool DecodeFile(const char* hostPath, DecodeJob* job, std::string* fault)
{
    std::string why;
    std::FILE* file = QXSysOpenRegularFile(hostPath, &why);
    if (!file)
    {
        *fault = "cannot open file: " + why;
        return false;
    }
    unsigned char signature[kSignatureBytes];
    const std::size_t signatureBytes = std::fread(signature, 1, kSignatureBytes, file);
    const bool decoded = Decode(signature, signatureBytes, ReadFromFile, file, job, fault);
    std::fclose(file);
    return decoded;
}
} // namespace

bool QXPngDecodeMemory(const unsigned char* data, std::size_t size, QXPngImage* image, std::string* fault)
{
    if (!data)
        size = 0;
    MemorySource source{data, size, size < kSignatureBytes ? size : kSignatureBytes};
    *image = QXPngImage();
    ImageJob job(image);
    const bool decoded = Decode(data, size, ReadFromMemory, &source, &job, fault);
    if (!decoded)
        *image = QXPngImage();
    return decoded;
}

bool QXPngDecodeFile(const char* hostPath, QXPngImage* image, std::string* fault)
{
    *image = QXPngImage();
    ImageJob job(image);
    const bool decoded = DecodeFile(hostPath, &job, fault);
    if (!decoded)
        *image = QXPngImage();
    return decoded;
}

bool QXPngDecodeFileInBands(const char* hostPath, QXPngBandSink* sink, std::string* fault)
{
    BandJob job(sink);
    return DecodeFile(hostPath, &job, fault);
}
