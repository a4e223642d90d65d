// Raster: an 8-bit RGBA picture in memory with the few drawing operations the sprite makers need, a seeded
// random source, and a PNG writer (libpng, compression level 9, no time stamps, palette form when the
// picture has at most 256 distinct colours). Depends on libpng only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// Builds a colour from 0xRRGGBB and an alpha 0..255.
constexpr Rgba Hex(uint32_t rgb, uint8_t a = 255)
{
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}

/// The colour with its alpha replaced by a (0..255).
Rgba WithAlpha(Rgba c, int a);
/// Linear mix of two colours, t in 0..1 (0 gives a).
Rgba Mix(Rgba a, Rgba b, float t);
/// Colour channels scaled by k (clamped to 0..255), alpha kept.
Rgba Shade(Rgba c, float k);

// A picture, top row first; x grows right, y grows down (pixel units).
class Image
{
  public:
    Image() = default;
    /// A w by h picture filled with fill.
    Image(int w, int h, Rgba fill = Rgba{});

    int Width() const { return m_w; }
    int Height() const { return m_h; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
    /// The pixel at (x, y); outside the picture a transparent pixel.
    Rgba At(int x, int y) const;
    /// Replaces the pixel at (x, y); ignored outside.
    void Set(int x, int y, Rgba c);
    /// Draws c over the pixel at (x, y) with its alpha ("over" compositing); ignored outside.
    void Blend(int x, int y, Rgba c);
    const std::vector<Rgba>& Pixels() const { return m_px; }

  private:
    int m_w = 0, m_h = 0;
    std::vector<Rgba> m_px;
};

/// Blends a filled rectangle, top-left (x, y), size w by h.
void FillRect(Image& img, int x, int y, int w, int h, Rgba c);
/// Replaces a rectangle's pixels (alpha included).
void ClearRect(Image& img, int x, int y, int w, int h, Rgba c = Rgba{});
/// Blends a one-pixel rectangle outline.
void StrokeRect(Image& img, int x, int y, int w, int h, Rgba c);
/// Blends a filled ellipse centred at (cx, cy) with radii rx, ry (pixel centres inside are filled).
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c);
/// Blends a one-pixel line from (x0, y0) to (x1, y1), both ends included.
void Line(Image& img, int x0, int y0, int x1, int y1, Rgba c);
/// Blends src over dst with its top-left at (x, y).
void Blit(Image& dst, const Image& src, int x, int y);
/// Copies src into dst at (x, y), replacing pixels (alpha included).
void Paste(Image& dst, const Image& src, int x, int y);
/// A new picture k times larger, each pixel repeated k by k (nearest neighbour).
Image Scaled(const Image& src, int k);
/// A new picture: the part of src at (x, y) of size w by h.
Image Crop(const Image& src, int x, int y, int w, int h);
/// A new picture mirrored left to right.
Image FlipX(const Image& src);
/// A new picture turned 90 degrees clockwise `quarters` times (w and h swap for odd counts).
Image Rotated(const Image& src, int quarters);
/// Puts c on every transparent pixel that touches an opaque one (4-neighbourhood): a one-pixel outline.
void Outline(Image& img, Rgba c);
/// Composites every pixel over the opaque colour under and makes it opaque, rounding as an 8-bit blend
/// does (colour * alpha / 255 to the nearest): drawn unblended it shows what the blended picture showed.
void FlattenOver(Image& img, Rgba under);
/// Blends a vertical gradient from top to bottom colour over the rectangle.
void VGradient(Image& img, int x, int y, int w, int h, Rgba top, Rgba bottom);

// A small deterministic random source (xorshift32), so that reruns give the same pictures.
class Rng
{
  public:
    explicit Rng(uint32_t seed) : m_s(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next();
    /// Uniform in [0, 1).
    float Unit();
    /// Uniform integer in [lo, hi].
    int Range(int lo, int hi);

  private:
    uint32_t m_s;
};

/// Writes img to path as PNG. Returns false and prints one line naming the file on failure.
bool WritePng(const std::string& path, const Image& img);
