#include "engine/graphics/texture.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/png_decode.h"
#include "engine/system/path.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace
{
// A new record, all fields zero, with a name holder containing 0.
QXGfxTexture* NewRecord()
{
    QXGfxTexture* texture = new QXGfxTexture();
    QXGfxTextureInitialize(texture);
    return texture;
}

bool FitsGL(int width, int height)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return width > 0 && height > 0 && width <= largest && height <= largest;
}

// Generates the record's GL texture and uploads level 0 from RGBA bytes, top row first; null bytes only
// allocate it. Leaves the texture bound.
void Upload(QXGfxTexture* texture, const unsigned char* rgba, int width, int height, GLint internalFormat)
{
    glGenTextures(1, texture->pTexName);
    glBindTexture(GL_TEXTURE_2D, *texture->pTexName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// A picture decoded straight into its texture band by band: the GL texture is allocated once the size
// is known and each band is copied in while it is still in the cache, so the whole picture is never held
// in memory beside the texture.
class TextureBands final : public QXPngBandSink
{
  public:
    explicit TextureBands(QXGfxTexture* texture) : texture_(texture) {}

    bool Begin(int width, int height) override
    {
        width_ = width;
        height_ = height;
        tooLarge_ = !FitsGL(width, height);
        if (tooLarge_ || !texture_->pTexName)
            return false;
        Upload(texture_, nullptr, width, height, GL_RGBA8);
        return true;
    }

    void Rows(int firstRow, int rowCount, const unsigned char* rgba) override
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width_, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

    int width_ = 0;
    int height_ = 0;
    bool tooLarge_ = false;

  private:
    QXGfxTexture* texture_;
};

// Whole steps down to 1.0 or below, as repeated subtraction of 1.0 would give, without looping: exact for
// every finite float (the remainder is exact), and an offset too large to step down ends at 1.0.
float ReduceOffset(float offset)
{
    if (!std::isfinite(offset) || offset <= 1.0f)
        return offset;
    const float rest = std::fmod(offset, 1.0f);
    return rest == 0.0f ? 1.0f : rest;
}
} // namespace

QXGfxTexture* QXGfxTextureLoad(const char* path)
{
    if (!path || std::strlen(path) > static_cast<std::size_t>(QX_GFX_TEXTURE_NAME_MAX))
        return nullptr;
    QXGfxTexture* texture = NewRecord();
    std::strcpy(texture->name, path);

    TextureBands bands(texture);
    std::string fault;
    const bool decoded = QXPngDecodeFileInBands(QXSysHostPath(path).c_str(), &bands, &fault);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (decoded)
        return texture;
    // A picture that fails part way keeps no half-filled texture: the record ends without an image.
    if (texture->pTexName && *texture->pTexName != 0)
    {
        glDeleteTextures(1, texture->pTexName);
        *texture->pTexName = 0;
    }
    if (bands.tooLarge_)
        std::printf("Texture \"%s\" not loaded: %d by %d pixels is too large for this GL\n", path,
                    bands.width_, bands.height_);
    else if (texture->pTexName)
        std::printf("Texture \"%s\" not loaded: %s\n", path, fault.c_str());
    return texture;
}

QXGfxTexture* QXGfxTextureLoadFromMemory(const unsigned char* pixels, int width, int height)
{
    QXGfxTexture* texture = NewRecord();
    if (!FitsGL(width, height))
    {
        std::printf("Texture from memory not made: %d by %d pixels cannot be a GL texture\n", width, height);
        return texture;
    }
    if (texture->pTexName)
    {
        Upload(texture, pixels, width, height, GL_RGBA);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return texture;
}

void QXGfxTextureSet(QXGfxTexture* texture, float offsetU, float offsetV)
{
    if (!texture)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->pTexName ? *texture->pTexName : 0);
    QXGfxSetUniform1i("uTexture", 0);
    CHECK_GL_ERROR();

    QXGfxSetUniform2f("uTextureOffset", ReduceOffset(offsetU), ReduceOffset(offsetV));
    CHECK_GL_ERROR();
}

void QXGfxTextureUnload(QXGfxTexture* texture)
{
    if (!texture)
        return;
    if (texture->pTexName && *texture->pTexName != 0)
        glDeleteTextures(1, texture->pTexName);
    delete texture->pTexName;
    delete texture;
}

void QXGfxTextureInitialize(QXGfxTexture* texture)
{
    if (texture)
        texture->pTexName = new (std::nothrow) unsigned int(0);
}

void QXGfxSetTextureMode(unsigned int mode)
{
    GLint filter = 0;
    if (mode == 0)
        filter = GL_NEAREST;
    else if (mode == 1)
        filter = GL_LINEAR;
    else
    {
        std::printf("Unsupported texture mode!\n");
        return;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void QXGfxSaveTextureToFile(QXGfxTexture* texture, const char* path)
{
    if (texture && path)
        std::printf("QXGfxSaveTextureToFile not supported in the OpenGL version of the Quorvix!\n");
}
