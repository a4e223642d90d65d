/*
 * Exercises the texture module on a live GL context, from PNG files written to a scratch directory
 * and from pixels in memory. A load hands back a record whose pTexName points at the GL name, with
 * 0 there when no image could be made, and the tests follow that record through binding, drawing
 * and unloading. Results are read back as stored texels, window pixels, uniforms, captured console
 * lines and the module's count of bytes in use. The fixture sets the drawing state afresh and
 * opens a frame before each test, then closes it afterwards. Each test unloads the records it
 * receives.
 */
#include "engine/graphics/texture.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/png_decode.h"
#include "tests/engine/graphics/png_fixtures.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

// Everything drawn here is at one world unit per pixel: the camera at the origin puts world (0, 0) on
// pixel (400, 300) of the 800 by 600 window.
constexpr int kOriginX = 400;
constexpr int kOriginY = 300;

class TextureTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Drawing state survives from one test to the next, so whatever the tests change is set
        // here rather than relied on. The white background makes a quad that comes out black
        // visible.
        dir_ = qxtest::ScratchDir();
        QXGfxSetCamPosition(0.0f, 0.0f);
        QXGfxSetBackgroundColor(1.0f, 1.0f, 1.0f);
        QXGfxStart();
        QXGfxSetRenderMode(2);
        QXGfxSetBlendMode(0);
        QXGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
        QXGfxSetTransparency(1.0f);
        QXGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
        QXGfxSetPosition(0.0f, 0.0f);
    }

    // QXGfxEnd checks for GL errors (and stops the program on any), then swaps.
    void TearDown() override { QXGfxEnd(); }

    // Puts the bytes in this test's scratch directory and returns the path with forward slashes. A
    // failed write is recorded but does not stop the test, so the load that follows may fail as
    // well.
    std::string Write(const char* file, const std::vector<unsigned char>& bytes)
    {
        const std::string path = dir_ + "/" + file;
        EXPECT_TRUE(qxtest::WriteFile(path, bytes));
        return path;
    }

    // A quad from world (0, 0) to (w, h), texture v = 0 along its top edge as the sprites have it.
    static void DrawQuad(float w, float h, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
    {
        QXGfxMeshStart();
        // The two triangles share the diagonal from (0, 0) to (w, h). World y grows upwards while
        // v grows down the picture, so the lower corners take v1 and the upper ones v0. White
        // vertices leave the texel colours as they are.
        QXGfxTriAdd(0, 0, 0xFFFFFFFF, u0, v1, w, 0, 0xFFFFFFFF, u1, v1, w, h, 0xFFFFFFFF, u1, v0);
        QXGfxTriAdd(0, 0, 0xFFFFFFFF, u0, v1, w, h, 0xFFFFFFFF, u1, v0, 0, h, 0xFFFFFFFF, u0, v0);
        QXGfxVertexList* mesh = QXGfxMeshEnd();
        QXGfxMeshDraw(mesh, 3);
        QXGfxMeshFree(mesh);
    }

    std::string dir_;
};

