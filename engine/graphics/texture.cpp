#include "engine/graphics/texture.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/png_decode.h"
#include "engine/system/path.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Bytes of every GL texture this module made and has not released, by GL name, and their sum.
std::unordered_map<unsigned int, std::size_t> sBytesByName;
std::size_t sBytesInUse = 0;

std::size_t TextureBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Whether a texture of this many bytes still fits in the budget beside the ones made so far.
bool WithinBudget(std::size_t bytes)
{
    return bytes <= QX_GFX_TEXTURE_BUDGET_BYTES && sBytesInUse <= QX_GFX_TEXTURE_BUDGET_BYTES - bytes;
}

// The words of a refusal for the budget.
std::string BudgetWords(int width, int height)
{
    const auto mib = [](std::size_t bytes)
    { return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB"; };
    return std::to_string(width) + " by " + std::to_string(height) + " pixels (" +
           mib(TextureBytes(width, height)) + ") would take the pictures past their budget of " +
           mib(QX_GFX_TEXTURE_BUDGET_BYTES) + " (" + mib(sBytesInUse) + " in use)";
}

// Releases the record's GL texture, if it has one, and its bytes from the budget.
void DeleteTexture(QXGfxTexture* texture)
{
    if (!texture->pTexName || *texture->pTexName == 0)
        return;
    const auto counted = sBytesByName.find(*texture->pTexName);
    if (counted != sBytesByName.end())
    {
        sBytesInUse -= counted->second;
        sBytesByName.erase(counted);
    }
    glDeleteTextures(1, texture->pTexName);
    *texture->pTexName = 0;
}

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
    const std::size_t bytes = TextureBytes(width, height);
    sBytesByName[*texture->pTexName] = bytes;
    sBytesInUse += bytes;
}

// Whether a pixel of R, G, B, A bytes is anything but opaque black.
bool Shows(const unsigned char* px)
{
    return (px[0] | px[1] | px[2] | (px[3] ^ 0xFFu)) != 0;
}

// What count pixels of R, G, B, A bytes from px have in common: whether every one has alpha 255, and
// whether every one has R, G and B 0. One pass for both, as the pictures are large.
struct PixelsAll
{
    bool opaque = true;
    bool black = true;

    void Add(const unsigned char* px, std::size_t count)
    {
        unsigned char alphas = 0xFFu;
        unsigned char colours = 0;
        for (std::size_t i = 0; i < count; ++i)
        {
            alphas &= px[i * 4 + 3];
            colours |= px[i * 4] | px[i * 4 + 1] | px[i * 4 + 2];
        }
        opaque = opaque && alphas == 0xFFu;
        black = black && colours == 0;
    }
};

