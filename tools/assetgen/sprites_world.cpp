// Things of the rooms: the room picture (floor and walls), doors, the wall block, stairs, batteries, traps,
// switches and the spat projectile. Drawn at two screen pixels per art pixel.
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

#include <cmath>

namespace
{
// Wall thickness of the room picture in art pixels. Each door is centred on its wall's inner face: the up
// door 36 screen pixels below the top edge, the down door 39 above the bottom, the side doors 48 in.
constexpr int kWallTop = 18, kWallBottom = 20, kWallSide = 24;
constexpr int kRoomW = 400, kRoomH = 300;

void Bevel(Image& img, int x, int y, int w, int h, Rgba face, Rgba light, Rgba dark)
{
    FillRect(img, x, y, w, h, face);
    FillRect(img, x, y, w, 1, light);
    FillRect(img, x, y, 1, h, light);
    FillRect(img, x, y + h - 1, w, 1, dark);
    FillRect(img, x + w - 1, y, 1, h, dark);
}

// A rectangle of stone courses: bricks of varied shade with mortar lines.
void Bricks(Image& img, int x0, int y0, int w, int h, int brickW, int brickH, Rng& rng, bool vertical)
{
    FillRect(img, x0, y0, w, h, pal::StoneDeep);
    const int along = vertical ? h : w, across = vertical ? w : h;
    for (int row = 0; row * brickH < across; ++row)
    {
        const int shift = (row % 2) * (brickW / 2);
        for (int a = -shift; a < along; a += brickW)
        {
            const float k = 0.85f + 0.3f * rng.Unit();
            const Rgba face = Shade(rng.Unit() < 0.2f ? pal::StonePale : pal::StoneLight, k);
            int bx = x0 + a + 1, by = y0 + row * brickH + 1, bw = brickW - 1, bh = brickH - 1;
            if (vertical)
            {
                bx = x0 + row * brickH + 1;
                by = y0 + a + 1;
                std::swap(bw, bh);
            }
            // Clip to the area.
            const int cx0 = std::max(bx, x0), cy0 = std::max(by, y0);
            const int cx1 = std::min(bx + bw, x0 + w), cy1 = std::min(by + bh, y0 + h);
            if (cx1 > cx0 && cy1 > cy0)
            {
                FillRect(img, cx0, cy0, cx1 - cx0, cy1 - cy0, face);
                FillRect(img, cx0, cy0, cx1 - cx0, 1, Shade(face, 1.15f));
                if (rng.Unit() < 0.25f)
                    img.Blend(cx0 + rng.Range(0, cx1 - cx0 - 1), cy0 + rng.Range(0, cy1 - cy0 - 1),
                              pal::StoneDark);
            }
        }
    }
}

Image Room()
{
    Rng rng(0x5eed0001);
    Image art(kRoomW, kRoomH, pal::StoneDeep);
    // Floor: rows of flagstones in a running bond, each stone its own shade, speckled.
    const int fx0 = kWallSide, fy0 = kWallTop, fx1 = kRoomW - kWallSide, fy1 = kRoomH - kWallBottom;
    for (int y = fy0, row = 0; y < fy1; y += 16, ++row)
    {
        int x = fx0 - (row % 2 ? 11 : 0);
        while (x < fx1)
        {
            const int w = rng.Range(18, 30);
            const float k = 0.82f + 0.28f * rng.Unit();
            const Rgba face = Shade(pal::Stone, k);
            const int x0 = std::max(x + 1, fx0), x1 = std::min(x + w, fx1);
            const int y0 = y + 1, y1 = std::min(y + 16, fy1);
            FillRect(art, x0, y0, x1 - x0, y1 - y0, face);
            FillRect(art, x0, y0, x1 - x0, 1, Shade(face, 1.12f));
            FillRect(art, x0, y1 - 1, x1 - x0, 1, Shade(face, 0.85f));
            for (int s = 0; s < (x1 - x0) * (y1 - y0) / 40; ++s)
                art.Blend(rng.Range(x0, x1 - 1), rng.Range(y0, y1 - 1),
                          rng.Unit() < 0.5f ? Shade(face, 0.8f) : Shade(face, 1.15f));
            x += w;
        }
    }
    // Cracks wandering over a few stones.
    for (int c = 0; c < 9; ++c)
    {
        int x = rng.Range(fx0 + 10, fx1 - 10), y = rng.Range(fy0 + 10, fy1 - 10);
        for (int s = 0; s < rng.Range(6, 16); ++s)
        {
            art.Set(x, y, pal::StoneDeep);
            x += rng.Range(-1, 1);
            y += rng.Range(0, 1) ? 1 : 0;
            if (rng.Unit() < 0.5f)
                x += rng.Unit() < 0.5f ? -1 : 1;
        }
    }
    // Old stains and scattered grit.
    for (int s = 0; s < 5; ++s)
    {
        const float cx = float(rng.Range(fx0 + 30, fx1 - 30)), cy = float(rng.Range(fy0 + 30, fy1 - 30));
        const Rgba stain = s % 2 ? WithAlpha(pal::BloodDeep, 70) : WithAlpha(pal::Void, 60);
        for (int b = 0; b < 4; ++b)
            FillEllipse(art, cx + rng.Range(-6, 6), cy + rng.Range(-4, 4), float(rng.Range(3, 8)),
                        float(rng.Range(2, 5)), stain);
    }
    for (int s = 0; s < 260; ++s)
        art.Blend(rng.Range(fx0, fx1 - 1), rng.Range(fy0, fy1 - 1), WithAlpha(pal::Dust, 90));

    // Walls: stone courses, the sides laid the other way.
    Bricks(art, 0, 0, kRoomW, kWallTop, 16, 6, rng, false);
    Bricks(art, 0, fy1, kRoomW, kWallBottom, 16, 6, rng, false);
    Bricks(art, 0, fy0, kWallSide, fy1 - fy0, 16, 6, rng, true);
    Bricks(art, fx1, fy0, kWallSide, fy1 - fy0, 16, 6, rng, true);
    // Inner lip of the walls, and the shadow they throw on the floor.
    FillRect(art, fx0 - 1, fy0 - 1, fx1 - fx0 + 2, 1, pal::Dust);
    FillRect(art, fx0 - 1, fy1, fx1 - fx0 + 2, 1, pal::StonePale);
    FillRect(art, fx0 - 1, fy0, 1, fy1 - fy0, pal::StonePale);
    FillRect(art, fx1, fy0, 1, fy1 - fy0, pal::StonePale);
    for (int d = 0; d < 5; ++d)
    {
        const Rgba sh = WithAlpha(pal::Void, 120 - d * 22);
        FillRect(art, fx0, fy0 + d, fx1 - fx0, 1, sh);
        FillRect(art, fx0 + d, fy0 + 5, 1, fy1 - fy0 - 5, sh);
        FillRect(art, fx1 - 1 - d, fy0 + 5, 1, fy1 - fy0 - 5, WithAlpha(pal::Void, 70 - d * 13));
    }
    // Outer edge: the dark between rooms.
    StrokeRect(art, 0, 0, kRoomW, kRoomH, pal::Ink);
    StrokeRect(art, 1, 1, kRoomW - 2, kRoomH - 2, WithAlpha(pal::Ink, 150));
    return Scaled(art, 2);
}

// How a door is drawn: as it stands, barred while its room is locked, or flashing as the room unlocks.
enum class DoorLook
{
    Plain,
    Barred,
    Flash
};

// The door in the top wall, 30 by 30 art pixels: the upper half lies on the wall, the lower on the floor.
Image DoorUp(DoorLook look)
{
    Image art(30, 30);
    // Dark passage behind the door.
    FillRect(art, 6, 0, 18, 16, pal::Void);
    // Door leaf: planks, iron bands, a ring pull that catches the light.
    for (int p = 0; p < 4; ++p)
        Bevel(art, 7 + p * 4, 1, 4, 14, p % 2 ? pal::Wood : Shade(pal::Wood, 0.9f), pal::WoodLight,
              pal::WoodDark);
    FillRect(art, 7, 4, 16, 1, pal::Iron);
    FillRect(art, 7, 11, 16, 1, pal::Iron);
    FillRect(art, 7, 5, 16, 1, Shade(pal::Iron, 0.6f));
    FillRect(art, 7, 12, 16, 1, Shade(pal::Iron, 0.6f));
    art.Blend(9, 4, pal::IronLight);
    art.Blend(20, 11, pal::IronLight);
    FillEllipse(art, 15, 9, 1.6f, 1.6f, pal::AmberDeep);
    art.Blend(14, 8, pal::AmberLight);
    // Stone posts and lintel shadow.
    Bevel(art, 2, 0, 5, 18, pal::StoneLight, pal::Dust, pal::StoneDark);
    Bevel(art, 23, 0, 5, 18, pal::StoneLight, pal::Dust, pal::StoneDark);
    FillRect(art, 3, 5, 3, 1, pal::Stone);
    FillRect(art, 24, 11, 3, 1, pal::Stone);
    // Threshold slab on the floor side, and a worn patch before it.
    Bevel(art, 4, 16, 22, 3, pal::StonePale, pal::Dust, pal::Stone);
    FillRect(art, 7, 19, 16, 2, WithAlpha(pal::Void, 110));
    FillEllipse(art, 15, 23, 8, 3.5f, WithAlpha(pal::Dust, 40));
    if (look == DoorLook::Barred)
    {
        // Two iron bars across the leaf into the posts, and a lock that glows red between them.
        for (int y : {4, 10})
        {
            Bevel(art, 3, y, 24, 3, pal::Iron, pal::IronLight, Shade(pal::Iron, 0.5f));
            FillRect(art, 3, y + 3, 24, 1, WithAlpha(pal::Void, 140));
        }
        FillRect(art, 12, 6, 6, 6, pal::BloodDark);
        StrokeRect(art, 12, 6, 6, 6, pal::Ink);
        FillRect(art, 14, 8, 2, 2, pal::Ember);
        art.Blend(13, 7, pal::BloodLight);
    }
    if (look == DoorLook::Flash)
    {
        // Light spilling through the opened door: the leaf washed warm, the frame edged in glow.
        FillRect(art, 6, 0, 18, 16, WithAlpha(pal::AmberLight, 120));
        FillRect(art, 9, 1, 12, 14, WithAlpha(pal::Glow, 110));
        Outline(art, pal::AmberLight);
        return art;
    }
    Outline(art, WithAlpha(pal::Ink, 220));
    return art;
}

Image Doors()
{
    // Frames side by side: up, left, right, down. The left door's wall side is its left half: the up door
    // turned a quarter anticlockwise; right a quarter clockwise; down half a turn. Rows: as it stands,
    // barred, flashing.
    Image sheet(240, 180);
    int y = 0;
    for (DoorLook look : {DoorLook::Plain, DoorLook::Barred, DoorLook::Flash})
    {
        const Image up = DoorUp(look);
        Paste(sheet, Scaled(up, 2), 0, y);
        Paste(sheet, Scaled(Rotated(up, 3), 2), 60, y);
        Paste(sheet, Scaled(Rotated(up, 1), 2), 120, y);
        Paste(sheet, Scaled(Rotated(up, 2), 2), 180, y);
        y += 60;
    }
    return sheet;
}

Image WallBlock()
{
    Rng rng(0x5eed0002);
    Image art(30, 30, pal::StoneDeep);
    Bricks(art, 1, 1, 28, 28, 10, 5, rng, false);
    // Raised top face with a lit upper-left edge and a shadowed lower-right.
    FillRect(art, 1, 1, 28, 1, pal::Dust);
    FillRect(art, 1, 1, 1, 28, pal::StonePale);
    FillRect(art, 1, 27, 28, 2, pal::StoneDark);
    FillRect(art, 27, 1, 2, 28, pal::StoneDark);
    StrokeRect(art, 0, 0, 30, 30, pal::Ink);
    return Scaled(art, 2);
}

} // namespace

