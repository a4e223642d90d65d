#include "engine/graphics/text.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/font_raster.h"
#include "engine/graphics/graphics.h"
#include "engine/system/system.h"

#include <GL/glew.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr int kBoldWeight = 700;
constexpr int kLightWeight = 100;
// Text is formatted into a buffer of this size, so at most one less is drawn.
constexpr int kTextBuffer = 256;

// The advance of every glyph of each font made here, by its list base, for measuring text; an entry lives
// from QXGfxCreateFont to QXGfxDestroyFont.
std::map<unsigned int, std::array<float, QXFontGlyphCount>>& Advances()
{
    static std::map<unsigned int, std::array<float, QXFontGlyphCount>> advances;
    return advances;
}

// The characters of text QXGfxPrint draws: of the first 255, those with a glyph. Returns their count.
int DrawnCharacters(const char* text, unsigned char (&buffer)[kTextBuffer])
{
    int length = 0;
    for (int i = 0; i < kTextBuffer - 1 && text[i]; ++i)
    {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        if (code >= QXFontFirstChar && code < QXFontFirstChar + QXFontGlyphCount)
            buffer[length++] = code;
    }
    return length;
}

bool AnchorTooFarOut(int x, int y)
{
    const int width = QXGetWindowWidth();
    const int height = QXGetWindowHeight();
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    float camX = 0.0f, camY = 0.0f;
    QXGfxGetCamPosition(&camX, &camY);
    // Glyphs extend right and up from their anchor, so anchors up to one window left of or below the
    // visible area may still show.
    return x < static_cast<int>(-halfWidth + camX + 1.0f) - width ||
           x > static_cast<int>(halfWidth + camX - 1.0f) ||
           y < static_cast<int>(-halfHeight + camY + 1.0f) - height ||
           y > static_cast<int>(halfHeight + camY - 1.0f);
}

// The viewport three windows wide and high, centred on the window, keeps raster positions left of or
// below the window valid; the view scaled by a third lands world points on the same pixels as usual.
void WidenView()
{
    const float width = static_cast<float>(QXGetWindowWidth());
    const float height = static_cast<float>(QXGetWindowHeight());
    glViewport(static_cast<int>(-width * gQXScaleX), static_cast<int>(-height * gQXScaleY),
               static_cast<int>(3.0f * width * gQXScaleX), static_cast<int>(3.0f * height * gQXScaleY));
    QXGfxSetPosition(0.0f, 0.0f);
    QXGfxUploadMatrix("uVMatrix", QXGfxBuildViewMatrix(gQXScaleX / 3.0f, gQXScaleY / 3.0f));
}

void RestoreView()
{
    const float width = static_cast<float>(QXGetWindowWidth());
    const float height = static_cast<float>(QXGetWindowHeight());
    glViewport(0, 0, static_cast<int>(width * gQXScaleX), static_cast<int>(height * gQXScaleY));
    QXGfxUploadMatrix("uVMatrix", QXGfxBuildViewMatrix(gQXScaleX, gQXScaleY));
}

// The raster position goes through the current vertex shader, which reads its position from the generic
// attribute aPosition; drivers differ in whether the raster coordinates reach that attribute (Mesa feeds
// the shader the attribute's current value), so its current value is set to the same point.
void SetRasterPosition(int x, int y)
{
    const int position = Shader::GetAttribLocation("aPosition");
    if (position >= 0)
        glVertexAttrib4f(static_cast<GLuint>(position), static_cast<float>(x), static_cast<float>(y), 0.0f,
                         1.0f);
    glRasterPos2f(static_cast<float>(x), static_cast<float>(y));
}
} // namespace

unsigned int QXGfxCreateFont(const char* faceName, int height, unsigned char bold, unsigned char italic)
{
    const GLuint base = glGenLists(QXFontGlyphCount);
    if (base == 0)
        return 0;
    QXFontBitmaps font;
    std::string fault;
    if (!QXFontRasterize(faceName, height, bold ? kBoldWeight : kLightWeight, italic != 0, &font, &fault))
    {
        std::printf("Font \"%s\" at height %d not made: %s\n", faceName ? faceName : "", height,
                    fault.c_str());
        return base;
    }
    // Glyph rows are packed byte by byte, bottom row first, high bit leftmost.
    std::array<float, QXFontGlyphCount>& advances = Advances()[base];
    for (int i = 0; i < QXFontGlyphCount; ++i)
        advances[i] = font.glyphs[i].advance;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    for (int i = 0; i < QXFontGlyphCount; ++i)
    {
        const QXGlyphBitmap& glyph = font.glyphs[i];
        glNewList(base + i, GL_COMPILE);
        glBitmap(glyph.width, glyph.height, glyph.originX, glyph.originY, glyph.advance, 0.0f,
                 glyph.bits.empty() ? nullptr : glyph.bits.data());
        glEndList();
    }
    glPopClientAttrib();
    return base;
}

void QXGfxDestroyFont(unsigned int base)
{
    if (base == 0)
        return;
    glDeleteLists(base, QXFontGlyphCount);
    Advances().erase(base);
}

float QXGfxTextWidth(unsigned int base, const char* text)
{
    const auto font = Advances().find(base);
    if (!text || font == Advances().end())
        return 0.0f;
    unsigned char buffer[kTextBuffer];
    const int length = DrawnCharacters(text, buffer);
    float width = 0.0f;
    for (int i = 0; i < length; ++i)
        width += font->second[buffer[i] - QXFontFirstChar];
    return width;
}

void QXGfxPrint(unsigned int base, const char* text, int x, int y, float red, float green, float blue)
{
    // Even a print that shows nothing is a draw of the frame: the clear it owes comes first.
    QXGfxClearPending();
    if (!text || AnchorTooFarOut(x, y))
        return;
    WidenView();
    QXGfxSetBlendColor(red, green, blue, 1.0f);
    SetRasterPosition(x, y);

    // Copied, not formatted: there are no values for conversions. Of the first 255 characters only those
    // with a glyph are kept, since any other byte would name a list outside this font (maybe another's).
    unsigned char buffer[kTextBuffer];
    const int length = DrawnCharacters(text, buffer);
    if (base != 0 && length > 0)
    {
        glPushAttrib(GL_LIST_BIT);
        glListBase(base - QXFontFirstChar);
        glCallLists(length, GL_UNSIGNED_BYTE, buffer);
        glPopAttrib();
    }

    QXGfxSetBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
    RestoreView();
}
