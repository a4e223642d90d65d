// Mean brightness of a rectangle of a PNG, for the whole-program checks that judge their screenshots:
//   gloamfell_png_mean FILE WxH+X+Y
// prints the mean luma (Rec. 709 weights on the stored values) of the rectangle clipped to the picture, from
// 0 (black) to 1 (white). Exit status 2 for bad arguments, an unreadable picture or an empty rectangle.
#include "engine/graphics/png_decode.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    int w = 0, h = 0, x = 0, y = 0;
    char end = 0;
    if (argc != 3 || std::sscanf(argv[2], "%dx%d+%d+%d%c", &w, &h, &x, &y, &end) != 4)
    {
        std::fprintf(stderr, "usage: gloamfell_png_mean FILE WxH+X+Y\n");
        return 2;
    }
    QXPngImage image;
    std::string fault;
    if (!QXPngDecodeFile(argv[1], &image, &fault))
    {
        std::fprintf(stderr, "gloamfell_png_mean: %s: %s\n", argv[1], fault.c_str());
        return 2;
    }
    const long x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    const long x1 = static_cast<long>(x) + w > image.width ? image.width : static_cast<long>(x) + w;
    const long y1 = static_cast<long>(y) + h > image.height ? image.height : static_cast<long>(y) + h;
    if (w <= 0 || h <= 0 || x1 <= x0 || y1 <= y0)
    {
        std::fprintf(stderr, "gloamfell_png_mean: %s lies outside the %dx%d picture\n", argv[2], image.width,
                     image.height);
        return 2;
    }
    double sum = 0.0;
    for (long row = y0; row < y1; ++row)
    {
        const unsigned char* p = &image.rgba[(row * image.width + x0) * 4];
        for (long col = x0; col < x1; ++col, p += 4)
            sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    }
    std::printf("%.6f\n", sum / (255.0 * static_cast<double>((x1 - x0) * (y1 - y0))));
    return 0;
}