Image StairsArt()
{
    Rng rng(0x5eed0057);
    Image art(35, 35);
    // A stone rim round the shaft, laid in blocks like the walls: lit from the upper left.
    Bevel(art, 0, 0, 35, 35, pal::StoneLight, pal::Dust, pal::StoneDark);
    for (int i = 0; i < 35; i += 7)
    {
        for (int k = 1; k < 3; ++k)
        {
            art.Set(i, k, pal::StoneDeep);
            art.Set(i, 34 - k, pal::StoneDeep);
            art.Set(k, i, pal::StoneDeep);
            art.Set(34 - k, i, pal::StoneDeep);
        }
    }
    for (int n = 0; n < 24; ++n)
    {
        const int x = rng.Range(1, 33), y = rng.Range(1, 33);
        if (x < 3 || x > 31 || y < 3 || y > 31)
            art.Set(x, y, rng.Unit() < 0.5f ? pal::StonePale : pal::Stone);
    }
    // The shaft: steps going down and away, each lower one narrower and deeper in the dark. Every tread
    // is a row of worn slabs with a lit nose and the shadow of the step above falling across it.
    FillRect(art, 3, 3, 29, 29, pal::Void);
    const int steps = 6;
    for (int i = 0; i < steps; ++i)
    {
        const float dark = float(i) / float(steps - 1);
        const int inset = 3 + i;
        const int w = 35 - 2 * inset;
        const int y = 27 - i * 4; // top row of the tread
        const Rgba face = Mix(pal::StoneLight, pal::Void, dark * 0.85f);
        const Rgba nose = Mix(pal::Dust, pal::Void, dark * 0.8f);
        const Rgba riser = Mix(pal::StoneDeep, pal::Void, dark * 0.9f);
        FillRect(art, inset, y, w, 4, face);
        for (int x = inset; x < inset + w; ++x)
        {
            // Slab joints and wear, seeded so each tread differs.
            const float k = 0.85f + 0.3f * rng.Unit();
            art.Set(x, y + 1, Shade(face, k));
            art.Set(x, y + 2, Shade(face, 0.8f + 0.2f * rng.Unit()));
        }
        for (int x = inset + 2 + rng.Range(0, 3); x < inset + w - 1; x += 6 + rng.Range(0, 2))
            FillRect(art, x, y + 1, 1, 2, Mix(riser, face, 0.3f));
        FillRect(art, inset, y, w, 1, nose);
        FillRect(art, inset, y + 3, w, 1, riser);
        // The step above throws its shadow onto the back of this tread.
        art.Blend(inset, y + 1, WithAlpha(pal::Void, 90));
        art.Blend(inset + w - 1, y + 1, WithAlpha(pal::Void, 140));
    }
    // Side walls of the shaft, in courses, sinking into the dark with the steps.
    for (int y = 3; y < 31; ++y)
    {
        const int inset = 3 + std::max(0, std::min(5, (30 - y) / 4));
        const float dark = std::min(1.0f, float(31 - y) / 26.0f);
        const Rgba wall = Mix(pal::StoneDark, pal::Void, dark * 0.8f);
        for (int x = 3; x < inset; ++x)
        {
            const bool joint = (y % 3 == 0) || ((x + y / 3) % 4 == 0);
            art.Set(x, y, joint ? Mix(pal::StoneDeep, pal::Void, dark) : wall);
            art.Set(34 - x, y, joint ? Mix(pal::StoneDeep, pal::Void, dark) : Shade(wall, 0.75f));
        }
    }
    // The near lip: the top step, fully lit, with a worn edge.
    FillRect(art, 3, 29, 29, 3, pal::StonePale);
    FillRect(art, 3, 29, 29, 1, pal::Dust);
    FillRect(art, 3, 31, 29, 1, pal::Stone);
    for (int n = 0; n < 6; ++n)
        art.Set(rng.Range(4, 30), 30, pal::StoneLight);
    // A faint warm glow rising from the bottom of the shaft, the way on.
    FillRect(art, 10, 3, 15, 3, WithAlpha(pal::AmberDeep, 40));
    FillRect(art, 13, 4, 9, 1, WithAlpha(pal::Amber, 40));
    StrokeRect(art, 0, 0, 35, 35, pal::Ink);
    return art;
}