GLint BoundTexture()
{
    // Starts at -1 so that a query that failed is not mistaken for 0, which means no texture is
    // bound.
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

std::vector<unsigned char> TexImage(const QXGfxTexture* texture, int* width, int* height)
{
    // Reads back level 0 as GL holds it. The binding is changed and then cleared, so a caller that
    // needs the texture bound must bind it again afterwards.
    glBindTexture(GL_TEXTURE_2D, *texture->pTexName);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, height);
    // The cast comes first so that the product is computed in size_t rather than int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(*width) * *height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// 100 by 37, each corner its own colour, everything else a gradient.
Pixel CornerImagePixel(int x, int y)
{
    if (x == 0 && y == 0)
        return {255, 0, 0, 255}; // top left
    if (x == 99 && y == 0)
        return {0, 255, 0, 255}; // top right
    if (x == 0 && y == 36)
        return {0, 0, 255, 255}; // bottom left
    if (x == 99 && y == 36)
        return {255, 255, 0, 255}; // bottom right
    // The sums stay within a byte (at most 199 and 136) and differ for each column and row, so a
    // shifted, mirrored or swapped picture cannot match by chance.
    return {static_cast<std::uint8_t>(x + 100), static_cast<std::uint8_t>(y + 100), 128, 255};
}

std::vector<unsigned char> CornerPng()
{
    return qxtest::EncodePng({100, 37, PNG_COLOR_TYPE_RGBA, 8},
                             [](int x, int y)
                             {
                                 const Pixel p = CornerImagePixel(x, y);
                                 return std::vector<unsigned>{p[0], p[1], p[2], p[3]};
                             });
}

// 64 by 2500, every row its own: several bands of the band decoder, the last a partial one.
std::vector<unsigned char> TallPng()
{
    // The first two channels spell the row number in base 256: row 2499 is stored as 195 and 9. A
    // band uploaded at the wrong height therefore shows up, and the varying alpha reveals colours
    // altered by it.
    return qxtest::EncodePng({64, 2500, PNG_COLOR_TYPE_RGBA, 8},
                             [](int x, int y)
                             {
                                 return std::vector<unsigned>{unsigned(y % 256), unsigned(y / 256),
                                                              unsigned(x), unsigned((x + y) % 256)};
                             });
}

// Works on its own copy of the path. Tests use it to hand the loader backslash separators for
// files that were written with forward slashes.
std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

TEST_F(TextureTest, PngLoadsAtItsOwnSizeTopRowFirst)
{
    const std::string path = Backslashed(Write("corners.png", CornerPng()));
    QXGfxTexture* texture = QXGfxTextureLoad(path.c_str());
    ASSERT_NE(texture, nullptr);
    // The record keeps the path as the caller spelled it, backslashes included, even though the
    // file was opened under its forward slash form.
    EXPECT_STREQ(texture->name, path.c_str());
    ASSERT_NE(*texture->pTexName, 0u);

    int width = 0, height = 0;
    const std::vector<unsigned char> stored = TexImage(texture, &width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 37);
    GLint filter = 0;
    // Bound again because TexImage left nothing bound, and the parameter query reads whatever is
    // bound.
    glBindTexture(GL_TEXTURE_2D, *texture->pTexName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    // Row 0 of GL's image (v = 0) is the file's top row.
    const Pixel first = {stored[0], stored[1], stored[2], stored[3]};
    EXPECT_EQ(first, CornerImagePixel(0, 0));

    // Drawn one texel per pixel, each corner of the quad shows the matching corner of the picture.
    QXGfxTextureSet(texture, 0.0f, 0.0f);
    DrawQuad(100.0f, 37.0f);
    // Window rows count from the bottom, so the picture's row 0 is 36 pixels above the origin and
    // file row r lies at 36 - r. The inner sample 20 pixels up must therefore be row 16.
    EXPECT_EQ(QXTestReadPixel(kOriginX, kOriginY + 36), CornerImagePixel(0, 0));
    EXPECT_EQ(QXTestReadPixel(kOriginX + 99, kOriginY + 36), CornerImagePixel(99, 0));
    EXPECT_EQ(QXTestReadPixel(kOriginX, kOriginY), CornerImagePixel(0, 36));
    EXPECT_EQ(QXTestReadPixel(kOriginX + 99, kOriginY), CornerImagePixel(99, 36));
    EXPECT_EQ(QXTestReadPixel(kOriginX + 50, kOriginY + 20), CornerImagePixel(50, 16));

    // Copied out first, because the name is reached through the record and the record is gone once
    // unloaded.
    const GLuint name = *texture->pTexName;
    QXGfxTextureUnload(texture);
    EXPECT_FALSE(glIsTexture(name)) << "unloading releases the GL texture";
}

TEST_F(TextureTest, TallPictureArrivesWholeAndInPlace)
{
    const std::string path = Write("tall.png", TallPng());
    QXPngImage decoded;
    std::string fault;
    // The same file decoded in one piece serves as the reference. The texture arrives in bands, so
    // equal bytes prove that no band was lost, repeated or misplaced, including the partial last
    // one.
    ASSERT_TRUE(QXPngDecodeFile(path.c_str(), &decoded, &fault)) << fault;

    QXGfxTexture* texture = QXGfxTextureLoad(Backslashed(path).c_str());
    ASSERT_NE(*texture->pTexName, 0u);
    EXPECT_EQ(BoundTexture(), 0) << "loading leaves no texture bound";
    int width = 0, height = 0;
    const std::vector<unsigned char> pixels = TexImage(texture, &width, &height);
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 2500);
    EXPECT_EQ(0, std::memcmp(pixels.data(), decoded.rgba.get(), pixels.size()));
    QXGfxTextureUnload(texture);
}

TEST_F(TextureTest, OffsetsAreReducedByWholeStepsBeforeTheShaderSeesThem)
{
    const std::vector<unsigned char> white(4, 255);
    QXGfxTexture* texture = QXGfxTextureLoadFromMemory(white.data(), 1, 1);
    const GLuint program = Shader::GetCurrentProgram();
    const GLint location = Shader::GetUniformLocation("uTextureOffset");
    // A location of -1 would mean the program has no such active uniform, and the queries below
    // would then read nothing.
    ASSERT_NE(location, -1);
    struct Case
    {
        float u, v, wantU, wantV;
    };
    // Whole steps are taken off only while the value is above 1: 2.5 becomes 0.5, 3 stops at 1,
    // and negative offsets pass through unchanged. At 1e30 subtracting 1 changes nothing in a
    // float, so stepping would never end, and 1 is expected instead.
    const Case cases[] = {
        {1.0f, 2.25f, 1.0f, 0.25f},   {-0.5f, 0.0f, -0.5f, 0.0f},  {2.5f, 3.0f, 0.5f, 1.0f},
        {1.75f, -2.5f, 0.75f, -2.5f}, {1.0e30f, 0.4f, 1.0f, 0.4f}, // an offset too large to step down
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "offset (" << c.u << ", " << c.v << ")");
        QXGfxTextureSet(texture, c.u, c.v);
        GLfloat got[2] = {-9.0f, -9.0f};
        glGetUniformfv(program, location, got);
        EXPECT_NEAR(got[0], c.wantU, 1e-6);
        EXPECT_NEAR(got[1], c.wantV, 1e-6);
        EXPECT_EQ(BoundTexture(), static_cast<GLint>(*texture->pTexName));
    }

    // A null texture unbinds and leaves the offset alone.
    QXGfxTextureSet(texture, 0.3f, 0.4f);
    // The offsets of 0.3 and 0.4 from the call before must survive, since the 0.9 values come with
    // no texture to apply them to.
    QXGfxTextureSet(nullptr, 0.9f, 0.9f);
    GLfloat got[2] = {};
    glGetUniformfv(program, location, got);
    EXPECT_NEAR(got[0], 0.3f, 1e-6);
    EXPECT_NEAR(got[1], 0.4f, 1e-6);
    EXPECT_EQ(BoundTexture(), 0);
    QXGfxTextureUnload(texture);
}

