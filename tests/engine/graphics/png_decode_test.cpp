/*
 * Checks the PNG decoder through its memory, file and band forms, using pictures made on the spot.
 * Good pictures come from an encoder fed by a sampler function, and the decoded RGBA bytes are
 * compared with a second function or with another decode of the same file. Bad ones are valid
 * files cut short, altered, or built chunk by chunk to claim what they do not hold. A refusal has
 * to return false, and depending on the test it must also give a reason, leave the image empty or
 * announce nothing to the sink. Several tests reuse one image or fault string across calls, so the
 * order of calls within a test matters.
 */
#include "engine/graphics/png_decode.h"

#include "tests/engine/graphics/png_fixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <functional>

namespace
{
using Rgba = std::array<unsigned, 4>;

// One source format with two views of the same picture: sampler gives the raw samples written to
// the file, expected gives the four bytes the decoder must return for that pixel. A change to one
// formula needs the matching change in the other.
struct FormatCase
{
    const char* label;
    qxtest::PngFormat format;
    qxtest::PngSampler sampler;
    std::function<Rgba(int x, int y)> expected;
};

// 100 by 37: not a power of two, not square, odd height, so a flipped or mis-strided image cannot pass.
constexpr int kW = 100;
// With these sizes x ends at 99 and y at 36, which keeps the 8-bit sample formulas below in range:
// the largest, y * 6, reaches 216, and 255 - x never drops under 156.
constexpr int kH = 37;

// Sixteen colours, as many as a 4-bit index can address. The three channels run at different
// rates, so swapped channels or a wrong index show: entry 1 is (16, 247, 3) and entry 8 is (128,
// 191, 24).
std::vector<png_color> Palette16()
{
    std::vector<png_color> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 8),
                           static_cast<png_byte>(i * 3)});
    return palette;
}

std::vector<FormatCase> FormatCases()
{
    const std::vector<png_color> palette = Palette16();
    // Shorter than the palette on purpose: entries 0 to 3 get these alphas, and entries 4 to 15
    // have none and must come out opaque.
    const std::vector<png_byte> alpha = {0, 40, 80, 120};
    return {
        {"rgba8",
         {kW, kH, PNG_COLOR_TYPE_RGBA, 8},
         [](int x, int y) {
             return std::vector<unsigned>{unsigned(x * 2), unsigned(y * 6), unsigned(x + y),
                                          unsigned(255 - x)};
         },
         [](int x, int y) {
             return Rgba{unsigned(x * 2), unsigned(y * 6), unsigned(x + y), unsigned(255 - x)};
         }},
        {"rgb8 gets opaque alpha",
         {kW, kH, PNG_COLOR_TYPE_RGB, 8},
         [](int x, int y) {
             return std::vector<unsigned>{unsigned(x), unsigned(y), 7};
         },
         [](int x, int y) {
             return Rgba{unsigned(x), unsigned(y), 7, 255};
         }},
        {"rgb8 interlaced",
         {kW, kH, PNG_COLOR_TYPE_RGB, 8, true},
         [](int x, int y) {
             return std::vector<unsigned>{unsigned(x), unsigned(y), unsigned(x ^ y)};
         },
         [](int x, int y) {
             return Rgba{unsigned(x), unsigned(y), unsigned(x ^ y), 255};
         }},
        {"gray8",
         {kW, kH, PNG_COLOR_TYPE_GRAY, 8},
         [](int x, int y) { return std::vector<unsigned>{unsigned(x + y)}; },
         [](int x, int y) {
             return Rgba{unsigned(x + y), unsigned(x + y), unsigned(x + y), 255};
         }},
        {"gray-alpha8",
         {kW, kH, PNG_COLOR_TYPE_GRAY_ALPHA, 8},
         [](int x, int y) {
             return std::vector<unsigned>{unsigned(x), unsigned(y * 5)};
         },
         [](int x, int y) {
             return Rgba{unsigned(x), unsigned(x), unsigned(x), unsigned(y * 5)};
         }},
        {"gray1",
         {kW, kH, PNG_COLOR_TYPE_GRAY, 1},
         [](int x, int y) { return std::vector<unsigned>{unsigned((x + y) % 2)}; },
         [](int x, int y)
         {
             // A 1-bit sample has to be stretched to the full range: 1 becomes 255, not 1.
             const unsigned g = (x + y) % 2 ? 255 : 0;
             return Rgba{g, g, g, 255};
         }},
        {"palette4 with tRNS",
         {kW, kH, PNG_COLOR_TYPE_PALETTE, 4, false, palette, alpha},
         [](int x, int y) { return std::vector<unsigned>{unsigned((x + 3 * y) % 16)}; },
         [palette, alpha](int x, int y)
         {
             // palette and alpha are captured by value because this function's locals are gone by
             // the time the test calls the lambda. At (1, 0) the index is 1, giving (16, 247, 3)
             // with alpha 40; at (5, 1) it is 8, past the alpha list, so alpha is 255.
             const int i = (x + 3 * y) % 16;
             return Rgba{palette[i].red, palette[i].green, palette[i].blue,
                         i < static_cast<int>(alpha.size()) ? alpha[i] : 255u};
         }},
        {"rgba16 keeps the high byte",
         {kW, kH, PNG_COLOR_TYPE_RGBA, 16},
         [](int x, int y) {
             // The low bytes are chosen to tell dropping them from rounding. Scaled to the nearest
             // 8-bit value, 0x00FF would give 1 and 0xFF00 would give 254; keeping the high byte
             // gives 0 and 255.
             return std::vector<unsigned>{unsigned(x << 8 | 0xAB), unsigned(y << 8 | 0xFF), 0x00FF, 0xFF00};
         },
         [](int x, int y) {
             return Rgba{unsigned(x), unsigned(y), 0, 255};
         }},
    };
}