namespace
{
// A two-frame sheet from two 30 by 30 art frames.
Image Pair(const Image& a, const Image& b)
{
    Image sheet(120, 60);
    Paste(sheet, Scaled(a, 2), 0, 0);
    Paste(sheet, Scaled(b, 2), 60, 0);
    return sheet;
}
} // namespace

Image BatteryFrame(bool glint)
{
    Image art(30, 30);
    FillEllipse(art, 15, 16, 11, 11, WithAlpha(pal::AmberLight, 28));
    FillEllipse(art, 15, 16, 8, 8, WithAlpha(pal::AmberLight, 30));
    FillEllipse(art, 15, 25, 7, 2, WithAlpha(pal::Void, 120)); // shadow
    Bevel(art, 13, 5, 4, 3, pal::IronLight, pal::Frost, pal::Iron);
    Bevel(art, 10, 7, 10, 17, pal::ColdDark, pal::Cold, pal::ColdDeep);
    FillRect(art, 10, 11, 10, 8, pal::Amber);
    FillRect(art, 10, 11, 10, 1, pal::AmberLight);
    FillRect(art, 10, 18, 10, 1, pal::AmberDeep);
    // Lightning mark.
    const int bolt[][2] = {{16, 12}, {15, 13}, {14, 14}, {15, 14}, {16, 14}, {15, 15}, {14, 16}, {13, 17}};
    for (auto& p : bolt)
        art.Set(p[0], p[1], pal::Ink);
    FillRect(art, 11, 8, 1, 14, WithAlpha(pal::Frost, 120));
    Outline(art, pal::Ink);
    if (glint)
    {
        art.Set(20, 6, pal::Glow);
        art.Set(19, 6, pal::AmberLight);
        art.Set(21, 6, pal::AmberLight);
        art.Set(20, 5, pal::AmberLight);
        art.Set(20, 7, pal::AmberLight);
    }
    return art;
}

