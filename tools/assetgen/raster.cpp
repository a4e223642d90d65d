/*
 * Shapes, copies and transforms all reach pixels through At, Set and Blend, which check bounds, so
 * the loops above them need no clipping of their own. Functions built on Blend composite with
 * straight alpha; those built on Set replace, and so can also erase. WritePng takes the finished
 * pixels, decides between palette and RGBA form, lays out the rows and passes them to Encode,
 * which runs the libpng calls in the order the format needs.
 */
#include "tools/assetgen/raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{
// Clamping comes before the narrowing cast, so 300 becomes 255 instead of wrapping to 44. Halves
// round up: 12.5 gives 13.
uint8_t Clamp8(float v)
{
    return uint8_t(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

uint32_t Key(Rgba c)
{
    // Channels are widened before shifting, since a red of 128 or more shifted by 24 would
    // overflow a signed int. Distinct colours always give distinct keys, alpha included.
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// Writes a prepared image: palette form when colours is not empty, RGBA rows otherwise.
bool Encode(FILE* f, int w, int h, const std::vector<png_color>& colours, const std::vector<png_byte>& alphas,
            std::vector<png_bytep>& rowPtrs)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // A libpng error in any later call jumps back here with a non-zero value. A jump skips C++
    // destructors, so no object that owns memory may be created below this point; the vectors
    // belong to the caller.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    if (!colours.empty())
    {
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // The palette must be set before its transparency. The alpha list may be shorter than the
        // palette: PNG treats the entries beyond it as opaque.
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        if (!alphas.empty())
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        // Row filters predict a byte from its neighbours, which rarely helps with palette indexes
        // because nearby numbers need not be similar colours.
        png_set_filter(png, 0, PNG_FILTER_NONE);
    }
    else
    {
        png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_write_info(png, info);
    png_write_image(png, rowPtrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

Rgba WithAlpha(Rgba c, int a)
{
    c.a = uint8_t(std::min(255, std::max(0, a)));
    return c;
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    t = std::min(1.0f, std::max(0.0f, t));
    return Rgba{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba Shade(Rgba c, float k)
{
    return Rgba{Clamp8(c.r * k), Clamp8(c.g * k), Clamp8(c.b * k), c.a};
}

// Negative sizes become 0 and give an empty picture. The pixel vector is sized from m_w and m_h,
// so those must stay declared before it in the class.
Image::Image(int w, int h, Rgba fill)
    : m_w(std::max(0, w)), m_h(std::max(0, h)), m_px(size_t(m_w) * m_h, fill)
{
}

Rgba Image::At(int x, int y) const
{
    return Inside(x, y) ? m_px[size_t(y) * m_w + x] : Rgba{};
}

void Image::Set(int x, int y, Rgba c)
{
    if (Inside(x, y))
        m_px[size_t(y) * m_w + x] = c;
}

void Image::Blend(int x, int y, Rgba c)
{
    if (!Inside(x, y) || c.a == 0)
        return;
    Rgba& d = m_px[size_t(y) * m_w + x];
    // An opaque source hides what is below, and a fully transparent destination has no colour
    // worth mixing in, so both cases store c exactly. Past this point both alphas are above 0,
    // which keeps the division by oa valid.
    if (c.a == 255 || d.a == 0)
    {
        d = c;
        return;
    }
    // Straight-alpha "over": result alpha and colour weighted by each layer's share.
    const float sa = c.a / 255.0f, da = d.a / 255.0f;
    // Over an opaque pixel oa is 1: a channel of 200 at alpha 128 over 100 gives 200 * 0.502 + 100
    // * 0.498, or 150.
    const float oa = sa + da * (1.0f - sa);
    auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * sa + t * da * (1.0f - sa)) / oa); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255.0f)};
}

void FlattenOver(Image& img, Rgba under)
{
    // Adding 127 turns the truncating division into rounding: 3 at alpha 220 over 0 is 660 / 255 =
    // 2.59 and gives 3.
    auto over = [](int top, int bottom, int a)
    { return uint8_t((top * a + bottom * (255 - a) + 127) / 255); };
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            const Rgba c = img.At(x, y);
            img.Set(x, y,
                    Rgba{over(c.r, under.r, c.a), over(c.g, under.g, c.a), over(c.b, under.b, c.a), 255});
        }
}

void FillRect(Image& img, int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            img.Blend(i, j, c);
}

// Goes through Set because Blend ignores a colour with alpha 0 and could not clear anything.
void ClearRect(Image& img, int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            img.Set(i, j, c);
}

void StrokeRect(Image& img, int x, int y, int w, int h, Rgba c)
{
    FillRect(img, x, y, w, 1, c);
    FillRect(img, x, y + h - 1, w, 1, c);
    // The sides skip the top and bottom rows, so a translucent colour is not blended twice at the
    // corners.
    FillRect(img, x, y + 1, 1, h - 2, c);
    FillRect(img, x + w - 1, y + 1, 1, h - 2, c);
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c)
{
    if (rx <= 0 || ry <= 0)
        return;
    const int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    const int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // Testing the pixel centre keeps shapes symmetrical: with cx = 2 and rx = 2 the middle
            // rows cover columns 0 to 3, while column 4 lies at 1.25 radii and is left out.
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                img.Blend(x, y, c);
        }
}

void Line(Image& img, int x0, int y0, int x1, int y1, Rgba c)
{
    // Bresenham's method with dy held negative, so one error term serves every direction. From
    // (0,0) to (2,1) err starts at 1 and the line visits (0,0), (1,1) and (2,1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;)
    {
        img.Blend(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the error from before either step, which allows a diagonal move in one
        // pass.
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y0 += sy;
        }
    }
}

void Blit(Image& dst, const Image& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            dst.Blend(x + i, y + j, src.At(i, j));
}

void Paste(Image& dst, const Image& src, int x, int y)
{
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            dst.Set(x + i, y + j, src.At(i, j));
}

// Each output pixel looks back to its source by integer division: with k = 3, columns 0 to 2 read
// source column 0. A k of 0 or less gives an empty picture, so the division is never reached.
Image Scaled(const Image& src, int k)
{
    Image out(src.Width() * k, src.Height() * k);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, src.At(x / k, y / k));
    return out;
}