TEST_F(TextureTest, OffsetSelectsASpriteSheetCell)
{
    // Two cells side by side: left red, right blue; the quad spans one cell (u 0..0.5).
    const std::vector<unsigned char> sheet = {255, 0, 0, 255, 0, 0, 255, 255};
    QXGfxTexture* texture = QXGfxTextureLoadFromMemory(sheet.data(), 2, 1);
    // The offset is added to the quad's own coordinates: u from 0 to 0.5 becomes 0.5 to 1, which
    // is the right, blue cell.
    QXGfxTextureSet(texture, 0.5f, 0.0f);
    DrawQuad(20.0f, 20.0f, 0.0f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(QXTestReadPixel(kOriginX + 10, kOriginY + 10), (Pixel{0, 0, 255, 255}));
    QXGfxTextureUnload(texture);
}

TEST_F(TextureTest, TextureWithoutImageDrawsBlackTimesTheTint)
{
    const std::string missing = dir_ + "/missing.png";
    QXGfxTexture* blank = QXGfxTextureLoad(missing.c_str());
    ASSERT_NE(blank, nullptr);
    // A null pointer and a record whose GL name is 0 must draw alike, as GL samples opaque black
    // when no usable texture is bound. The cast gives both list elements the same type.
    for (QXGfxTexture* texture : {static_cast<QXGfxTexture*>(nullptr), blank})
    {
        SCOPED_TRACE(texture ? "record without image" : "null texture");
        // Each pass needs a cleared frame, or the black quad left by the first would satisfy the
        // check in the second.
        QXGfxStart();
        QXGfxSetBlendMode(0);
        QXGfxSetTintColor(0.5f, 1.0f, 0.25f, 1.0f);
        QXGfxTextureSet(texture, 0.0f, 0.0f);
        DrawQuad(10.0f, 10.0f);
        EXPECT_EQ(QXTestReadPixel(kOriginX + 5, kOriginY + 5), (Pixel{0, 0, 0, 255}));

        // Alpha is 1 times the tint's: half-transparent black over white.
        QXGfxSetBlendMode(1);
        QXGfxSetTintColor(1.0f, 1.0f, 1.0f, 0.5f);
        // Moved 20 units aside so that the half-transparent quad blends over untouched white: half
        // of 0 plus half of 255 is 127.5, with a tolerance of 2 for rounding.
        QXGfxSetPosition(20.0f, 0.0f);
        DrawQuad(10.0f, 10.0f);
        const Pixel grey = QXTestReadPixel(kOriginX + 25, kOriginY + 5);
        EXPECT_NEAR(grey[0], 128, 2);
        EXPECT_NEAR(grey[1], 128, 2);
        // Returns the next pass's first quad to the origin, where its pixel is read.
        QXGfxSetPosition(0.0f, 0.0f);
    }
    QXGfxTextureUnload(blank);
}

TEST_F(TextureTest, UnreadablePicturesGiveARecordWithoutImageAndOneLine)
{
    std::vector<unsigned char> cut = CornerPng();
    cut.resize(cut.size() / 2);
    std::vector<unsigned char> tallCut = TallPng();
    // Three quarters of the tall file leaves enough data for some bands to decode and upload
    // before the failure, unlike the small picture cut in half above.
    tallCut.resize(tallCut.size() * 3 / 4);
    const std::string text = "not a picture";
    struct Case
    {
        const char* label;
        std::string path;
    };
    const Case cases[] = {
        {"missing", dir_ + "/nothing_here.png"},
        {"not a PNG", Write("text.png", std::vector<unsigned char>(text.begin(), text.end()))},
        {"truncated", Write("cut.png", cut)},
        {"truncated after some rows were uploaded", Write("tall_cut.png", tallCut)},
        {"claims 100000 by 100000", Write("huge.png", qxtest::ClaimSizePng(100000, 100000))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path = Backslashed(c.path);
        testing::internal::CaptureStdout();
        QXGfxTexture* texture = QXGfxTextureLoad(path.c_str());
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_NE(texture, nullptr);
        ASSERT_NE(texture->pTexName, nullptr);
        // Also holds for the file that broke off midway: a partly filled GL texture must not
        // remain in the record.
        EXPECT_EQ(*texture->pTexName, 0u);
        EXPECT_STREQ(texture->name, path.c_str());
        // The line has to name the path as it was passed, so the caller can recognise it.
        EXPECT_NE(printed.find(path), std::string::npos) << printed;
        // One newline means one report for each failed load, even where decoding had already
        // begun.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        QXGfxTextureSet(texture, 0.0f, 0.0f); // harmless: draws as no texture
        QXGfxTextureUnload(texture);
    }
}

// All textures together stay within the budget: with it nearly full, a 4096 by 4096 picture (within the
// cap for one picture) is refused before its pixels are read, naming it; unloading gives the bytes back.
TEST_F(TextureTest, TheBudgetRefusesAPictureThatWouldPassItAndUnloadsGiveItBack)
{
    const std::size_t before = QXGfxTextureBytesInUse();
    // One picture of 4096 by 4096 at four bytes a pixel is 64 MiB, so four of them fill the 256
    // MiB budget when nothing else is loaded.
    const std::size_t big = std::size_t{4096} * 4096 * 4;
    std::vector<QXGfxTexture*> held;
    // Repeats the budget rule itself: a picture that lands exactly on the limit still fits. When
    // the loop ends, one more of this size cannot.
    while (QXGfxTextureBytesInUse() + big <= QX_GFX_TEXTURE_BUDGET_BYTES)
    {
        held.push_back(QXGfxTextureLoadFromMemory(nullptr, 4096, 4096)); // allocated, not filled
        ASSERT_NE(*held.back()->pTexName, 0u);
    }
    const std::size_t full = QXGfxTextureBytesInUse();
    EXPECT_EQ(full, before + held.size() * big);

    const std::string path = Write("big.png", qxtest::ClaimSizePng(4096, 4096));
    testing::internal::CaptureStdout();
    // The file merely claims its size and lacks the rows, so a message about the budget shows that
    // the check ran on the claimed size before any row was decoded.
    QXGfxTexture* refused = QXGfxTextureLoad(path.c_str());
    QXGfxTexture* refusedPixels = QXGfxTextureLoadFromMemory(nullptr, 4096, 4096);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(*refused->pTexName, 0u);
    EXPECT_EQ(*refusedPixels->pTexName, 0u);
    EXPECT_NE(printed.find("Texture \"" + path +
                           "\" not loaded: 4096 by 4096 pixels (64 MiB) would take the pictures past their "
                           "budget of 256 MiB"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Texture from memory not made: 4096 by 4096 pixels"), std::string::npos)
        << printed;
    // Refused loads must leave the count as it was, otherwise unloading their records would give
    // back bytes that were never taken.
    EXPECT_EQ(QXGfxTextureBytesInUse(), full);
    QXGfxTextureUnload(refused);
    QXGfxTextureUnload(refusedPixels);

    // With one unloaded the picture is read (and refused only for the rows its file lacks).
    QXGfxTextureUnload(held.back());
    held.pop_back();
    testing::internal::CaptureStdout();
    QXGfxTexture* read = QXGfxTextureLoad(path.c_str());
    const std::string again = testing::internal::GetCapturedStdout();
    // The load may still fail, but now for the missing rows and no longer for the budget.
    EXPECT_EQ(again.find("budget"), std::string::npos) << again;
    QXGfxTextureUnload(read);
    for (QXGfxTexture* texture : held)
        QXGfxTextureUnload(texture);
    // Back at the starting count, so the failed read also returned what it had reserved.
    EXPECT_EQ(QXGfxTextureBytesInUse(), before);
}

TEST_F(TextureTest, PathLimitIs255Characters)
{
    const std::string base = dir_ + "/";
    // Pads the name with letters until directory and file name together make 255 characters, the
    // longest path a record can hold.
    const std::string longest = base + std::string(255 - base.size(), 'a');
    testing::internal::CaptureStdout();
    QXGfxTexture* kept = QXGfxTextureLoad(longest.c_str());
    QXGfxTexture* refused = QXGfxTextureLoad((longest + "a").c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::strlen(kept->name), 255u);
    EXPECT_STREQ(kept->name, longest.c_str());
    // Too long a path gives no record at all and prints nothing, whereas a missing file gives a
    // record without an image and one line.
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << "only the missing file is reported";
    EXPECT_EQ(QXGfxTextureLoad(nullptr), nullptr);
    QXGfxTextureUnload(kept);
}

TEST_F(TextureTest, MemoryTexturesKeepTheirPixelsAndBadSizesMakeNoImage)
{
    // Three by two texels of four bytes each, with distinct values throughout so that any
    // reordering would show.
    const std::vector<unsigned char> pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    QXGfxTexture* texture = QXGfxTextureLoadFromMemory(pixels.data(), 3, 2);
    EXPECT_STREQ(texture->name, "");
    int width = 0, height = 0;
    EXPECT_EQ(TexImage(texture, &width, &height), pixels);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    QXGfxTextureUnload(texture);

    // Zero, negative and over-wide sizes. The buffer holds just 24 bytes, so the last one has to
    // be refused before any pixel is read.
    for (const std::array<int, 2> size : {std::array<int, 2>{0, 4}, {4, -1}, {1 << 20, 1}})
    {
        testing::internal::CaptureStdout();
        QXGfxTexture* bad = QXGfxTextureLoadFromMemory(pixels.data(), size[0], size[1]);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_NE(bad, nullptr);
        EXPECT_EQ(*bad->pTexName, 0u) << size[0] << " by " << size[1];
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
        QXGfxTextureUnload(bad);
    }
}

TEST_F(TextureTest, TextureModeSetsTheBoundTexturesFilters)
{
    const std::vector<unsigned char> white(4, 255);
    QXGfxTexture* texture = QXGfxTextureLoadFromMemory(white.data(), 1, 1);
    // The texture mode acts on whatever texture is bound and takes no record, so the binding has
    // to stay in place until the last filter check.
    glBindTexture(GL_TEXTURE_2D, *texture->pTexName);
    auto filters = []
    {
        GLint min = 0, mag = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
        return std::array<GLint, 2>{min, mag};
    };
    EXPECT_EQ(filters(), (std::array<GLint, 2>{GL_NEAREST, GL_NEAREST}));
    QXGfxSetTextureMode(1);
    EXPECT_EQ(filters(), (std::array<GLint, 2>{GL_LINEAR, GL_LINEAR}));
    testing::internal::CaptureStdout();
    // An unknown mode prints its line and leaves the filters alone. The two save calls are
    // expected to give a single line between them, the second having no texture.
    QXGfxSetTextureMode(2);
    QXGfxSaveTextureToFile(texture, "out.png");
    QXGfxSaveTextureToFile(nullptr, "out.png");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unsupported texture mode!\n"
              "QXGfxSaveTextureToFile not supported in the OpenGL version of the Quorvix!\n");
    EXPECT_EQ(filters(), (std::array<GLint, 2>{GL_LINEAR, GL_LINEAR}));
    QXGfxSetTextureMode(0);
    EXPECT_EQ(filters(), (std::array<GLint, 2>{GL_NEAREST, GL_NEAREST}));
    glBindTexture(GL_TEXTURE_2D, 0);
    QXGfxTextureUnload(texture);
}

// Shown boxes: what of each column of a picture is anything but opaque black, found while it loads.
struct ShownCase
{
    const char* what;
    int width, height, columns;
    std::vector<std::array<int, 6>> marks; // x, y, r, g, b, a of the texels that are not opaque black
    std::vector<QXGfxShownBox> expected;
};

TEST_F(TextureTest, ShownBoxesBoundWhatIsNotOpaqueBlackPerColumn)
{
    // For a column with nothing to show the flag is what counts; its coordinates are not compared
    // further down.
    const QXGfxShownBox empty{0.0f, 0.0f, 1.0f, 1.0f, true};
    // Boxes are fractions of the whole picture, not of their column, and run to the far edge of
    // the last shown texel: texel 15 of 20 gives 15/20 to 16/20. With 10 texels in 4 columns each
    // column is 2.5 wide, so texel 2 straddles the boundary and widens both boxes.
    const std::vector<ShownCase> cases = {
        {"all opaque black", 20, 8, 2, {}, {empty, empty}},
        // Near-black counts: a colour of 1, or alpha 254, is not the opaque black the clear leaves.
        {"one texel each, near black",
         20,
         8,
         2,
         {{3, 2, 0, 0, 0, 254}, {15, 6, 1, 0, 0, 255}},
         {{3 / 20.0f, 2 / 8.0f, 4 / 20.0f, 3 / 8.0f, false}, {15 / 20.0f, 6 / 8.0f, 16 / 20.0f, 7 / 8.0f, false}}},
        {"a transparent patch at the corners of one column",
         20,
         8,
         2,
         {{0, 0, 0, 0, 0, 0}, {9, 7, 0, 0, 0, 0}},
         {{0.0f, 0.0f, 10 / 20.0f, 1.0f, false}, empty}},
        // 10 texels in 4 columns: the texel a column boundary cuts belongs to both neighbours.
        {"uneven columns share the cut texel",
         10,
         4,
         4,
         {{2, 1, 255, 255, 255, 255}},
         {{2 / 10.0f, 1 / 4.0f, 3 / 10.0f, 2 / 4.0f, false},
          {2 / 10.0f, 1 / 4.0f, 3 / 10.0f, 2 / 4.0f, false},
          empty,
          empty}},
    };
    for (const ShownCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path =
            Write("shown.png", qxtest::EncodePng({c.width, c.height, PNG_COLOR_TYPE_RGBA, 8},
                                                 [&c](int x, int y)
                                                 {
                                                     // A texel listed in the marks takes the listed
                                                     // colour, and the rest fall through to opaque black,
                                                     // which is what counts as not shown.
                                                     for (const auto& m : c.marks)
                                                         if (m[0] == x && m[1] == y)
                                                             return std::vector<unsigned>{unsigned(m[2]), unsigned(m[3]),
                                                                                          unsigned(m[4]), unsigned(m[5])};
                                                     return std::vector<unsigned>{0, 0, 0, 255};
                                                 }));
        // One box for each column; the loader writes them through the bare pointer, so the array
        // must be at least that long.
        std::vector<QXGfxShownBox> boxes(static_cast<std::size_t>(c.columns));
        QXGfxTexture* texture = QXGfxTextureLoadFindingShownBoxes(path.c_str(), c.columns, boxes.data());
        ASSERT_NE(texture, nullptr);
        EXPECT_NE(*texture->pTexName, 0u);
        for (int k = 0; k < c.columns; ++k)
        {
            SCOPED_TRACE(k);
            const QXGfxShownBox& got = boxes[static_cast<std::size_t>(k)];
            const QXGfxShownBox& want = c.expected[static_cast<std::size_t>(k)];
            EXPECT_EQ(got.empty, want.empty);
            if (!want.empty)
            {
                EXPECT_FLOAT_EQ(got.u0, want.u0);
                EXPECT_FLOAT_EQ(got.v0, want.v0);
                EXPECT_FLOAT_EQ(got.u1, want.u1);
                EXPECT_FLOAT_EQ(got.v1, want.v1);
            }
        }
        QXGfxTextureUnload(texture);
    }
}

// A wedge: the texels on and above the diagonal show. The hull's edges keep every one of them and cut
// away the black corner the rectangle alone would keep.
TEST_F(TextureTest, ShownBoxEdgesHoldEveryShownTexelAndCutTheBlackCorner)
{
    constexpr int kSide = 32;
    // Row 0 is the top, so the shown part is the upper right half with its diagonal. Those texels
    // are transparent black: their alpha alone makes them count as shown.
    const auto shows = [](int x, int y) { return x >= y; };
    const std::string path = Write("wedge.png", qxtest::EncodePng({kSide, kSide, PNG_COLOR_TYPE_RGBA, 8},
                                                                   [&](int x, int y)
                                                                   {
                                                                       return shows(x, y)
                                                                                  ? std::vector<unsigned>{0, 0, 0, 0}
                                                                                  : std::vector<unsigned>{0, 0, 0, 255};
                                                                   }));
    QXGfxShownBox box;
    QXGfxTexture* texture = QXGfxTextureLoadFindingShownBoxes(path.c_str(), 1, &box);
    ASSERT_NE(texture, nullptr);
    ASSERT_FALSE(box.empty);
    ASSERT_GT(box.edgeCount, 0);
    // Each edge is a half-plane a * u + b * v + c, and a point is kept when none of them is
    // negative. The small slack absorbs rounding for corners that lie right on an edge.
    const auto inside = [&box](float u, float v)
    {
        for (int i = 0; i < box.edgeCount; ++i)
            if (box.edges[i][0] * u + box.edges[i][1] * v + box.edges[i][2] < -1e-6f)
                return false;
        return true;
    };
    for (int y = 0; y < kSide; ++y)
    {
        for (int x = 0; x < kSide; ++x)
        {
            if (!shows(x, y))
                continue;
            // All four corners are tried because a texel is a square: an edge through its centre
            // would still cut part of it away.
            for (auto [cu, cv] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                EXPECT_TRUE(inside(float(x + cu) / kSide, float(y + cv) / kSide)) << x << ", " << y;
        }
    }
    EXPECT_FALSE(inside(0.5f / kSide, (kSide - 0.5f) / kSide)) << "the black corner is kept";
    // Texel (5, 20) is black and well below the diagonal, so the edge has to follow the slope and
    // not merely clip the outermost corner.
    EXPECT_FALSE(inside(5.5f / kSide, 20.5f / kSide));
    QXGfxTextureUnload(texture);
}

TEST_F(TextureTest, ShownBoxesOfAPictureWithoutImageAreWhole)
{
    QXGfxShownBox boxes[3];
    // Set to the opposite of what is expected, so the test fails if the loader leaves the boxes
    // untouched when there is no image.
    for (QXGfxShownBox& b : boxes)
        b.empty = true;
    testing::internal::CaptureStdout();
    QXGfxTexture* texture = QXGfxTextureLoadFindingShownBoxes((dir_ + "/missing.png").c_str(), 3, boxes);
    // Ends the capture and drops the text, as the report of the missing file is checked elsewhere.
    testing::internal::GetCapturedStdout();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(*texture->pTexName, 0u);
    for (const QXGfxShownBox& b : boxes)
    {
        // Without an image nothing is known about the columns, so each box must cover everything
        // rather than claim there is nothing to show.
        EXPECT_FALSE(b.empty);
        EXPECT_EQ(b.u0, 0.0f);
        EXPECT_EQ(b.v0, 0.0f);
        EXPECT_EQ(b.u1, 1.0f);
        EXPECT_EQ(b.v1, 1.0f);
    }
    QXGfxTextureUnload(texture);
}

TEST_F(TextureTest, OpaqueOnlyWhenAWholeImageHasAlpha255Everywhere)
{
    // 64 by 1200 (several decoder bands), opaque but for one texel when translucentAt is a row.
    const auto tall = [](int translucentRow, int colourType)
    {
        return qxtest::EncodePng({64, 1200, colourType, 8},
                                 [=](int x, int y)
                                 {
                                     std::vector<unsigned> p{unsigned(x), unsigned(y % 256), 7};
                                     // The RGB variant supplies three samples and has no alpha to
                                     // inspect. A row of -1 matches no texel, so that call yields
                                     // a fully opaque picture.
                                     if (colourType == PNG_COLOR_TYPE_RGBA)
                                         p.push_back(x == 63 && y == translucentRow ? 254u : 255u);
                                     return p;
                                 });
    };
    std::vector<unsigned char> cut = tall(-1, PNG_COLOR_TYPE_RGBA);
    // The rows that remain are all opaque, yet the picture is incomplete, so the flag must not be
    // set from the part that was read.
    cut.resize(cut.size() * 3 / 4);
    struct Case
    {
        const char* label;
        std::string path;
        bool opaque;
    };
    // The translucent texel sits once in row 0 and once in row 1199, so the flag has to combine
    // the result of all bands, not reflect just the first or the last.
    const Case cases[] = {
        {"every alpha 255", Write("opaque.png", tall(-1, PNG_COLOR_TYPE_RGBA)), true},
        {"no alpha channel", Write("rgb.png", tall(-1, PNG_COLOR_TYPE_RGB)), true},
        {"one texel of 254 in the first band", Write("first.png", tall(0, PNG_COLOR_TYPE_RGBA)), false},
        {"one texel of 254 in the last band", Write("last.png", tall(1199, PNG_COLOR_TYPE_RGBA)), false},
        {"opaque rows, then the file ends", Write("cut_opaque.png", cut), false},
        {"missing", dir_ + "/nothing_here.png", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        QXGfxTexture* texture = QXGfxTextureLoad(c.path.c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->opaque, c.opaque);
        QXGfxTextureUnload(texture);
    }

    // The same bytes serve three sizes: three texels with alpha 255 are opaque, a fourth with
    // alpha 0 is not, and a width of 0 makes no image and so cannot be opaque.
    const std::vector<unsigned char> memory = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 0};
    QXGfxTexture* opaque = QXGfxTextureLoadFromMemory(memory.data(), 3, 1);
    QXGfxTexture* translucent = QXGfxTextureLoadFromMemory(memory.data(), 4, 1);
    QXGfxTexture* none = QXGfxTextureLoadFromMemory(memory.data(), 0, 1);
    EXPECT_TRUE(opaque->opaque);
    EXPECT_FALSE(translucent->opaque);
    EXPECT_FALSE(none->opaque);
    for (QXGfxTexture* t : {opaque, translucent, none})
        QXGfxTextureUnload(t);
}
} // namespace