Image SpikeFrame(bool sprung)
{
    Image art(30, 30);
    Bevel(art, 3, 3, 24, 24, pal::Iron, pal::IronLight, Shade(pal::Iron, 0.55f));
    StrokeRect(art, 2, 2, 26, 26, pal::Ink);
    FillRect(art, 4, 4, 22, 22, Shade(pal::Iron, 0.8f));
    // Rivets in the corners.
    for (int c : {5, 24})
        for (int r : {5, 24})
            art.Set(c, r, pal::IronLight);
    for (int gy = 0; gy < 3; ++gy)
        for (int gx = 0; gx < 3; ++gx)
        {
            const int cx = 9 + gx * 6, cy = 9 + gy * 6;
            FillRect(art, cx - 1, cy - 1, 3, 3, pal::Void);
            if (!sprung)
            {
                art.Set(cx, cy, pal::IronLight); // a tip waiting in the hole
                continue;
            }
            // Spike pointing up at the viewer: a lit face, a dark face and a bloody point.
            FillRect(art, cx - 2, cy - 1, 2, 3, pal::IronLight);
            FillRect(art, cx, cy - 1, 2, 3, pal::Iron);
            art.Set(cx - 1, cy - 2, pal::Frost);
            art.Set(cx, cy - 2, pal::IronLight);
            art.Set(cx - 1, cy - 3, pal::BloodLight);
            art.Set(cx, cy + 2, WithAlpha(pal::Void, 160));
            art.Set(cx + 1, cy + 2, WithAlpha(pal::Void, 160));
        }
    if (sprung)
    {
        FillEllipse(art, 19, 21, 3, 2, WithAlpha(pal::Blood, 180));
        FillEllipse(art, 10, 14, 2, 1.5f, WithAlpha(pal::BloodDark, 180));
    }
    return art;
}