// Where the rectangle reaches beyond src, the result is transparent.
Image Crop(const Image& src, int x, int y, int w, int h)
{
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, src.At(x + i, y + j));
    return out;
}

Image FlipX(const Image& src)
{
    Image out(src.Width(), src.Height());
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            out.Set(src.Width() - 1 - x, y, src.At(x, y));
    return out;
}

Image Rotated(const Image& src, int quarters)
{
    Image cur = src;
    // The double modulo brings negative turns into 0..3, so -1 becomes three clockwise turns.
    for (int q = 0; q < ((quarters % 4) + 4) % 4; ++q)
    {
        Image next(cur.Height(), cur.Width());
        // Row y becomes a column counted from the right and column x becomes row x, so the
        // top-left pixel moves to the top-right.
        for (int y = 0; y < cur.Height(); ++y)
            for (int x = 0; x < cur.Width(); ++x)
                next.Set(cur.Height() - 1 - y, x, cur.At(x, y));
        cur = next;
    }
    return cur;
}

void Outline(Image& img, Rgba c)
{
    // Neighbours are read from an untouched copy; otherwise fresh outline pixels would count as
    // shape and the outline would spread across the picture.
    const Image src = img;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            if (src.At(x, y).a != 0)
                continue;
            // Only neighbours at least half opaque cast an outline, so faint edge pixels are
            // neither overwritten nor ringed.
            if (src.At(x - 1, y).a > 127 || src.At(x + 1, y).a > 127 || src.At(x, y - 1).a > 127 ||
                src.At(x, y + 1).a > 127)
                img.Set(x, y, c);
        }
}