TEST(PngDecode, EveryColourTypeBecomesRgba8TopRowFirst)
{
    for (const FormatCase& c : FormatCases())
    {
        SCOPED_TRACE(c.label);
        const std::vector<unsigned char> file = qxtest::EncodePng(c.format, c.sampler);
        // The encoder returns an empty vector when libpng reports an error, so this separates a
        // broken fixture from a broken decoder.
        ASSERT_FALSE(file.empty());
        QXPngImage image;
        std::string fault;
        ASSERT_TRUE(QXPngDecodeMemory(file.data(), file.size(), &image, &fault)) << fault;
        ASSERT_EQ(image.width, kW);
        ASSERT_EQ(image.height, kH);
        int mismatches = 0;
        for (int y = 0; y < kH; ++y)
        {
            for (int x = 0; x < kW; ++x)
            {
                const Rgba want = c.expected(x, y);
                // Rows are packed with no padding, top row first, four bytes to a pixel: (3, 2)
                // starts at byte (2 * 100 + 3) * 4 = 812.
                const unsigned char* got = &image.rgba[(y * kW + x) * 4];
                const Rgba have = {got[0], got[1], got[2], got[3]};
                // The counter moves only when the pixel differs, because && skips the right side
                // otherwise. The first wrong pixel is printed in full and later ones are just
                // counted, which spares the log up to 3700 messages per format.
                if (have != want && mismatches++ == 0)
                    ADD_FAILURE() << "first wrong pixel at (" << x << ", " << y << "): " << have[0] << ","
                                  << have[1] << "," << have[2] << "," << have[3] << " instead of " << want[0]
                                  << "," << want[1] << "," << want[2] << "," << want[3];
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

std::vector<unsigned char> SmallRgbPng()
{
    return qxtest::EncodePng({kW, kH, PNG_COLOR_TYPE_RGB, 8},
                             [](int x, int y) {
                                 // The product reaches 99 * 36 = 3564, so the remainder keeps red
                                 // within a byte. Its uneven pattern also gives the compressed
                                 // data some length, which the tests that cut or damage this file
                                 // depend on.
                                 return std::vector<unsigned>{unsigned(x * y % 251), 1, 2};
                             });
}

TEST(PngDecode, RefusesBadDataAndLeavesTheImageEmpty)
{
    const std::vector<unsigned char> good = SmallRgbPng();
    std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<unsigned char> corrupt = good;
    // The signature takes 8 bytes, the header chunk 25 and the start of the data chunk 8, so
    // compressed data begins at byte 41 and this range lies past it.
    for (std::size_t i = 60; i < 90 && i < corrupt.size(); ++i) // inside the image data, CRC now wrong
        corrupt[i] ^= 0x5A;
    const std::string text = "this is not a picture at all";
    struct Case
    {
        const char* label;
        std::vector<unsigned char> bytes;
    };
    // The two "one too many" cases keep the other side at 1, so the total pixel count stays small
    // and only the limit on a side can refuse them.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
        {"text", std::vector<unsigned char>(text.begin(), text.end())},
        {"truncated", truncated},
        {"corrupt image data", corrupt},
        {"claims 100000 by 100000", qxtest::ClaimSizePng(100000, 100000)},
        {"claims one column too wide", qxtest::ClaimSizePng(QXPngMaxSide + 1, 1)},
        {"claims one row too tall", qxtest::ClaimSizePng(1, QXPngMaxSide + 1)},
        {"claims 0 by 0", qxtest::ClaimSizePng(0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        QXPngImage image;
        image.width = 5; // must be cleared by the refusal
        std::string fault;
        // For the empty case data() may be a null pointer with size 0, and that too must end in a
        // plain refusal with a reason.
        EXPECT_FALSE(QXPngDecodeMemory(c.bytes.data(), c.bytes.size(), &image, &fault));
        EXPECT_FALSE(fault.empty());
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.rgba, nullptr);
    }
}

// A 4 by 1 palette picture of two colours, indices 0 1 0 1, with a transparency chunk of the given
// entries before or after the image data, its CRC broken when asked.
std::vector<unsigned char> PaletteWithTransparency(const std::vector<unsigned char>& alphas, bool afterData,
                                                   bool badCrc)
{
    // Put together by hand because libpng's writer would place the transparency chunk properly and
    // give it a correct CRC, while the tests need it misplaced or damaged.
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width 4, height 1, 8 bits per index, colour type 3 (palette), then default compression and
    // filtering and no interlacing.
    qxtest::PutChunk(&out, "IHDR", {0, 0, 0, 4, 0, 0, 0, 1, 8, 3, 0, 0, 0});
    qxtest::PutChunk(&out, "PLTE", {200, 10, 10, 10, 200, 10});
    // The leading 0 is the row's filter type (none); the four palette indices follow.
    const std::vector<unsigned char> row = {0, 0, 1, 0, 1};
    std::vector<unsigned char> packed(compressBound(static_cast<uLong>(row.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
    // compress has replaced the capacity in packedSize with the real length; without the trim,
    // spare bytes would end up in the data chunk.
    packed.resize(packedSize);
    const auto transparency = [&]
    {
        // PutChunk writes the CRC last, so flipping a bit in the final byte of out spoils only
        // this chunk's checksum.
        qxtest::PutChunk(&out, "tRNS", alphas);
        if (badCrc)
            out.back() ^= 0x01;
    };
    // The PNG format wants this chunk after the palette and before the image data, so afterData
    // produces the misplaced variant.
    if (!afterData)
        transparency();
    qxtest::PutChunk(&out, "IDAT", packed);
    if (afterData)
        transparency();
    qxtest::PutChunk(&out, "IEND", {});
    return out;
}

// A transparency chunk is honoured, or the picture is refused naming it: one that libpng would drop
// would draw the see-through parts opaque (a sprite on a black square).
TEST(PngDecode, TransparencyIsHonouredOrThePictureRefused)
{
    QXPngImage image;
    std::string fault;
    const std::vector<unsigned char> good = PaletteWithTransparency({0}, false, false);
    ASSERT_TRUE(QXPngDecodeMemory(good.data(), good.size(), &image, &fault)) << fault;
    // One alpha entry covers index 0 only. Pixel 0 has index 0, so its alpha (byte 3) is 0; pixel
    // 1 has index 1 and no entry, so its alpha (byte 7) is 255. Byte 4 is the red of pixel 1, the
    // 10 of the second colour.
    EXPECT_EQ(image.rgba[3], 0);
    EXPECT_EQ(image.rgba[7], 255);
    EXPECT_EQ(image.rgba[4], 10);

    struct Case
    {
        const char* label;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"bad CRC", PaletteWithTransparency({0}, false, true)},
        {"after the image data", PaletteWithTransparency({0}, true, false)},
        {"longer than the palette", PaletteWithTransparency({0, 0, 0}, false, false)},
        {"empty", PaletteWithTransparency({}, false, false)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // image still holds the pixels of the good decode on the first pass, so the null check
        // below shows that a refusal also drops an earlier result.
        EXPECT_FALSE(QXPngDecodeMemory(c.bytes.data(), c.bytes.size(), &image, &fault));
        // rfind with position 0 matches only at the start of the string: the fixed prefix is
        // required, the detail after it may differ per case.
        EXPECT_EQ(fault.rfind("damaged or misplaced transparency chunk (tRNS: ", 0), 0u) << fault;
        EXPECT_EQ(image.rgba, nullptr);
    }
}

// Peak resident memory of this process so far, MiB.
long PeakMiB()
{
    // Linux gives ru_maxrss in KiB, hence the division. The peak never falls, so the difference of
    // two calls is how far it rose in between.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A chunk the decoder has no use for is skipped unread, whatever length it claims: a text chunk that
// claims 2 GiB in a file of under 150 bytes costs no memory, and real metadata (a 200 KB text chunk, as
// editors write) does not refuse the picture.
TEST(PngDecode, SkipsChunksItDoesNotUseWhateverLengthTheyClaim)
{
    // ClaimSizePng always packs one row of 16 RGBA pixels, so at 16 by 1 the claim is true and
    // this is a complete, decodable picture.
    const std::vector<unsigned char> plain = qxtest::ClaimSizePng(16, 1);
    const std::vector<unsigned char> comment = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    // The last type is a private one: its lower-case first letter marks it as ancillary, which a
    // decoder may skip without knowing it.
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "iCCP", "prVt"})
    {
        SCOPED_TRACE(type);
        // The claimed length stays just under the format's limit of 2^31 - 1, so the number itself
        // is legal. The file stops inside the chunk, 51 bytes in all, before any image data, which
        // is why the decode must fail.
        const std::vector<unsigned char> hostile =
            qxtest::WithChunkAfterHeader(plain, type, comment, 0x7FFFFFF0u);
        ASSERT_LT(hostile.size(), 150u);
        const long before = PeakMiB();
        QXPngImage image;
        std::string fault;
        EXPECT_FALSE(QXPngDecodeMemory(hostile.data(), hostile.size(), &image, &fault));
        // The 64 MiB margin leaves room for ordinary growth of the process, yet is far below the 2
        // GiB claimed.
        EXPECT_LT(PeakMiB() - before, 64) << "the claimed length was allocated";

        std::vector<unsigned char> text(comment.begin(), comment.end());
        // resize keeps the keyword, its zero byte and "hi" at the front and pads behind them to
        // 204800 bytes. This time the length and CRC are true and the picture follows, so it must
        // decode.
        text.resize(200 * 1024, 'x');
        const std::vector<unsigned char> tagged = qxtest::WithChunkAfterHeader(plain, type, text);
        EXPECT_TRUE(QXPngDecodeMemory(tagged.data(), tagged.size(), &image, &fault)) << fault;
        EXPECT_EQ(image.width, 16);
    }
}

// The pixel budget: one side may reach QXPngMaxSide, but not more pixels in all than QXPngMaxPixels;
// the reason names the caps.
TEST(PngDecode, RefusesMorePixelsThanTheBudgetNamingTheCaps)
{
    QXPngImage image;
    std::string fault;
    // Both sides are within 8192, but 4097 * 4096 = 16781312 is 4096 pixels over the budget of
    // 16777216, so only the total can refuse it.
    const std::vector<unsigned char> square = qxtest::ClaimSizePng(4097, 4096);
    EXPECT_FALSE(QXPngDecodeMemory(square.data(), square.size(), &image, &fault));
    EXPECT_EQ(fault, "4097 by 4096 pixels is too large (at most 8192 on a side and 16777216 pixels in all)");
    // Over both limits at once; only the start of the message is compared.
    const std::vector<unsigned char> huge = qxtest::ClaimSizePng(16384, 16384);
    EXPECT_FALSE(QXPngDecodeMemory(huge.data(), huge.size(), &image, &fault));
    EXPECT_EQ(fault.rfind("16384 by 16384 pixels is too large", 0), 0u) << fault;
}

TEST(PngDecode, LargestSideIsAccepted)
{
    const std::vector<unsigned char> wide =
        qxtest::EncodePng({QXPngMaxSide, 1, PNG_COLOR_TYPE_GRAY, 8},
                          [](int x, int) { return std::vector<unsigned>{unsigned(x % 256)}; });
    QXPngImage image;
    std::string fault;
    ASSERT_TRUE(QXPngDecodeMemory(wide.data(), wide.size(), &image, &fault)) << fault;
    EXPECT_EQ(image.width, QXPngMaxSide);
    // Checks the far end of the row: with a side of 8192 the last sample is 8191 % 256 = 255. Gray
    // is copied to red, the first byte of the pixel.
    EXPECT_EQ(image.rgba[(QXPngMaxSide - 1) * 4], (QXPngMaxSide - 1) % 256);
}

TEST(PngDecode, FileFormReadsFromDiskAndNamesMissingFiles)
{
    const std::string dir = qxtest::ScratchDir();
    const std::vector<unsigned char> good = SmallRgbPng();
    const std::string path = dir + "/small.png";
    ASSERT_TRUE(qxtest::WriteFile(path, good));

    QXPngImage fromDisk, fromMemory;
    std::string fault;
    ASSERT_TRUE(QXPngDecodeFile(path.c_str(), &fromDisk, &fault)) << fault;
    ASSERT_TRUE(QXPngDecodeMemory(good.data(), good.size(), &fromMemory, &fault)) << fault;
    // Stops the test before memcmp could read from an image of another size; the comparison covers
    // 100 * 37 * 4 = 14800 bytes.
    ASSERT_EQ(fromDisk.width, kW);
    EXPECT_EQ(0, std::memcmp(fromDisk.rgba.get(), fromMemory.rgba.get(), kW * kH * 4));

    const std::string cut = dir + "/cut.png";
    // 40 bytes hold the signature and the whole header chunk (33 bytes) plus 7 of the 8 bytes that
    // open the data chunk, so the size is known but no pixel is.
    ASSERT_TRUE(qxtest::WriteFile(cut, std::vector<unsigned char>(good.begin(), good.begin() + 40)));
    EXPECT_FALSE(QXPngDecodeFile(cut.c_str(), &fromDisk, &fault));
    EXPECT_EQ(fromDisk.rgba, nullptr);

    EXPECT_FALSE(QXPngDecodeFile((dir + "/missing.png").c_str(), &fromDisk, &fault));
    EXPECT_EQ(fault, "cannot open file: not found");
    // On Linux fopen can open a directory for reading, so a successful open alone would not tell
    // it from a picture.
    EXPECT_FALSE(QXPngDecodeFile(dir.c_str(), &fromDisk, &fault)) << "a folder is not a picture";
    EXPECT_EQ(fault, "cannot open file: a directory");
    // A named pipe without a writer: opening it for reading would wait for ever.
    const std::string pipe = dir + "/pipe.png";
    // mkfifo fails when the name exists, and ScratchDir may fall back to the shared /tmp, where an
    // earlier run could have left the pipe.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_FALSE(QXPngDecodeFile(pipe.c_str(), &fromDisk, &fault));
    EXPECT_EQ(fault, "cannot open file: a named pipe");
    EXPECT_FALSE(QXPngDecodeFile(nullptr, &fromDisk, &fault));
}

// Keeps every band it is given, in order, and can refuse at Begin.
class RecordingSink : public QXPngBandSink
{
  public:
    explicit RecordingSink(bool accept = true) : accept_(accept) {}

    // Must come before Rows, which needs width_ to know how many bytes a row has. The returned
    // value tells the decoder whether to go on.
    bool Begin(int width, int height) override
    {
        ++begins;
        width_ = width;
        height_ = height;
        return accept_;
    }

    void Rows(int firstRow, int rowCount, const unsigned char* rgba) override
    {
        bands.push_back({firstRow, rowCount});
        // Copies the band behind the earlier ones, so pixels becomes the whole image if the bands
        // come in order. The cast comes first so that the product is computed in std::size_t.
        pixels.insert(pixels.end(), rgba, rgba + static_cast<std::size_t>(rowCount) * width_ * 4);
    }

    // Covers rows first up to, but not including, first + count.
    struct Band
    {
        int first;
        int count;
    };
    int begins = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Band> bands;
    std::vector<unsigned char> pixels;

  private:
    bool accept_;
};

// 64 by 2500: rows of 256 bytes, so a band holds 1024 of them and the last band is a partial one.
std::vector<unsigned char> TallPng(int colorType, bool interlaced)
{
    // EncodePng reads one sample per channel that libpng reports for the colour type, so the count
    // here must agree with it or the encoder would read past the sampler's vector.
    const int channels = colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    return qxtest::EncodePng({64, 2500, colorType, 8, interlaced},
                             [channels](int x, int y)
                             {
                                 std::vector<unsigned> v;
                                 // The step of 101 per channel makes swapped channels visible:
                                 // pixel (1, 2) has the samples 33, 134, 235 and, after wrapping,
                                 // 80.
                                 for (int c = 0; c < channels; ++c)
                                     v.push_back(unsigned((x * 7 + y * 13 + c * 101) % 256));
                                 return v;
                             });
}

TEST(PngDecode, BandsTogetherAreTheWholeImage)
{
    struct Case
    {
        const char* label;
        std::vector<unsigned char> bytes;
        bool interlaced;
    };
    const Case cases[] = {
        {"tall RGBA", TallPng(PNG_COLOR_TYPE_RGB_ALPHA, false), false},
        {"tall RGB, alpha added", TallPng(PNG_COLOR_TYPE_RGB, false), false},
        {"tall gray, interlaced", TallPng(PNG_COLOR_TYPE_GRAY, true), true},
        {"one band", SmallRgbPng(), false},
    };
    const std::string dir = qxtest::ScratchDir();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = dir + "/band.png";
        ASSERT_TRUE(qxtest::WriteFile(path, c.bytes));
        // The whole-image decode of the same file is the reference; the formats test above checks
        // that form against known pixels.
        QXPngImage whole;
        std::string fault;
        ASSERT_TRUE(QXPngDecodeFile(path.c_str(), &whole, &fault)) << fault;

        RecordingSink sink;
        ASSERT_TRUE(QXPngDecodeFileInBands(path.c_str(), &sink, &fault)) << fault;
        EXPECT_EQ(sink.begins, 1);
        EXPECT_EQ(sink.width_, whole.width);
        EXPECT_EQ(sink.height_, whole.height);
        // The first row the next band must start at. Together with the check after the loop it
        // rules out gaps, overlaps and missing rows at the end.
        int next = 0;
        for (const RecordingSink::Band& band : sink.bands)
        {
            EXPECT_EQ(band.first, next);
            EXPECT_GT(band.count, 0);
            // Interlaced rows are complete only after the last pass over the image, so such a
            // picture arrives as a single band and the size limit does not apply to it.
            if (!c.interlaced)
            {
                EXPECT_LE(static_cast<std::size_t>(band.count) * whole.width * 4, QXPngBandBytes);
            }
            next += band.count;
        }
        EXPECT_EQ(next, whole.height);
        if (c.interlaced)
        {
            EXPECT_EQ(sink.bands.size(), 1u);
        }
        const std::size_t bytes = static_cast<std::size_t>(whole.width) * whole.height * 4;
        // An assertion, because memcmp below reads this many bytes from both buffers.
        ASSERT_EQ(sink.pixels.size(), bytes);
        EXPECT_EQ(0, std::memcmp(sink.pixels.data(), whole.rgba.get(), bytes));
    }
}

TEST(PngDecode, BandFormStopsOnRefusalAndOnBadData)
{
    const std::string dir = qxtest::ScratchDir();
    const std::vector<unsigned char> tall = TallPng(PNG_COLOR_TYPE_RGB_ALPHA, false);
    const std::string good = dir + "/tall.png";
    const std::string cut = dir + "/cut.png";
    ASSERT_TRUE(qxtest::WriteFile(good, tall));
    ASSERT_TRUE(
        qxtest::WriteFile(cut, std::vector<unsigned char>(tall.begin(), tall.begin() + tall.size() * 3 / 4)));
    std::string fault;

    RecordingSink refusing(false);
    EXPECT_FALSE(QXPngDecodeFileInBands(good.c_str(), &refusing, &fault));
    EXPECT_EQ(fault, "refused");
    EXPECT_EQ(refusing.begins, 1);
    // After Begin returns false no rows may follow.
    EXPECT_TRUE(refusing.bands.empty());

    RecordingSink truncated;
    // fault still holds "refused" from the call above; left there, the check that a reason was
    // given would pass without one.
    fault.clear();
    EXPECT_FALSE(QXPngDecodeFileInBands(cut.c_str(), &truncated, &fault));
    EXPECT_FALSE(fault.empty());
    // Bands go out while the file is being read, so a sink can have received rows by the time the
    // decode fails and must not take them as a sign of success.
    EXPECT_FALSE(truncated.bands.empty()) << "the rows before the cut come first";

    // Shared by the two calls below, so the one check at the end covers both the oversized and the
    // missing file.
    RecordingSink never;
    const std::string huge = dir + "/huge.png";
    ASSERT_TRUE(qxtest::WriteFile(huge, qxtest::ClaimSizePng(100000, 100000)));
    EXPECT_FALSE(QXPngDecodeFileInBands(huge.c_str(), &never, &fault));
    EXPECT_FALSE(QXPngDecodeFileInBands((dir + "/missing.png").c_str(), &never, &fault));
    EXPECT_EQ(fault, "cannot open file: not found");
    EXPECT_EQ(never.begins, 0) << "no size is announced for a file that has none to give";
}
} // namespace