Image TurretFrame(bool charged)
{
    Image art(30, 30);
    FillEllipse(art, 15, 17, 12, 11, pal::StoneDark);
    FillEllipse(art, 15, 15, 12, 11, pal::Stone);
    FillEllipse(art, 14, 13, 10, 9, pal::StoneLight);
    FillEllipse(art, 15, 15, 7, 7, pal::Iron);
    FillEllipse(art, 15, 15, 5, 5, pal::Void);
    const Rgba core = charged ? pal::AcidLight : pal::AcidDark;
    FillEllipse(art, 15, 15, 3, 3, charged ? pal::Acid : Shade(pal::AcidDark, 0.7f));
    FillEllipse(art, 15, 15, 1.5f, 1.5f, core);
    // Grate bars across the mouth.
    for (int x : {12, 15, 18})
        FillRect(art, x, 10, 1, 11, pal::IronLight);
    // Four bolts round the rim.
    art.Set(15, 5, pal::IronLight);
    art.Set(15, 25, pal::IronLight);
    art.Set(5, 15, pal::IronLight);
    art.Set(25, 15, pal::IronLight);
    if (charged)
        FillEllipse(art, 15, 15, 9, 9, WithAlpha(pal::Acid, 40));
    Outline(art, pal::Ink);
    return art;
}

