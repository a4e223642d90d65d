// Sprite construction and Sprite::Draw on a real context: the quad's two triangles and coordinate
// pairs, its bounds, and what one draw puts on screen (position, transparency, tint, sheet offset, no
// texture). Pixels are read back from the back buffer; colour checks allow 1 of 255 for rounding.
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using Rgba = std::array<std::uint8_t, 4>;

// Window centre in drawable pixels: world (0, 0) with the camera at the origin.
const int kCentreX = 400;
const int kCentreY = 300;

// Allows a difference of 1 per channel and leaves alpha out. The int conversions in the messages
// matter because a std::uint8_t would be printed as a character.
void ExpectColour(const Rgba& got, int r, int g, int b, const char* what)
{
    EXPECT_LE(std::abs(got[0] - r), 1) << what << ": red " << int(got[0]) << " want " << r;
    EXPECT_LE(std::abs(got[1] - g), 1) << what << ": green " << int(got[1]) << " want " << g;
    EXPECT_LE(std::abs(got[2] - b), 1) << what << ": blue " << int(got[2]) << " want " << b;
}

// The pixel showing world point (x, y).
Rgba WorldPixel(int x, int y)
{
    return QXTestReadPixel(kCentreX + x, kCentreY + y);
}

// The index picks the vertex attribute: 0 is positions with 3 floats a vertex, 1 colours with 4,
// and 2 coordinate pairs with 2. The count must fit the buffer; asking for more raises a GL error,
// which TearDown reports.
std::vector<float> ReadBuffer(const QXGfxVertexList* mesh, int which, int floats)
{
    std::vector<float> out(static_cast<size_t>(floats));
    glBindBuffer(GL_ARRAY_BUFFER, mesh->pBufferNames[which]);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, floats * sizeof(float), out.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

// A texture one row high with the given texels left to right, opaque.
QXGfxTexture* RowTexture(const std::vector<Rgba>& texels)
{
    std::vector<std::uint8_t> pixels;
    // Texels are flattened into consecutive red, green, blue and alpha bytes, the layout passed on
    // as an image as wide as the list and one row high.
    for (const Rgba& t : texels)
        pixels.insert(pixels.end(), t.begin(), t.end());
    return QXGfxTextureLoadFromMemory(pixels.data(), static_cast<int>(texels.size()), 1);
}

class SpriteDraw : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QXGfxSetCamPosition(0.0f, 0.0f);
        QXGfxSetRenderMode(0); // the next switch uploads this camera's view
        // Three different channel values make a swapped or dropped channel visible; the tests
        // below expect exactly this colour, 10, 20, 30, wherever nothing was drawn.
        glClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The blend state every caller of Draw sets up once per draw step.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override
    {
        QXGfxSetRenderMode(0);
        // GL keeps an error flag until it is read, so one check here catches a bad call made
        // anywhere in the test.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
};

TEST_F(SpriteDraw, QuadIsTwoTrianglesWithTheGivenPairs)
{
    // All twelve coordinates differ, so a pair given to the wrong vertex or with u and v swapped
    // fails the comparison below.
    std::unique_ptr<Sprite> sprite(new Sprite(800.0f, 600.0f, {0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f},
                                              {0.7f, 0.8f}, {0.9f, 1.0f}, {0.15f, 0.25f}));
    EXPECT_EQ(sprite->m_bounds.minX, -400.0f);
    EXPECT_EQ(sprite->m_bounds.minY, -300.0f);
    EXPECT_EQ(sprite->m_bounds.maxX, 400.0f);
    EXPECT_EQ(sprite->m_bounds.maxY, 300.0f);
    EXPECT_EQ(sprite->m_ptex, nullptr);
    EXPECT_EQ(sprite->m_tint.r, 1.0f);
    EXPECT_EQ(sprite->m_tint.a, 1.0f);
    EXPECT_EQ(sprite->m_texOffset.u, 0.0f);
    EXPECT_EQ(sprite->m_texOffset.v, 0.0f);
    ASSERT_NE(sprite->m_pmesh, nullptr);
    // Fatal on purpose: the reads below ask for 18, 12 and 24 floats, which is exactly six
    // vertices' worth.
    ASSERT_EQ(sprite->m_pmesh->vertexCount, 6u);

    const std::vector<float> xyz = ReadBuffer(sprite->m_pmesh, 0, 18);
    // The two triangles share the edge from (400, -300) to (-400, 300), so those corners appear
    // twice. The coordinate pairs follow this same vertex order, which is why a sprite takes six
    // of them and not four.
    const float corners[6][2] = {{-400, -300}, {400, -300}, {-400, 300},
                                 {400, -300},  {400, 300},  {-400, 300}};
    const std::vector<float> uv = ReadBuffer(sprite->m_pmesh, 2, 12);
    const float pairs[6][2] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f},
                               {0.7f, 0.8f}, {0.9f, 1.0f}, {0.15f, 0.25f}};
    const std::vector<float> rgba = ReadBuffer(sprite->m_pmesh, 1, 24);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(xyz[3 * i], corners[i][0]) << "vertex " << i;
        EXPECT_EQ(xyz[3 * i + 1], corners[i][1]) << "vertex " << i;
        EXPECT_EQ(xyz[3 * i + 2], 0.0f) << "vertex " << i;
        EXPECT_EQ(uv[2 * i], pairs[i][0]) << "vertex " << i;
        EXPECT_EQ(uv[2 * i + 1], pairs[i][1]) << "vertex " << i;
        // 0xFF0000FF: alpha 255, red 0, green 0, blue 255.
        EXPECT_EQ(rgba[4 * i], 0.0f);
        EXPECT_EQ(rgba[4 * i + 1], 0.0f);
        EXPECT_EQ(rgba[4 * i + 2], 1.0f);
        EXPECT_EQ(rgba[4 * i + 3], 1.0f);
    }
}

