// Heads-up pictures and minimap marks, drawn at the size they are shown (one pixel per screen pixel at
// 800 by 600) except the hearts, which are two-pixel art like the rest of the world.
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

namespace
{
// The battery charge: the left half is the full fill, the right half the empty glass. The sprite shows
// one half's width and its offset slides from 0 (full) to 0.5 (empty), so each half is the same in every
// column except at the fill's end: a bright meniscus on the last columns of the charge and the shadow it
// throws into the glass, which move with the charge. Of the 22 rows the frame's window shows 2 to 19.
constexpr int kFillW = 190, kFillH = 22, kFillHalf = kFillW / 2, kFillEnd = 3;

Image BatteryFill()
{
    Image img(kFillW, kFillH);
    // The charge, lit from above like a glass tube: a rim, a shine, the glowing core, a deep bottom.
    const Rgba full[kFillH] = {
        pal::AmberDeep,  pal::AmberDeep,  pal::AmberDeep, pal::Glow,       pal::Glow,      pal::AmberLight,
        pal::AmberLight, pal::AmberLight, pal::Amber,     pal::AmberLight, pal::Amber,     pal::Amber,
        pal::Amber,      pal::Amber,      pal::Amber,     pal::Amber,      pal::AmberDeep, pal::Amber,
        pal::AmberDeep,  pal::AmberDeep,  pal::BloodDeep, pal::BloodDeep};
    for (int y = 0; y < kFillH; ++y)
    {
        FillRect(img, 0, y, kFillHalf - kFillEnd, 1, full[y]);
        // The meniscus: the end of the charge brightens towards its edge.
        for (int e = 0; e < kFillEnd; ++e)
            img.Set(kFillHalf - kFillEnd + e, y, Mix(full[y], pal::Glow, 0.25f + 0.2f * e));
    }
    // The empty glass: dark, a cold reflection along its top, a little amber dregs at the bottom.
    for (int y = 0; y < kFillH; ++y)
    {
        Rgba glass = WithAlpha(pal::Ink, 215);
        if (y == 3)
            glass = WithAlpha(pal::Slate, 220);
        else if (y == 4)
            glass = WithAlpha(Mix(pal::Slate, pal::Ink, 0.5f), 215);
        else if (y >= 17 && y <= 19)
            glass = WithAlpha(Mix(pal::Ink, pal::AmberDeep, 0.2f + 0.1f * (y - 17)), 220);
        FillRect(img, kFillHalf, y, kFillHalf, 1, glass);
        // Just past the end of the charge the glass still catches some of its glow.
        for (int e = 0; e < kFillEnd; ++e)
            img.Set(kFillHalf + e, y, WithAlpha(Mix(glass, pal::AmberDeep, 0.45f - 0.15f * e), 225));
    }
    return img;
}

// The battery casing drawn over the fill: metal rim, a terminal cap on the right, a clear window with
// cell marks, so the fill shows through it.
Image BatteryFrame()
{
    Image img(100, 32);
    // Body 0..93, cap 93..99.
    FillRect(img, 0, 0, 94, 32, pal::Ink);
    FillRect(img, 1, 1, 92, 30, pal::Iron);
    FillRect(img, 1, 1, 92, 2, pal::IronLight);
    FillRect(img, 1, 29, 92, 2, Shade(pal::Iron, 0.6f));
    FillRect(img, 93, 9, 7, 14, pal::Ink);
    FillRect(img, 94, 10, 5, 12, pal::IronLight);
    FillRect(img, 94, 19, 5, 3, pal::Iron);
    // Window over the fill.
    ClearRect(img, 4, 7, 86, 18);
    FillRect(img, 3, 6, 88, 1, pal::Ink);
    FillRect(img, 3, 25, 88, 1, pal::Ink);
    FillRect(img, 3, 6, 1, 20, pal::Ink);
    FillRect(img, 90, 6, 1, 20, pal::Ink);
    // Cell marks: five cells.
    for (int i = 1; i < 5; ++i)
        FillRect(img, 4 + i * 86 / 5, 7, 1, 18, WithAlpha(pal::Ink, 150));
    FillRect(img, 4, 7, 86, 1, WithAlpha(pal::Frost, 60)); // glass shine
    return img;
}

Image Heart(bool full)
{
    // 10 by 9 art pixels inside a one-pixel margin for the outline.
    static const char* kShape[9] = {
        ".##...##..", "#..#.#..#.", "#...#...#.", "#.......#.", ".#.....#..",
        "..#...#...", "...#.#....", "....#.....", "..........",
    };
    Image art(12, 11);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 10; ++x)
            if (kShape[y][x] == '#')
                art.Set(x + 1, y + 1, full ? pal::BloodDeep : pal::Slate);
    // Fill the inside row by row between the outline pixels.
    for (int y = 1; y < 8; ++y)
    {
        int first = -1, last = -1;
        for (int x = 0; x < 10; ++x)
            if (kShape[y][x] == '#')
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        for (int x = first + 1; x < last; ++x)
            art.Set(x + 1, y + 1, full ? (y < 4 ? pal::BloodLight : pal::Blood) : WithAlpha(pal::Ink, 200));
    }
    if (full)
    {
        art.Set(3, 3, pal::Bone);
        art.Set(2, 4, pal::Ember);
        art.Set(7, 7, pal::BloodDark);
        art.Set(6, 7, pal::BloodDark);
    }
    return art;
}

// Four states at v 0, 0.25, 0.5 and 0.75 of a 400-pixel picture; the sprite shows 0.3 of it (120 rows),
// so the first 20 rows of every quarter stay clear for the window of the quarter above.
Image Health()
{
    Image img(90, 400);
    for (int state = 0; state < 4; ++state)
        for (int h = 0; h < 4; ++h)
        {
            const bool full = h < 4 - state;
            Image heart = Scaled(Heart(full), 2);
            Outline(heart, WithAlpha(pal::Void, 200));
            Blit(img, heart, h * 22, state * 100 + 22);
        }
    return img;
}

Image Mark(Rgba border, Rgba inner, Rgba dot)
{
    Image img(20, 15, inner);
    StrokeRect(img, 0, 0, 20, 15, border);
    if (dot.a)
    {
        FillRect(img, 8, 6, 4, 3, dot);
        FillRect(img, 7, 7, 6, 1, dot);
    }
    return img;
}
} // namespace

void MakeHudSprites(SpriteList& out)
{
    out.push_back({"batteryFill.png", BatteryFill()});
    out.push_back({"batterybarsprite.png", BatteryFrame()});
    out.push_back({"hp.png", Health()});
    out.push_back({"current.png", Mark(pal::AmberDeep, pal::Amber, pal::Glow)});
    out.push_back({"seen.png", Mark(pal::Slate, pal::ColdDark, pal::Clear)});
    out.push_back({"unexplored.png", Mark(pal::Dusk, WithAlpha(pal::Ink, 210), pal::Clear)});
}
