// QXGfxDarkenByMask: pictures darkened by a black mask as they are drawn give the picture the mask's own
// blended pass over them gives, up to rounding; what the darkening refuses, and what it leaves as it was.
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The mask quad's half sizes (world units) and its turn and place: it covers the whole view.
constexpr float kHalfX = 700.0f;
constexpr float kHalfY = 700.0f;
constexpr float kTurn = 0.52f; // radians
constexpr float kAtX = 40.0f;
constexpr float kAtY = -30.0f;
// The quad shows u 0 to 0.5 of the mask, moved on by an offset: 0.125 shows only its partly dark texels,
// 0.625 its wholly dark ones as well (and, wrapped, some clear ones).
constexpr float kMaskSpanU = 0.5f;
constexpr float kMaskOffsetU = 0.125f;
constexpr float kWhollyDarkOffsetU = 0.625f;

// A quad of the given half sizes, u 0 to uSpan left to right, v 1 at the bottom to 0 at the top.
QXGfxVertexList* Quad(float hx, float hy, float uSpan)
{
    QXGfxMeshStart();
    QXGfxTriAdd(-hx, -hy, 0xFFFFFFFFu, 0, 1, hx, -hy, 0xFFFFFFFFu, uSpan, 1, -hx, hy, 0xFFFFFFFFu, 0, 0);
    QXGfxTriAdd(hx, -hy, 0xFFFFFFFFu, uSpan, 1, hx, hy, 0xFFFFFFFFu, uSpan, 0, -hx, hy, 0xFFFFFFFFu, 0, 0);
    return QXGfxMeshEnd();
}

std::vector<unsigned char> Texels(int w, int h, unsigned char (*at)(int x, int y, int channel))
{
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                px[(static_cast<std::size_t>(y) * w + x) * 4 + c] = at(x, y, c);
    return px;
}

std::vector<unsigned char> ReadWindow()
{
    std::vector<unsigned char> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
    QXGfxClearPending();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Largest difference of R, G, B at pixel i.
int ColourDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, std::size_t i)
{
    int worst = 0;
    for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c])));
    return worst;
}

class DarkenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QXGfxSetRenderMode(0);
        QXGfxSetCamPosition(0, 0);
        QXTestResetProgramUniforms();
        glClearColor(0, 0, 0, 1);
        // An opaque floor of strong colours, a picture with see-through and part-seen texels over it, and a
        // black mask whose alpha climbs by at most 8 from texel to texel from 0 over a part of the view.
        floor_ = QXGfxTextureLoadFromMemory(
            Texels(4, 4,
                   [](int x, int y, int c)
                   { return (unsigned char)(c == 3 ? 255 : 60 + 60 * ((x + y + c) % 4)); })
                .data(),
            4, 4);
        picture_ = QXGfxTextureLoadFromMemory(
            Texels(4, 4,
                   [](int x, int y, int c) {
                       return (unsigned char)(c == 3 ? 85 * ((x + 2 * y) % 4) : 255 - 50 * ((x * y + c) % 5));
                   })
                .data(),
            4, 4);
        mask_ = QXGfxTextureLoadFromMemory(
            Texels(64, 32,
                   [](int x, int y, int c)
                   { return (unsigned char)(c == 3 ? std::clamp(8 * (x - 20) + 2 * y, 0, 255) : 0); })
                .data(),
            64, 32);
        floorQuad_ = Quad(400, 300, 1);
        pictureQuad_ = Quad(150, 100, 1);
        maskQuad_ = Quad(kHalfX, kHalfY, kMaskSpanU);
    }
    void TearDown() override
    {
        QXGfxDarkenOff();
        for (QXGfxTexture* t : {floor_, picture_, mask_})
            QXGfxTextureUnload(t);
        for (QXGfxVertexList* m : {floorQuad_, pictureQuad_, maskQuad_})
            QXGfxMeshFree(m);
        QXGfxSetBlendMode(0);
        QXGfxSetRenderMode(0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    void Draw(QXGfxTexture* texture, QXGfxVertexList* quad, float x, float y, float transparency)
    {
        QXGfxSetRenderMode(2);
        QXGfxSetPosition(x, y);
        QXGfxSetTintColor(1.0f, 0.8f, 0.6f, 1.0f);
        QXGfxTextureSet(texture, 0, 0);
        QXGfxSetTransparency(transparency);
        QXGfxMeshDraw(quad, 3);
    }

    // The floor without blending, the picture blended over it at 0.7.
    void DrawScene()
    {
        QXGfxStart();
        QXGfxSetBlendMode(0);
        Draw(floor_, floorQuad_, 0, 0, 1);
        QXGfxSetBlendMode(1);
        Draw(picture_, pictureQuad_, 50, -20, 0.7f);
    }

    QXMtx33 MaskMatrix() const
    {
        QXMtx33 m{};
        m.m[0][0] = std::cos(kTurn);
        m.m[0][1] = -std::sin(kTurn);
        m.m[0][2] = kAtX;
        m.m[1][0] = std::sin(kTurn);
        m.m[1][1] = std::cos(kTurn);
        m.m[1][2] = kAtY;
        m.m[2][2] = 1;
        return m;
    }

    // The mask's pass over what is drawn, blended.
    void DrawMaskOver()
    {
        QXGfxSetRenderMode(2);
        QXGfxSetTintColor(1, 1, 1, 1);
        QXGfxTextureSet(mask_, maskOffsetU_, 0);
        QXGfxSetTransparency(1);
        QXGfxSetBlendMode(1);
        const QXMtx33 m = MaskMatrix();
        QXGfxSetTransform(&m);
        QXGfxMeshDraw(maskQuad_, 3);
    }

    // The mask's coordinate at a world point, as its quad lays it: the turn undone about its place.
    bool DarkenByMask(QXGfxTexture* mask)
    {
        const float c = std::cos(kTurn), s = std::sin(kTurn);
        const float ku = kMaskSpanU / (2 * kHalfX), kv = 1 / (2 * kHalfY);
        // local x = c (x - ax) + s (y - ay), local y = -s (x - ax) + c (y - ay)
        const float uRow[3] = {c * ku, s * ku, (kHalfX - c * kAtX - s * kAtY) * ku};
        const float vRow[3] = {s * kv, -c * kv, (kHalfY - s * kAtX + c * kAtY) * kv};
        return QXGfxDarkenByMask(mask, maskOffsetU_, 0, uRow, vRow);
    }

    float maskOffsetU_ = kMaskOffsetU;
    QXGfxTexture* floor_ = nullptr;
    QXGfxTexture* picture_ = nullptr;
    QXGfxTexture* mask_ = nullptr;
    QXGfxVertexList* floorQuad_ = nullptr;
    QXGfxVertexList* pictureQuad_ = nullptr;
    QXGfxVertexList* maskQuad_ = nullptr;
};
} // namespace

