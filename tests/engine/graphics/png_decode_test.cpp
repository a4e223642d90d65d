#include "engine/graphics/png_decode.h"

#include "tests/engine/graphics/png_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace
{
using Rgba = std::array<unsigned, 4>;

struct FormatCase
{
    const char* label;
    qxtest::PngSpec spec;
    qxtest::PngSampler sampler;
    std::function<Rgba(int x, int y)> expected;
};

// 100 by 37: not a power of two, not square, odd height, so a flipped or mis-strided image cannot pass.
constexpr int kW = 100;
constexpr int kH = 37;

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
             const unsigned g = (x + y) % 2 ? 255 : 0;
             return Rgba{g, g, g, 255};
         }},
        {"palette4 with tRNS",
         {kW, kH, PNG_COLOR_TYPE_PALETTE, 4, false, palette, alpha},
         [](int x, int y) { return std::vector<unsigned>{unsigned((x + 3 * y) % 16)}; },
         [palette, alpha](int x, int y)
         {
             const int i = (x + 3 * y) % 16;
             return Rgba{palette[i].red, palette[i].green, palette[i].blue,
                         i < static_cast<int>(alpha.size()) ? alpha[i] : 255u};
         }},
        {"rgba16 keeps the high byte",
         {kW, kH, PNG_COLOR_TYPE_RGBA, 16},
         [](int x, int y) {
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
        const std::vector<unsigned char> file = qxtest::EncodePng(c.spec, c.sampler);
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
                const unsigned char* got = &image.rgba[(y * kW + x) * 4];
                const Rgba have = {got[0], got[1], got[2], got[3]};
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
                                 return std::vector<unsigned>{unsigned(x * y % 251), 1, 2};
                             });
}

TEST(PngDecode, RefusesBadDataAndLeavesTheImageEmpty)
{
    const std::vector<unsigned char> good = SmallRgbPng();
    std::vector<unsigned char> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<unsigned char> corrupt = good;
    for (std::size_t i = 60; i < 90 && i < corrupt.size(); ++i) // inside the image data, CRC now wrong
        corrupt[i] ^= 0x5A;
    const std::string text = "this is not a picture at all";
    struct Case
    {
        const char* label;
        std::vector<unsigned char> bytes;
    };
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
        EXPECT_FALSE(QXPngDecodeMemory(c.bytes.data(), c.bytes.size(), &image, &fault));
        EXPECT_FALSE(fault.empty());
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.rgba, nullptr);
    }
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
    ASSERT_EQ(fromDisk.width, kW);
    EXPECT_EQ(0, std::memcmp(fromDisk.rgba.get(), fromMemory.rgba.get(), kW * kH * 4));

    const std::string cut = dir + "/cut.png";
    ASSERT_TRUE(qxtest::WriteFile(cut, std::vector<unsigned char>(good.begin(), good.begin() + 40)));
    EXPECT_FALSE(QXPngDecodeFile(cut.c_str(), &fromDisk, &fault));
    EXPECT_EQ(fromDisk.rgba, nullptr);

    EXPECT_FALSE(QXPngDecodeFile((dir + "/missing.png").c_str(), &fromDisk, &fault));
    EXPECT_EQ(fault, "cannot open file");
    EXPECT_FALSE(QXPngDecodeFile(dir.c_str(), &fromDisk, &fault)) << "a folder is not a picture";
    EXPECT_FALSE(QXPngDecodeFile(nullptr, &fromDisk, &fault));
}
} // namespace