// Whether any of count pixels from px shows: a branch-free pass over pairs of pixels (most rows of a
// darkness mask are black all the way, so this is the common case and the compiler vectorises it).
bool AnyShows(const unsigned char* px, int count)
{
    const unsigned char black[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    std::uint64_t blackPair = 0;
    std::memcpy(&blackPair, black, sizeof blackPair);
    std::uint64_t diff = 0;
    int i = 0;
    for (; i + 2 <= count; i += 2)
    {
        std::uint64_t pair = 0;
        std::memcpy(&pair, px + 4 * i, sizeof pair);
        diff |= pair ^ blackPair;
    }
    return diff != 0 || (i < count && Shows(px + 4 * i));
}

// The shown boxes of the columns of a picture, grown row band by row band: per column the first and
// last texel column and row that show anything.
class ShownBoxFinder
{
  public:
    ShownBoxFinder(int columns, QXGfxShownBox* boxes) : columns_(columns), boxes_(boxes) {}

    void Begin(int width, int height)
    {
        width_ = width;
        height_ = height;
        spans_.assign(static_cast<std::size_t>(columns_), Span{width, -1, height, -1});
        rows_.assign(static_cast<std::size_t>(columns_), std::vector<RowSpan>());
    }

    void Rows(int firstRow, int rowCount, const unsigned char* rgba)
    {
        for (int k = 0; k < columns_; ++k)
        {
            // Texels the column's u range touches, a shared edge texel belonging to both neighbours.
            const int c0 = static_cast<int>(static_cast<long long>(k) * width_ / columns_);
            const int c1 = static_cast<int>((static_cast<long long>(k + 1) * width_ + columns_ - 1) / columns_);
            Span& span = spans_[static_cast<std::size_t>(k)];
            for (int r = 0; r < rowCount; ++r)
            {
                const unsigned char* row = rgba + static_cast<std::size_t>(r) * width_ * 4;
                if (!AnyShows(row + 4 * c0, c1 - c0))
                    continue;
                int first = c0;
                while (!Shows(row + 4 * first))
                    ++first;
                int last = c1 - 1;
                while (!Shows(row + 4 * last))
                    --last;
                rows_[static_cast<std::size_t>(k)].push_back({firstRow + r, first, last});
                span.x0 = std::min(span.x0, first);
                span.x1 = std::max(span.x1, last);
                span.y0 = std::min(span.y0, firstRow + r);
                span.y1 = std::max(span.y1, firstRow + r);
            }
        }
    }

    // Into the caller's boxes, in texture coordinates; a column that shows nothing is empty.
    void Finish() const
    {
        for (int k = 0; k < columns_; ++k)
        {
            const Span& span = spans_[static_cast<std::size_t>(k)];
            QXGfxShownBox& box = boxes_[k];
            box = QXGfxShownBox{};
            if (span.x1 < span.x0)
            {
                box.empty = true;
                continue;
            }
            box.u0 = static_cast<float>(span.x0) / static_cast<float>(width_);
            box.u1 = static_cast<float>(span.x1 + 1) / static_cast<float>(width_);
            box.v0 = static_cast<float>(span.y0) / static_cast<float>(height_);
            box.v1 = static_cast<float>(span.y1 + 1) / static_cast<float>(height_);
            HullEdges(rows_[static_cast<std::size_t>(k)], &box);
        }
    }

  private:
    struct Span
    {
        int x0, x1, y0, y1; // texels, inclusive; x1 < x0 while nothing has shown
    };
    struct RowSpan
    {
        int y, first, last; // a row's first and last texel that show
    };

    // The convex hull of the shown texels' corners (Andrew's monotone chain), then its longest edges as
    // half-planes in texture coordinates, each facing the hull's inside.
    void HullEdges(const std::vector<RowSpan>& rows, QXGfxShownBox* box) const
    {
        using P = std::pair<long long, long long>;
        std::vector<P> points;
        points.reserve(rows.size() * 4);
        for (const RowSpan& r : rows)
        {
            points.push_back({r.first, r.y});
            points.push_back({r.first, r.y + 1});
            points.push_back({r.last + 1, r.y});
            points.push_back({r.last + 1, r.y + 1});
        }
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        if (points.size() < 3)
            return;
        const auto cross = [](const P& o, const P& a, const P& b)
        { return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first); };
        std::vector<P> hull(points.size() * 2);
        std::size_t n = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            while (n >= 2 && cross(hull[n - 2], hull[n - 1], points[i]) <= 0)
                --n;
            hull[n++] = points[i];
        }
        for (std::size_t i = points.size() - 1, lower = n + 1; i-- > 0;)
        {
            while (n >= lower && cross(hull[n - 2], hull[n - 1], points[i]) <= 0)
                --n;
            hull[n++] = points[i];
        }
        hull.resize(n - 1);
        if (hull.size() < 3)
            return;
        double cx = 0.0, cy = 0.0;
        for (const P& p : hull)
        {
            cx += static_cast<double>(p.first) / width_;
            cy += static_cast<double>(p.second) / height_;
        }
        cx /= static_cast<double>(hull.size());
        cy /= static_cast<double>(hull.size());
        // Edges by length in texture coordinates, longest first.
        struct Edge
        {
            double a, b, c, length;
        };
        std::vector<Edge> edges;
        for (std::size_t i = 0; i < hull.size(); ++i)
        {
            const P& p = hull[i];
            const P& q = hull[(i + 1) % hull.size()];
            const double pu = static_cast<double>(p.first) / width_, pv = static_cast<double>(p.second) / height_;
            const double qu = static_cast<double>(q.first) / width_, qv = static_cast<double>(q.second) / height_;
            double a = pv - qv, b = qu - pu;
            double c = -(a * pu + b * pv);
            if (a * cx + b * cy + c < 0.0)
            {
                a = -a;
                b = -b;
                c = -c;
            }
            edges.push_back({a, b, c, std::hypot(qu - pu, qv - pv)});
        }
        std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.length > y.length; });
        box->edgeCount = std::min<int>(QXGfxShownBox::kMaxEdges, static_cast<int>(edges.size()));
        for (int i = 0; i < box->edgeCount; ++i)
        {
            box->edges[i][0] = static_cast<float>(edges[static_cast<std::size_t>(i)].a);
            box->edges[i][1] = static_cast<float>(edges[static_cast<std::size_t>(i)].b);
            box->edges[i][2] = static_cast<float>(edges[static_cast<std::size_t>(i)].c);
        }
    }

    int columns_;
    QXGfxShownBox* boxes_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Span> spans_;
    std::vector<std::vector<RowSpan>> rows_;
};

// A picture decoded straight into its texture band by band: the GL texture is allocated once the size
// is known and each band is copied in while it is still in the cache, so the whole picture is never held
// in memory beside the texture.
class TextureBands final : public QXPngBandSink
{
  public:
    explicit TextureBands(QXGfxTexture* texture, ShownBoxFinder* boxes = nullptr)
        : texture_(texture), boxes_(boxes)
    {
    }