TEST_F(DarkenTest, DarkeningAsDrawnGivesTheMasksPassUpToRounding)
{
    for (const float offsetU : {kMaskOffsetU, kWhollyDarkOffsetU})
    {
        SCOPED_TRACE(offsetU);
        maskOffsetU_ = offsetU;
        DrawScene();
        const std::vector<unsigned char> lit = ReadWindow();
        DrawMaskOver();
        const std::vector<unsigned char> twoPasses = ReadWindow();

        ASSERT_TRUE(DarkenByMask(mask_));
        EXPECT_TRUE(QXGfxDarkenInForce());
        DrawScene();
        QXGfxDarkenOff();
        const std::vector<unsigned char> onePass = ReadWindow();

        // Where a pixel's centre lies on a mask texel's edge the two ways may take neighbouring texels,
        // whose alphas differ by up to 8 of 255; everywhere else only the rounding of the blend differs.
        const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
        std::size_t beyondOne = 0, darkened = 0, kept = 0, blackened = 0;
        int worst = 0;
        for (std::size_t i = 0; i < pixels; ++i)
        {
            const int d = ColourDifference(onePass, twoPasses, i);
            worst = std::max(worst, d);
            beyondOne += d > 1;
            darkened += ColourDifference(lit, twoPasses, i) > 60;
            kept += ColourDifference(lit, twoPasses, i) == 0;
            blackened += ColourDifference(lit, twoPasses, i) > 0 &&
                         twoPasses[i * 4] + twoPasses[i * 4 + 1] + twoPasses[i * 4 + 2] == 0;
        }
        EXPECT_LE(worst, 9);
        EXPECT_LT(beyondOne, pixels / 100) << "differing by more than one level";
        // The scene is not trivial: the mask darkens much of it and leaves some of it as it was.
        EXPECT_GT(darkened, pixels / 10);
        EXPECT_GT(kept, pixels / 100);
        // The second offset lays wholly dark texels over the pictures.
        if (offsetU == kWhollyDarkOffsetU)
        {
            EXPECT_GT(blackened, pixels / 20);
        }
    }
}

TEST_F(DarkenTest, RefusesMasksThatWouldLightenOrShowNothingAndKeepsTheRenderMode)
{
    DrawScene();
    const std::vector<unsigned char> before = ReadWindow();

    QXGfxTexture* grey = QXGfxTextureLoadFromMemory(
        Texels(2, 2, [](int x, int, int c) { return (unsigned char)(x == 1 && c == 0 ? 1 : 0); }).data(), 2,
        2);
    QXGfxTexture* noImage = QXGfxTextureLoadFromMemory(nullptr, 0, 1);
    for (QXGfxTexture* refused : {grey, noImage, static_cast<QXGfxTexture*>(nullptr)})
    {
        EXPECT_FALSE(DarkenByMask(refused));
        EXPECT_FALSE(QXGfxDarkenInForce());
    }
    QXGfxTextureUnload(grey);
    QXGfxTextureUnload(noImage);

    QXGfxSetRenderMode(1);
    ASSERT_TRUE(DarkenByMask(mask_));
    EXPECT_EQ(QXGfxGetRenderMode(), 1u);
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<GLuint>(program), QXGfxShaderProgram(1));

    // Ended while the texture mode is current, the plain texture program is back at once.
    QXGfxSetRenderMode(2);
    QXGfxDarkenOff();
    EXPECT_FALSE(QXGfxDarkenInForce());
    DrawScene();
    EXPECT_TRUE(ReadWindow() == before) << "still darkened";
}

// The copy draw stands in for the texture program only where that gives the bare texel: under the mask an
// untinted opaque picture (the room's floor) must come out darkened as the texture program darkens it.
TEST_F(DarkenTest, CopyDrawOfAnOpaquePictureIsDarkenedToo)
{
    std::vector<unsigned char> drawn[3];
    for (int way = 0; way < 3; ++way)
    {
        if (way > 0)
        {
            ASSERT_TRUE(DarkenByMask(mask_));
        }
        QXGfxStart();
        QXGfxSetBlendMode(0);
        QXGfxSetRenderMode(2);
        QXGfxSetPosition(0, 0);
        QXGfxSetTintColor(1, 1, 1, 1);
        QXGfxTextureSet(floor_, 0, 0);
        QXGfxSetTransparency(1);
        if (way == 2)
            QXGfxMeshDrawCopy(floorQuad_);
        else
            QXGfxMeshDraw(floorQuad_, 3);
        QXGfxDarkenOff();
        drawn[way] = ReadWindow();
    }
    EXPECT_FALSE(drawn[0] == drawn[1]) << "the mask darkens nothing";
    EXPECT_TRUE(drawn[2] == drawn[1]) << "the copy draw left the floor lit under the mask";
}