TEST_F(SpriteDraw, MakeSpriteSpansWholeTextureOrOneSheetCell)
{
    struct Case
    {
        float uSpan, vSpan;
    };
    // With the spans 0.25 and 0.3, vertex 0 gets (0, 0.3) and vertex 4 gets (0.25, 0): the cell
    // starts at coordinate 0, 0, and other cells are reached through m_texOffset. The quad's size
    // does not depend on the span.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.25f, 0.3f}, Case{0.5f, 1.0f}})
    {
        std::unique_ptr<Sprite> sprite(MakeSprite(60.0f, 40.0f, c.uSpan, c.vSpan));
        const std::vector<float> uv = ReadBuffer(sprite->m_pmesh, 2, 12);
        // Full coordinates (0,1) (1,1) (0,0) (1,1) (1,0) (0,0) with every 1 replaced by the span.
        const float want[12] = {0, c.vSpan, c.uSpan, c.vSpan, 0, 0, c.uSpan, c.vSpan, c.uSpan, 0, 0, 0};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(uv[i], want[i]) << "span " << c.uSpan << " x " << c.vSpan << ", float " << i;
        EXPECT_EQ(sprite->m_bounds.minX, -30.0f);
        EXPECT_EQ(sprite->m_bounds.maxY, 20.0f);
    }
}