void VGradient(Image& img, int x, int y, int w, int h, Rgba top, Rgba bottom)
{
    // Dividing by h - 1 makes the last row exactly the bottom colour: five rows use 0, 0.25, 0.5,
    // 0.75 and 1. A single row takes the top colour.
    for (int j = 0; j < h; ++j)
        FillRect(img, x, y + j, w, 1, Mix(top, bottom, h > 1 ? float(j) / float(h - 1) : 0.0f));
}

// A zero state would stay zero forever, which is why the constructor replaces a zero seed.
// Changing the shifts, or the number of draws a caller makes, changes everything drawn from the
// sequence afterwards.
uint32_t Rng::Next()
{
    m_s ^= m_s << 13;
    m_s ^= m_s >> 17;
    m_s ^= m_s << 5;
    return m_s;
}

float Rng::Unit()
{
    // Keeps 24 bits because a float holds them exactly; the largest result is just under 1,
    // whereas all 32 bits could round up to 1.
    return float(Next() >> 8) / float(1u << 24);
}

int Rng::Range(int lo, int hi)
{
    // Needs hi >= lo: hi = lo - 1 would make the divisor 0.
    return lo + int(Next() % uint32_t(hi - lo + 1));
}

bool WritePng(const std::string& path, const Image& img)
{
    // Palette form when it fits: flat pixel art then costs a byte per pixel before compression.
    std::map<uint32_t, int> index;
    std::vector<Rgba> palette;
    for (const Rgba& p : img.Pixels())
    {
        if (index.count(Key(p)))
            continue;
        // A 257th colour empties the palette, and the empty palette is the signal for RGBA form.
        // The partly filled index is not used after that.
        if (palette.size() == 256)
        {
            palette.clear();
            break;
        }
        // The 0 only marks the colour as seen; real positions are assigned after the sort.
        index[Key(p)] = 0;
        palette.push_back(p);
    }
    const bool indexed = !palette.empty();
    if (indexed)
    {
        // Opaque entries last keeps the transparency chunk short.
        std::stable_sort(palette.begin(), palette.end(), [](Rgba a, Rgba b) { return a.a < b.a; });
        for (size_t i = 0; i < palette.size(); ++i)
            index[Key(palette[i])] = int(i);
    }

    // Everything libpng needs is prepared before the error jump point, so nothing is clobbered by it.
    const int w = img.Width(), h = img.Height();
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    std::vector<png_byte> rows;
    if (indexed)
    {
        for (const Rgba& p : palette)
        {
            // The alpha list lines up with the palette only because opaque entries were sorted
            // last: alphas 0, 128, 255 leave the list 0, 128.
            colours.push_back(png_color{p.r, p.g, p.b});
            if (p.a != 255)
                alphas.push_back(p.a);
        }
        rows.resize(size_t(w) * h);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = png_byte(index[Key(img.Pixels()[i])]);
    }
    else
    {
        rows.resize(size_t(w) * h * 4);
        for (size_t i = 0; i < img.Pixels().size(); ++i)
        {
            const Rgba& p = img.Pixels()[i];
            rows[i * 4 + 0] = p.r;
            rows[i * 4 + 1] = p.g;
            rows[i * 4 + 2] = p.b;
            rows[i * 4 + 3] = p.a;
        }
    }
    std::vector<png_bytep> rowPtrs(static_cast<size_t>(h));
    const size_t stride = indexed ? size_t(w) : size_t(w) * 4;
    for (int y = 0; y < h; ++y)
        rowPtrs[size_t(y)] = rows.data() + size_t(y) * stride;

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::fprintf(stderr, "%s: cannot open for writing\n", path.c_str());
        return false;
    }
    const bool encoded = Encode(f, w, h, colours, alphas, rowPtrs);
    // Closing flushes buffered data, so a full disk may show up only here. The file is closed even
    // when encoding failed.
    const bool closed = std::fclose(f) == 0;
    if (!encoded || !closed)
        std::fprintf(stderr, "%s: PNG encoding or writing failed\n", path.c_str());
    return encoded && closed;
}