Image SwitchFrame(bool on)
{
    Image art(30, 30);
    if (on)
    {
        FillEllipse(art, 15, 12, 13, 12, WithAlpha(pal::AmberLight, 30));
        FillEllipse(art, 15, 12, 9, 9, WithAlpha(pal::Glow, 45));
    }
    // Stone plinth.
    FillEllipse(art, 15, 23, 9, 4, pal::StoneDark);
    FillEllipse(art, 15, 22, 9, 4, pal::StoneLight);
    FillEllipse(art, 14, 21, 6, 2, pal::StonePale);
    // Iron cage and the crystal lamp inside it.
    FillRect(art, 11, 9, 8, 12, on ? pal::AmberLight : pal::ColdDeep);
    FillRect(art, 12, 7, 6, 2, on ? pal::Glow : pal::ColdDark);
    FillRect(art, 12, 10, 2, 8, on ? pal::Glow : pal::Cold);
    FillRect(art, 16, 10, 2, 9, on ? pal::Amber : pal::ColdDark);
    for (int x : {10, 15, 19})
        FillRect(art, x, 8, 1, 13, pal::Iron);
    FillRect(art, 10, 6, 10, 1, pal::IronLight);
    FillRect(art, 10, 20, 10, 1, pal::Iron);
    FillRect(art, 13, 4, 4, 2, pal::Iron);
    if (on)
    {
        // Rays.
        for (int r = 0; r < 8; ++r)
        {
            const float a = r * 3.14159265f / 4.0f;
            for (int d = 9; d < 13; ++d)
                art.Blend(int(15 + std::cos(a) * d), int(13 + std::sin(a) * d * 0.9f),
                          WithAlpha(pal::Glow, 150 - (d - 9) * 30));
        }
    }
    Outline(art, pal::Ink);
    return art;
}

namespace
{
Image Projectile()
{
    // A glob of acid: a soft glow round it, an inked outline, dark on the lower right and lit on the upper
    // left, a bubble or two inside and droplets flung off.
    Image body(20, 20);
    FillEllipse(body, 10, 10, 4.6f, 4.4f, pal::AcidDark);
    FillEllipse(body, 9.6f, 9.6f, 3.8f, 3.6f, pal::Acid);
    FillEllipse(body, 8.8f, 8.8f, 2.0f, 1.8f, pal::AcidLight);
    body.Set(8, 8, pal::Glow);
    body.Set(11, 12, pal::AcidDark);
    body.Set(12, 10, Mix(pal::Acid, pal::AcidDark, 0.5f));
    body.Set(10, 13, Shade(pal::AcidDark, 0.7f));
    Outline(body, pal::Ink);
    Image art(20, 20);
    FillEllipse(art, 10, 10, 9, 9, WithAlpha(pal::Acid, 30));
    FillEllipse(art, 10, 10, 7, 7, WithAlpha(pal::Acid, 50));
    FillEllipse(art, 11, 11, 5.5f, 5.5f, WithAlpha(pal::BruiseDeep, 90));
    Blit(art, body, 0, 0);
    art.Set(3, 12, pal::Acid);
    art.Set(16, 5, pal::AcidLight);
    art.Set(15, 16, WithAlpha(pal::AcidDark, 220));
    return Scaled(art, 2);
}
} // namespace

void MakeWorldSprites(SpriteList& out)
{
    out.push_back({"saferoom.png", Room()});
    out.push_back({"door.png", Doors()});
    out.push_back({"wall.png", WallBlock()});
    out.push_back({"stairs.png", Scaled(StairsArt(), 2)});
    out.push_back({"battery_.png", Pair(BatteryFrame(false), BatteryFrame(true))});
    out.push_back({"SpikeTrapSprite.png", Pair(SpikeFrame(false), SpikeFrame(true))});
    out.push_back({"projectileTrap.png", Pair(TurretFrame(false), TurretFrame(true))});
    out.push_back({"lightSwitchSprite.png", Pair(SwitchFrame(false), SwitchFrame(true))});
    out.push_back({"proj_.png", Projectile()});
}