    bool Begin(int width, int height) override
    {
        width_ = width;
        height_ = height;
        tooLarge_ = !FitsGL(width, height);
        overBudget_ = !tooLarge_ && !WithinBudget(TextureBytes(width, height));
        if (tooLarge_ || overBudget_ || !texture_->pTexName)
            return false;
        Upload(texture_, nullptr, width, height, GL_RGBA8);
        if (boxes_)
            boxes_->Begin(width, height);
        return true;
    }

    void Rows(int firstRow, int rowCount, const unsigned char* rgba) override
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width_, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        all_.Add(rgba, static_cast<std::size_t>(width_) * rowCount);
        if (boxes_)
            boxes_->Rows(firstRow, rowCount, rgba);
    }

    int width_ = 0;
    int height_ = 0;
    bool tooLarge_ = false;
    bool overBudget_ = false;
    PixelsAll all_;

  private:
    QXGfxTexture* texture_;
    ShownBoxFinder* boxes_;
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

namespace
{
// The loader behind both load functions; boxes is null when no shown boxes are wanted.
QXGfxTexture* LoadFile(const char* path, ShownBoxFinder* boxes)
{
    if (!path || std::strlen(path) > static_cast<std::size_t>(QX_GFX_TEXTURE_NAME_MAX))
        return nullptr;
    QXGfxTexture* texture = NewRecord();
    std::strcpy(texture->name, path);

    TextureBands bands(texture, boxes);
    std::string fault;
    const bool decoded = QXPngDecodeFileInBands(QXSysHostPath(path).c_str(), &bands, &fault);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (decoded)
    {
        if (boxes)
            boxes->Finish();
        texture->opaque = bands.all_.opaque;
        texture->black = bands.all_.black;
        return texture;
    }
    // A picture that fails part way keeps no half-filled texture: the record ends without an image.
    DeleteTexture(texture);
    if (bands.tooLarge_)
        std::printf("Texture \"%s\" not loaded: %d by %d pixels is too large for this GL\n", path,
                    bands.width_, bands.height_);
    else if (bands.overBudget_)
        std::printf("Texture \"%s\" not loaded: %s\n", path,
                    BudgetWords(bands.width_, bands.height_).c_str());
    else if (texture->pTexName)
        std::printf("Texture \"%s\" not loaded: %s\n", path, fault.c_str());
    return texture;
}
} // namespace

std::size_t QXGfxTextureBytesInUse()
{
    return sBytesInUse;
}

QXGfxTexture* QXGfxTextureLoad(const char* path)
{
    return LoadFile(path, nullptr);
}

QXGfxTexture* QXGfxTextureLoadFindingShownBoxes(const char* path, int columns, QXGfxShownBox* boxes)
{
    if (!boxes || columns < 1 || columns > 64)
        return LoadFile(path, nullptr);
    for (int k = 0; k < columns; ++k)
        boxes[k] = QXGfxShownBox{};
    ShownBoxFinder finder(columns, boxes);
    return LoadFile(path, &finder);
}

QXGfxTexture* QXGfxTextureLoadFromMemory(const unsigned char* pixels, int width, int height)
{
    QXGfxTexture* texture = NewRecord();
    if (!FitsGL(width, height))
    {
        std::printf("Texture from memory not made: %d by %d pixels cannot be a GL texture\n", width, height);
        return texture;
    }
    if (!WithinBudget(TextureBytes(width, height)))
    {
        std::printf("Texture from memory not made: %s\n", BudgetWords(width, height).c_str());
        return texture;
    }
    if (texture->pTexName)
    {
        Upload(texture, pixels, width, height, GL_RGBA);
        glBindTexture(GL_TEXTURE_2D, 0);
        PixelsAll all;
        if (pixels)
            all.Add(pixels, static_cast<std::size_t>(width) * height);
        texture->opaque = pixels && all.opaque;
        texture->black = pixels && all.black;
    }
    return texture;
}

bool QXGfxTextureReadBack(const QXGfxTexture* texture, std::vector<unsigned char>* rgba, int* width, int* height)
{
    if (!texture || !texture->pTexName || *texture->pTexName == 0 || !rgba || !width || !height)
        return false;
    glBindTexture(GL_TEXTURE_2D, *texture->pTexName);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        return false;
    }
    rgba->resize(static_cast<std::size_t>(w) * h * 4);
    // Rows of four-byte texels need no padding at the default pack alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    glBindTexture(GL_TEXTURE_2D, 0);
    *width = w;
    *height = h;
    return true;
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

float QXGfxTextureReduceOffset(float offset)
{
    return ReduceOffset(offset);
}

void QXGfxTextureUnload(QXGfxTexture* texture)
{
    if (!texture)
        return;
    DeleteTexture(texture);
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