TEST_F(SpriteDraw, OneTexelDrawnWithTransparencyAndTint)
{
    // World point (x, y) and the colour it must show after the one draw.
    struct Probe
    {
        int x, y;
        Rgba want;
    };
    struct Case
    {
        const char* what;
        Rgba texel;
        // The transparency counts as opacity: 1 draws the texel unchanged and 0 leaves the screen
        // as it was.
        float size, x, y, transparency;
        SpriteTint tint;
        std::vector<Probe> probes;
    };
    const Rgba clear{10, 20, 30, 255};
    const SpriteTint none{1.0f, 1.0f, 1.0f, 1.0f};
    // The first sprite is 100 wide at (150, -100), so it covers x 100 to 200 and y -150 to -50.
    // The probe (195, -55) lies 5 inside a corner, while (150, -155) lies 5 beyond an edge. The
    // half-transparent case works out at 110, 120, 130, and the red tint multiplies 200, 120, 60
    // by 1, 0, 0.
    const Case cases[] = {
        {"opaque at a position shows the texel unchanged, only there",
         {200, 120, 60, 255}, 100, 150, -100, 1.0f, none,
         {{150, -100, {200, 120, 60, 255}}, {195, -55, {200, 120, 60, 255}}, {0, 0, clear}, {150, -155, clear}}},
        {"transparency 0 changes no pixel",
         {250, 250, 250, 255}, 200, 0, 0, 0.0f, none,
         {{-99, -99, clear}, {0, -99, clear}, {99, -99, clear}, {-99, 0, clear}, {0, 0, clear},
          {99, 0, clear}, {-99, 99, clear}, {0, 99, clear}, {99, 99, clear}}},
        {"transparency 0.5 blends halfway with what is below",
         {210, 220, 230, 255}, 100, 0, 0, 0.5f, none,
         {{0, 0, {(210 + 10) / 2, (220 + 20) / 2, (230 + 30) / 2, 255}}}},
        {"a red tint shows only the red channel",
         {200, 120, 60, 255}, 100, 0, 0, 1.0f, {1.0f, 0.0f, 0.0f, 1.0f},
         {{0, 0, {200, 0, 0, 255}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one back buffer, so each must start from the clear colour, or the blend
        // case would mix with the sprite drawn before it.
        glClear(GL_COLOR_BUFFER_BIT);
        std::unique_ptr<Sprite> sprite(MakeSprite(c.size, c.size));
        sprite->m_ptex = RowTexture({c.texel});
        sprite->m_tint = c.tint;
        sprite->Draw(c.x, c.y, c.transparency);
        for (const Probe& p : c.probes)
        {
            SCOPED_TRACE(testing::Message() << "world point " << p.x << ", " << p.y);
            ExpectColour(WorldPixel(p.x, p.y), p.want[0], p.want[1], p.want[2], c.what);
        }
    }
}

TEST_F(SpriteDraw, OffsetHalfOnHalfWidthSpriteShowsRightHalf)
{
    // Four texels A B C D; the quad spans u 0 to 0.5 (A B), so an offset of 0.5 shows C D.
    const Rgba a{255, 0, 0, 255}, b{0, 255, 0, 255}, c{0, 0, 255, 255}, d{255, 255, 0, 255};
    // Spanning u 0 to 0.5 over 100 units makes each texel 50 wide. The probe at x -25 reads u
    // 0.125, the middle of A, and the one at 25 reads 0.375, the middle of B, both well away from
    // a neighbouring colour.
    std::unique_ptr<Sprite> sprite(MakeSprite(100.0f, 100.0f, 0.5f, 1.0f));
    sprite->m_ptex = RowTexture({a, b, c, d});

    sprite->Draw(0.0f, 0.0f, 1.0f);
    ExpectColour(WorldPixel(-25, 0), a[0], a[1], a[2], "left half, no offset");
    ExpectColour(WorldPixel(25, 0), b[0], b[1], b[2], "right half, no offset");

    // The offset is added when drawing and the mesh stays the same: the probes now read u 0.625
    // and 0.875, the middles of C and D.
    sprite->m_texOffset = {0.5f, 0.0f};
    // No clear is needed in between, because this opaque draw covers exactly the area of the first
    // one.
    sprite->Draw(0.0f, 0.0f, 1.0f);
    ExpectColour(WorldPixel(-25, 0), c[0], c[1], c[2], "left half, offset 0.5");
    ExpectColour(WorldPixel(25, 0), d[0], d[1], d[2], "right half, offset 0.5");
}

TEST_F(SpriteDraw, NoTextureDrawsBlackTimesTintWhateverWasBoundBefore)
{
    std::unique_ptr<Sprite> textured(MakeSprite(100.0f, 100.0f));
    textured->m_ptex = RowTexture({{200, 200, 200, 255}});
    std::unique_ptr<Sprite> bare(MakeSprite(50.0f, 50.0f));
    // The order matters: drawing the textured sprite first leaves its picture behind as the one
    // last used. The bare quad would come out as 200 grey if Draw did not deal with a null texture
    // itself.
    textured->Draw(0.0f, 0.0f, 1.0f);
    bare->Draw(0.0f, 0.0f, 1.0f);
    ExpectColour(WorldPixel(0, 0), 0, 0, 0, "untextured quad over a textured one");
    // x = 40 lies outside the 50-wide quad, which ends at 25, and inside the 100-wide one, which
    // ends at 50.
    ExpectColour(WorldPixel(40, 0), 200, 200, 200, "the textured quad around it");
}

TEST_F(SpriteDraw, LoadTextureKeepsTheFileNameAndReleasesAnEarlierTexture)
{
    std::unique_ptr<Sprite> sprite(MakeSprite(10.0f, 10.0f));
    sprite->LoadTexture("Data\\Sprites\\wall.png");
    ASSERT_NE(sprite->m_ptex, nullptr);
    // The GL name is copied out now because the record that holds it is replaced by the second
    // LoadTexture.
    const GLuint first = *sprite->m_ptex->pTexName;
    ASSERT_TRUE(glIsTexture(first)) << "wall.png loads";
    sprite->LoadTexture("Data\\Sprites\\no_such_picture.png");
    ASSERT_NE(sprite->m_ptex, nullptr) << "a missing file still gives a texture record";
    EXPECT_STREQ(sprite->m_ptex->name, "Data\\Sprites\\no_such_picture.png");
    EXPECT_FALSE(glIsTexture(first)) << "the first picture is released when replaced";
}

TEST_F(SpriteDraw, TheFramesClearIsLeftOutOnlyUnderAnOpaquePictureCoveringTheWindow)
{
    struct Case
    {
        const char* what;
        Rgba texel;
        float width, height, transparency;
        bool clipped; // limited to world x and y -100 to 100
        int probeX, probeY;
        Rgba want;
    };
    const Rgba clear{10, 20, 30, 255};
    const Rgba grey{200, 200, 200, 255};
    const Rgba half{200, 200, 200, 128};
    // Grey at half strength over the clear colour: (200 + 10) / 2 = 105, (200 + 20) / 2 = 110,
    // (200 + 30) / 2 = 115. The alpha of 128 in the translucent texel is 128 / 255 = 0.502, which
    // rounds to the same values.
    const Rgba blend{105, 110, 115, 255};
    // Each probe sits where a missing clear would show. The 798-wide picture covers x -399 to 399,
    // so the column at -400 stays bare, and (300, 200) lies outside the clip box. In the two blend
    // cases leftover red would shift the mix, to about 228 in the red channel instead of 105.
    const Case cases[] = {
        {"opaque over the window: itself", grey, 800, 600, 1.0f, false, -399, -299, grey},
        {"opaque, narrower than the window: cleared beside it", grey, 798, 600, 1.0f, false, -400, 0, clear},
        {"opaque over the window, clipped: cleared outside", grey, 800, 600, 1.0f, true, 300, 200, clear},
        {"transparency 0.5: blended with the clear colour", grey, 800, 600, 0.5f, false, 0, 0, blend},
        {"translucent texels: blended with the clear colour", half, 800, 600, 1.0f, false, 0, 0, blend},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // What the last frame left: anything still red after this frame's draw was never cleared.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The background colour is set before the frame starts and goes through the engine, not
        // through glClearColor, so the red set above remains only as the last frame's content.
        QXGfxSetBackgroundColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f);
        QXGfxStart();
        // Clipping must be in force before Draw: it makes a picture that is large enough for the
        // window cover just a part of it, and the rest then needs the clear.
        if (c.clipped)
            QXGfxClipToBox(0.0f, 0.0f, 1.0f, 0.0f, -100.0f, -100.0f, 100.0f, 100.0f);
        std::unique_ptr<Sprite> sprite(MakeSprite(c.width, c.height));
        sprite->m_ptex = RowTexture({c.texel});
        sprite->Draw(0.0f, 0.0f, c.transparency);
        // Clipping is ended within the loop so that it does not limit the next case.
        QXGfxClipOff();
        ExpectColour(WorldPixel(c.probeX, c.probeY), c.want[0], c.want[1], c.want[2], c.what);
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "the caller's blending stays on";
    }
}
} // namespace
