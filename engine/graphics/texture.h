// Quorvix textures: PNG pictures (decoded by png_decode.h) or raw RGBA pixels become GL textures at their
// own size, level 0 only, 8 bits per channel, GL_NEAREST filtering, rows top first (v = 0 is the image's
// top edge). QXGfxTextureSet selects one for the next draws together with the texture offset that the
// texture program adds to every texture coordinate. Depends on graphics.h (render mode, uniforms,
// CHECK_GL_ERROR), png_decode.h, the system layer's path helper and GLEW/OpenGL.
//
// The caller owns every record a loader returns and gives it back exactly once with QXGfxTextureUnload,
// which releases the GL texture, the name holder and the record. A picture that cannot be read still
// gives a record, with no GL texture (name 0), and one console line naming the file and the fault.
// Loading a picture that decodes, setting and unloading need the rendering context; single-threaded.
#pragma once

#include <cstddef>
#include <vector>

/// Longest path (characters) a texture record can keep; longer paths are refused.
constexpr int QX_GFX_TEXTURE_NAME_MAX = 255;

/// Most bytes all textures made by this module and not yet unloaded may take together (4 bytes a
/// pixel), whatever each picture's own size: the shipped pictures take at most 50 MiB at once (a run
/// through the three levels), so the budget leaves room for every one of them at twice its size. A
/// picture or pixels from memory that would take the total past it are refused (a record without an
/// image and one console line naming the picture, its size and the budget), before any pixel memory is
/// allocated.
constexpr std::size_t QX_GFX_TEXTURE_BUDGET_BYTES = std::size_t{256} << 20;

/// Bytes the textures made and not yet unloaded take together.
std::size_t QXGfxTextureBytesInUse();

/// Texture record.
struct QXGfxTexture
{
    /// Owned by the record: one GL texture name, 0 while the record has no image.
    unsigned int* pTexName;
    /// The path the texture was loaded from, as the caller gave it; empty for pixels from memory.
    char name[QX_GFX_TEXTURE_NAME_MAX + 1];
    /// True once a whole image is in the texture and every texel of it has alpha 255: drawn at full
    /// opacity it hides what lies under it, so blending can be left out.
    bool opaque = false;
    /// True once a whole image is in the texture and every texel of it has R, G and B 0: drawn over a
    /// picture it can only darken it, by its alpha (see QXGfxDarkenByMask).
    bool black = false;
};

/// Loads a PNG file; path as the game writes it ("Data\\Sprites\\x.png", backslashes allowed). Returns a
/// new record (the caller owns it), or null for a null path or one longer than 255 characters (no message).
/// A missing or undecodable file gives a record without an image and one console line. Every texture of
/// this layer starts sampled nearest (QXGfxSetTextureMode changes that) and repeats past 0..1: GL's default
/// wrap, which the layer never changes.
QXGfxTexture* QXGfxTextureLoad(const char* path);

/// Where a picture region shows anything: the rectangle of texels outside which every texel of the region
/// is opaque black (R, G, B 0, A 255), in texture coordinates of the whole picture (u left to right, v
/// from the top edge, 0 to 1), texel edges included. Empty when the whole region is opaque black. Beside
/// the rectangle, the longest edges of the convex hull of those texels (their corners) as half-planes
/// a * u + b * v + c >= 0 that hold every such texel: the rectangle cut by them still holds them all.
struct QXGfxShownBox
{
    static constexpr int kMaxEdges = 4;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    bool empty = false;
    int edgeCount = 0;              // 0 to kMaxEdges, longest first
    float edges[kMaxEdges][3] = {}; // a, b, c of each half-plane, texture coordinates
};

/// As QXGfxTextureLoad, and finds while decoding, for each of `columns` columns of equal width side by
/// side (column k spans u k / columns to (k + 1) / columns), its box in boxes[k] (the caller's array of
/// `columns` entries, 1 to 64; another count, or null boxes, loads as QXGfxTextureLoad and leaves boxes
/// as they are). A picture that gives no image leaves every box the whole picture, not empty.
QXGfxTexture* QXGfxTextureLoadFindingShownBoxes(const char* path, int columns, QXGfxShownBox* boxes);

/// Makes a texture from width * height pixels of R, G, B, A bytes, top row first (the caller keeps the
/// pixels). Returns a new record with an empty name (the caller owns it); a size GL cannot hold gives a
/// record without an image and one console line.
QXGfxTexture* QXGfxTextureLoadFromMemory(const unsigned char* pixels, int width, int height);

/// The texture's texels as R, G, B, A bytes, top row first as they were given to it: rgba becomes width *
/// height * 4 bytes. False, leaving the outputs as they were, for a null record or one without an image.
bool QXGfxTextureReadBack(const QXGfxTexture* texture, std::vector<unsigned char>* rgba, int* width, int* height);

/// Binds the texture to unit 0 for the next draws and sets uTexture and uTextureOffset of the current
/// program; offsets in texture-coordinate units, each brought to 1.0 or below by whole steps (2.25 ->
/// 0.25, 1.0 stays, negatives stay). A null texture only unbinds (the offset is left as it was).
void QXGfxTextureSet(QXGfxTexture* texture, float offsetU, float offsetV);

/// The offset QXGfxTextureSet gives the program for one of its offset arguments.
float QXGfxTextureReduceOffset(float offset);

/// Releases the GL texture, the name holder and the record; null is ignored.
void QXGfxTextureUnload(QXGfxTexture* texture);

/// Gives the record a new name holder containing 0 (null when memory runs out); the name is left as it
/// was. Meant for a record without a holder: one it already has is not released.
void QXGfxTextureInitialize(QXGfxTexture* texture);

/// Filtering of the bound texture: 0 GL_NEAREST, 1 GL_LINEAR; any other value prints
/// "Unsupported texture mode!" and changes nothing.
void QXGfxSetTextureMode(unsigned int mode);

/// Not available with GL: with both arguments non-null prints that saving is not supported.
void QXGfxSaveTextureToFile(QXGfxTexture* texture, const char* path);
