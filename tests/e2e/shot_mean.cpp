// gloamfell_shot_mean: how bright parts of a screenshot are, for the whole-program checks.
//   gloamfell_shot_mean FILE [WxH+X+Y ...]
// Prints one line per region (the whole picture when none is given): the mean grey of its pixels, 0 to 1,
// four decimals (Rec. 709 weights of the stored red, green and blue, alpha ignored). A region is clipped
// to the picture; X, Y are pixels from the top-left corner. Exit status 1 when the file cannot be decoded
// or a region is malformed or lies outside the picture.
#include "engine/graphics/png_decode.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
struct Region
{
    int x = 0, y = 0, w = 0, h = 0;
};

bool ParseRegion(const char* text, Region* r)
{
    char end = 0;
    return std::sscanf(text, "%dx%d+%d+%d%c", &r->w, &r->h, &r->x, &r->y, &end) == 4 && r->w > 0 && r->h > 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: gloamfell_shot_mean FILE [WxH+X+Y ...]\n");
        return 1;
    }
    QXPngImage img;
    std::string fault;
    if (!QXPngDecodeFile(argv[1], &img, &fault) || !img.rgba)
    {
        std::fprintf(stderr, "gloamfell_shot_mean: %s: %s\n", argv[1], fault.c_str());
        return 1;
    }
    const int regions = argc > 2 ? argc - 2 : 1;
    for (int k = 0; k < regions; ++k)
    {
        Region r{0, 0, img.width, img.height};
        if (argc > 2 && !ParseRegion(argv[k + 2], &r))
        {
            std::fprintf(stderr, "gloamfell_shot_mean: bad region \"%s\" (WxH+X+Y)\n", argv[k + 2]);
            return 1;
        }
        const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
        const int x1 = std::min(img.width, r.x + r.w), y1 = std::min(img.height, r.y + r.h);
        if (x1 <= x0 || y1 <= y0)
        {
            std::fprintf(stderr, "gloamfell_shot_mean: region \"%s\" lies outside the %dx%d picture\n",
                         argv[k + 2], img.width, img.height);
            return 1;
        }
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const unsigned char* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
                sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            }
        std::printf("%.4f\n", sum / (255.0 * (x1 - x0) * (y1 - y0)));
    }
    return 0;
}
