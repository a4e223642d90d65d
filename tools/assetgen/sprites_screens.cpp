// Screens and buttons: the win and lose screens, the pause layout, the front-end menu with its options
// panel, how-to-play and credits screens, the splash logo, and every button picture. Labels of buttons
// drawn with "blank.png" are painted into the picture behind them, centred on the button's position.
#include "tools/assetgen/font.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

#include <algorithm>
#include <cmath>

namespace
{
// Picture pixel of a world point on a full-screen picture drawn at the camera (y up, origin centred).
int ScreenX(float wx)
{
    return int(std::lround(400.0f + wx));
}
int ScreenY(float wy)
{
    return int(std::lround(300.0f - wy));
}

TextStyle Body(int px = 14, Rgba colour = pal::Bone)
{
    TextStyle s;
    s.face = Face::Sans;
    s.px = px;
    s.colour = colour;
    return s;
}

TextStyle Label(int px = 18, Rgba colour = pal::Bone)
{
    TextStyle s;
    s.face = Face::SansBold;
    s.px = px;
    s.colour = colour;
    s.shadow = WithAlpha(pal::Void, 200);
    return s;
}

// Pixel-art heading: one-bit serif glyphs enlarged by `scale`, a vertical two-colour gradient, a dark
// outline and drop shadow, and optionally a soft halo.
void Heading(Image& img, int cx, int baseline, const std::string& text, int px, int scale, Rgba top,
             Rgba bottom, Rgba halo = pal::Clear)
{
    TextStyle st;
    st.face = Face::SerifBold;
    st.px = px;
    st.pixel = true;
    st.scale = scale;
    st.colour = Rgba{255, 255, 255, 255};
    Image layer(img.Width(), img.Height());
    DrawText(layer, cx, baseline, text, st, Align::Centre);
    int y0 = layer.Height(), y1 = 0;
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x)
            if (layer.At(x, y).a)
            {
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (y1 < y0)
        return;
    if (halo.a)
    {
        // A blurred copy of the glyphs, drawn faintly underneath.
        const int r = 3 * scale;
        Image glow(layer.Width(), layer.Height());
        for (int y = y0 - r; y <= y1 + r; ++y)
            for (int x = 0; x < layer.Width(); ++x)
            {
                int sum = 0, n = 0;
                for (int j = -r; j <= r; j += scale)
                    for (int i = -r; i <= r; i += scale)
                    {
                        sum += layer.At(x + i, y + j).a;
                        ++n;
                    }
                if (sum)
                    glow.Set(x, y, WithAlpha(halo, sum * halo.a / (255 * n)));
            }
        Blit(img, glow, 0, 0);
    }
    Image coloured(layer.Width(), layer.Height());
    for (int y = y0; y <= y1; ++y)
    {
        // Banded rather than smooth, to keep the pixel-art look.
        const float t = std::floor(float(y - y0) / float(std::max(1, y1 - y0)) * 4.0f) / 3.0f;
        const Rgba c = Mix(top, bottom, t);
        for (int x = 0; x < layer.Width(); ++x)
            if (layer.At(x, y).a)
                coloured.Set(x, y, c);
    }
    Image shadow(layer.Width(), layer.Height());
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < layer.Width(); ++x)
            if (layer.At(x, y).a)
                shadow.Set(x + scale, y + scale, WithAlpha(pal::Void, 220));
    Blit(img, shadow, 0, 0);
    Image ring = coloured;
    for (int k = 0; k < scale; ++k)
        Outline(ring, pal::Ink);
    Blit(img, ring, 0, 0);
}

// A dark plate with a two-tone rim and corner rivets.
void Panel(Image& img, int x, int y, int w, int h, Rgba rim = pal::StoneLight, int alpha = 240)
{
    FillRect(img, x, y, w, h, WithAlpha(pal::Night, alpha));
    VGradient(img, x + 3, y + 3, w - 6, h - 6, WithAlpha(pal::Dusk, alpha), WithAlpha(pal::Ink, alpha));
    StrokeRect(img, x, y, w, h, pal::Ink);
    StrokeRect(img, x + 1, y + 1, w - 2, h - 2, rim);
    StrokeRect(img, x + 2, y + 2, w - 4, h - 4, Shade(rim, 0.5f));
    for (int cx : {x + 5, x + w - 7})
        for (int cy : {y + 5, y + h - 7})
        {
            FillRect(img, cx, cy, 2, 2, pal::IronLight);
            img.Set(cx + 1, cy + 1, pal::Iron);
        }
}

// A keyboard key with its label, top-left at (x, y); returns its width.
int KeyCap(Image& img, int x, int y, const std::string& label, int minW = 22)
{
    TextStyle st = Body(13, pal::Ink);
    st.face = Face::SansBold;
    const int w = std::max(minW, TextWidth(label, st) + 10);
    FillRect(img, x, y + 2, w, 20, pal::Ink);
    FillRect(img, x + 1, y, w - 2, 20, pal::BoneDim);
    FillRect(img, x + 2, y + 1, w - 4, 15, pal::Bone);
    FillRect(img, x + 1, y + 18, w - 2, 2, Shade(pal::BoneDim, 0.7f));
    DrawText(img, x + w / 2, y + 13, label, st, Align::Centre);
    return w;
}

// A small mouse, top-left at (x, y), 16 by 22, with the left button lit when `left`.
void MouseIcon(Image& img, int x, int y, bool left)
{
    FillEllipse(img, x + 8, y + 12, 8, 10.5f, pal::BoneDim);
    FillEllipse(img, x + 8, y + 12, 7, 9.5f, pal::Bone);
    FillRect(img, x + 1, y + 9, 14, 1, pal::BoneDim);
    FillRect(img, x + 8, y + 2, 1, 8, pal::BoneDim);
    if (left)
        FillEllipse(img, x + 4.5f, y + 6, 3, 3.5f, pal::Amber);
}

// Faint stone courses over a dark background, for full-screen pictures.
void DarkWall(Image& img, Rng& rng, float strength)
{
    for (int y = 0; y < img.Height(); y += 16)
    {
        const int shift = (y / 16) % 2 ? 16 : 0;
        for (int x = -shift; x < img.Width(); x += 32)
        {
            const Rgba c = Shade(pal::Dusk, (0.7f + 0.5f * rng.Unit()) * strength);
            FillRect(img, x + 1, y + 1, 31, 15, c);
            FillRect(img, x + 1, y + 1, 31, 1, Shade(c, 1.2f));
        }
    }
}

// Darkens towards the edges: strength 0..1 at the corners.
void Vignette(Image& img, float strength)
{
    const float cx = img.Width() * 0.5f, cy = img.Height() * 0.5f;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
        {
            const float dx = (x - cx) / cx, dy = (y - cy) / cy;
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 1.41421356f);
            const int a = int(strength * 255.0f * d * d);
            // Quantised, so the picture keeps a small palette.
            img.Blend(x, y, WithAlpha(pal::Void, a / 6 * 6));
        }
}

// ---- Buttons --------------------------------------------------------------------------------------

// The frame every label button is drawn with; stretched to 100x50, 200x70 and 100x75, so it is small
// art (2 to 4 screen pixels per art pixel) whose light colours take the hover tint.
Image Blank()
{
    Image art(50, 25);
    FillRect(art, 2, 2, 46, 21, WithAlpha(pal::Frost, 26));
    StrokeRect(art, 1, 1, 48, 23, pal::BoneDim);
    StrokeRect(art, 0, 0, 50, 25, WithAlpha(pal::Ink, 200));
    FillRect(art, 2, 2, 46, 1, WithAlpha(pal::Bone, 90));
    // Bright corner pieces.
    for (int cx : {1, 46})
        for (int cy : {1, 21})
        {
            FillRect(art, cx, cy, 3, 1, pal::Bone);
            FillRect(art, cx, cy, 1, 3, pal::Bone);
            FillRect(art, cx + 2, cy, 1, 3, pal::Bone);
            FillRect(art, cx, cy + 2, 3, 1, pal::Bone);
        }
    ClearRect(art, 0, 0, 1, 1);
    ClearRect(art, 49, 0, 1, 1);
    ClearRect(art, 0, 24, 1, 1);
    ClearRect(art, 49, 24, 1, 1);
    return art;
}

// Plate button with its own text (Yes, No, Confirm, Resume).
Image Plate(int w, int h, const std::string& text, Rgba face, Rgba rim, Rgba textColour)
{
    Image img(w, h);
    FillRect(img, 0, 0, w, h, pal::Ink);
    VGradient(img, 1, 1, w - 2, h - 2, Shade(face, 1.25f), Shade(face, 0.7f));
    StrokeRect(img, 1, 1, w - 2, h - 2, rim);
    FillRect(img, 2, 2, w - 4, 1, WithAlpha(pal::Bone, 70));
    TextStyle st = Label(15, textColour);
    DrawText(img, w / 2, h / 2 + 6, text, st, Align::Centre);
    return img;
}

Image FullScreenButton()
{
    // Two 25 by 25 art frames: windowed (a small window) and full screen (corners pushed out, lit).
    Image sheet(100, 50);
    for (int on = 0; on < 2; ++on)
    {
        Image art(25, 25);
        FillRect(art, 1, 1, 23, 23, pal::Ink);
        StrokeRect(art, 1, 1, 23, 23, on ? pal::Amber : pal::BoneDim);
        StrokeRect(art, 2, 2, 21, 21, Shade(on ? pal::Amber : pal::BoneDim, 0.5f));
        if (on)
        {
            FillRect(art, 5, 5, 15, 15, pal::AmberDeep);
            StrokeRect(art, 5, 5, 15, 15, pal::AmberLight);
            for (int c : {0, 1})
                for (int r : {0, 1})
                {
                    const int x = c ? 17 : 5, y = r ? 17 : 5;
                    FillRect(art, x, y, 3, 3, pal::Glow);
                }
        }
        else
        {
            FillRect(art, 8, 9, 9, 7, pal::Slate);
            StrokeRect(art, 8, 8, 9, 8, pal::BoneDim);
            FillRect(art, 8, 8, 9, 2, pal::BoneDim);
        }
        Paste(sheet, Scaled(art, 2), on * 50, 0);
    }
    return sheet;
}

Image VolumeKnob()
{
    Image art(35, 35);
    FillEllipse(art, 17.5f, 19, 6, 2, WithAlpha(pal::Void, 120));
    FillRect(art, 13, 8, 9, 19, pal::Ink);
    FillRect(art, 14, 9, 7, 17, pal::Amber);
    FillRect(art, 14, 9, 7, 2, pal::AmberLight);
    FillRect(art, 14, 24, 7, 2, pal::AmberDeep);
    FillRect(art, 19, 11, 2, 13, pal::AmberDeep);
    for (int y : {14, 17, 20})
        FillRect(art, 15, y, 4, 1, pal::AmberDeep);
    return Scaled(art, 2);
}

Image CloseButton()
{
    Image art(35, 35);
    FillEllipse(art, 17.5f, 17.5f, 13, 13, pal::Ink);
    FillEllipse(art, 17.5f, 17.5f, 12, 12, pal::StoneLight);
    FillEllipse(art, 17.5f, 17.5f, 10.5f, 10.5f, pal::Night);
    for (int i = -5; i <= 5; ++i)
    {
        FillRect(art, 17 + i, 17 + i, 2, 2, pal::Bone);
        FillRect(art, 17 + i, 17 - i, 2, 2, pal::Bone);
    }
    return Scaled(art, 2);
}

// ---- Full screens ----------------------------------------------------------------------------------

// Drawn over the level at the camera: the room dimmed, a warm light rising from the middle where the
// stairs lead down, a riveted banner with the heading, and an ornament under the line of text.
Image WinScreen()
{
    Image img(800, 600, WithAlpha(pal::Void, 150));
    Vignette(img, 0.7f);
    // The glow from below, in a few soft bands (a small palette).
    for (int band = 5; band >= 1; --band)
        FillEllipse(img, 400, 300, 60.0f + band * 55.0f, 40.0f + band * 32.0f, WithAlpha(pal::AmberDeep, 9));
    // The banner: a dark plate across the screen with a two-tone amber rim and rivets.
    const int top = 165, h = 260;
    FillRect(img, 0, top, 800, h, WithAlpha(pal::Ink, 120));
    VGradient(img, 0, top + 4, 800, h - 8, WithAlpha(pal::Dusk, 90), WithAlpha(pal::Void, 110));
    for (int edge : {top, top + h - 4})
    {
        FillRect(img, 0, edge, 800, 1, pal::Ink);
        FillRect(img, 0, edge + 1, 800, 1, pal::Amber);
        FillRect(img, 0, edge + 2, 800, 1, pal::AmberDeep);
        FillRect(img, 0, edge + 3, 800, 1, pal::Ink);
        for (int x = 24; x < 800; x += 96)
        {
            FillRect(img, x, edge + 1, 3, 2, pal::AmberLight);
            img.Set(x + 2, edge + 2, pal::AmberDeep);
        }
    }
    // The stairs above the heading, as they lie in the room.
    Image stairs = Scaled(StairsArt(), 2);
    Outline(stairs, WithAlpha(pal::Void, 200));
    Blit(img, stairs, 400 - stairs.Width() / 2, top + 14);
    Heading(img, 400, 318, "Level cleared", 30, 2, pal::Glow, pal::Amber, WithAlpha(pal::Amber, 90));
    // An ornament: two tapering lines and a diamond between them.
    const int oy = 334;
    for (int i = 0; i < 120; ++i)
    {
        const Rgba c = WithAlpha(pal::Amber, 220 - i * 180 / 120);
        img.Blend(388 - i, oy, c);
        img.Blend(412 + i, oy, c);
    }
    for (int d = 0; d <= 4; ++d)
    {
        FillRect(img, 400 - d, oy - 4 + d, 2 * d + 1, 1, d == 0 ? pal::Glow : pal::Amber);
        FillRect(img, 400 - d, oy + 4 - d, 2 * d + 1, 1, pal::AmberDeep);
    }
    img.Set(400, oy, pal::Glow);
    DrawText(img, 400, 372, "The stairs lead further down...", Label(18, pal::Bone), Align::Centre);
    return img;
}

Image LoseScreen()
{
    Image img(800, 600, WithAlpha(pal::BloodDeep, 170));
    Vignette(img, 0.8f);
    Heading(img, 400, 270, "YOU DIED", 40, 2, pal::BloodLight, pal::BloodDark, WithAlpha(pal::Blood, 110));
    // The two choices, written as keys.
    TextStyle st = Label(18, pal::Bone);
    const int rowY = 350;
    int x = 230;
    x += KeyCap(img, x, rowY, "Enter", 56) + 10;
    DrawText(img, x, rowY + 16, "Main menu", st);
    x = 470;
    x += KeyCap(img, x, rowY, "R", 28) + 10;
    DrawText(img, x, rowY + 16, "Try again", st);
    return img;
}

Image PauseLayout()
{
    Image img(800, 600, WithAlpha(pal::Void, 160));
    Panel(img, 200, 20, 400, 385);
    // Header left of the Resume button (which is drawn over c + (0, 245)).
    TextStyle head = Label(16, pal::AmberLight);
    DrawText(img, 220, 61, "PAUSED", head);
    DrawText(img, 580, 60, "Esc", Body(13, pal::BoneDim), Align::Right);
    // Full-screen switch at c + (130, 195): label to its left.
    DrawText(img, ScreenX(130) - 40, ScreenY(195) + 6, "Full screen", Label(16), Align::Right);
    // Volume: knob at y c + 120, x c - 30 .. c + 170.
    const int ty = ScreenY(120);
    DrawText(img, ScreenX(-30) - 45, ty + 6, "Volume", Label(16), Align::Right);
    FillRect(img, ScreenX(-30), ty - 3, ScreenX(170) - ScreenX(-30) + 1, 7, pal::Ink);
    FillRect(img, ScreenX(-30) + 1, ty - 2, ScreenX(170) - ScreenX(-30) - 1, 5, pal::Slate);
    for (int i = 0; i <= 4; ++i)
    {
        const int x = ScreenX(-30) + i * 50;
        FillRect(img, x, ty + 6, 1, 4, pal::BoneDim);
    }
    // Labels of the two blank buttons: main menu at c + (0, 50), exit at c + (0, -25).
    DrawText(img, ScreenX(0), ScreenY(50) + 7, "Main Menu", Label(20), Align::Centre);
    DrawText(img, ScreenX(0), ScreenY(-25) + 7, "Exit", Label(20), Align::Centre);
    // A reminder of the controls along the bottom.
    DrawText(img, 400, 560, "W A S D walk   -   mouse aims   -   click: light   -   Q / E: beam",
             Body(13, pal::BoneDim), Align::Centre);
    return img;
}

// ---- Front-end menu ----------------------------------------------------------------------------

Image MenuBackground()
{
    Rng rng(0x5eed0010);
    Image img(800, 600, pal::Void);
    DarkWall(img, rng, 0.55f);
    // A pool of light on the right: the player's torch has found a walker on the flagstones.
    Image floor(800, 600);
    for (int y = 0; y < 600; y += 16)
        for (int x = -((y / 16) % 2) * 11; x < 800; x += 24)
        {
            const Rgba c = Shade(pal::Stone, 0.8f + 0.3f * rng.Unit());
            FillRect(floor, x + 1, y + 1, 23, 15, c);
            FillRect(floor, x + 1, y + 1, 23, 1, Shade(c, 1.12f));
        }
    const float px = 640, py = 480, zx = 585, zy = 320;
    const float aim = std::atan2(zy - py, zx - px), reach = 300;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const float dx = x - px, dy = y - py;
            const float d = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx) - aim;
            while (a > 3.14159265f)
                a -= 6.2831853f;
            while (a < -3.14159265f)
                a += 6.2831853f;
            const float edge = std::fabs(a) / 0.45f;
            float light = 0;
            if (edge < 1.0f && d < reach)
                light =
                    std::min(1.0f, (1.0f - edge * edge) * 2.0f) * std::min(1.0f, (1.0f - d / reach) * 2.5f);
            light = std::max(light, 0.5f * (1.0f - std::min(1.0f, d / 40.0f)));
            // Light in a few steps, as the game's darkness is seen through the mask.
            const int level = int(light * 6.0f);
            if (level > 0)
                img.Set(x, y, Mix(img.At(x, y), floor.At(x, y), level / 6.0f));
        }
    Blit(img, Scaled(ZombieFrame(1, 1), 2), int(zx) - 20, int(zy) - 20);
    Blit(img, Scaled(PlayerFrame(2, 1), 2), int(px) - 30, int(py) - 30);
    // Eyes in the dark on the left.
    for (auto e : {std::pair<int, int>{90, 330}, {150, 420}, {60, 500}, {236, 546}, {180, 250}})
    {
        for (int side : {0, 14})
        {
            FillRect(img, e.first + side - 1, e.second - 1, 8, 5, WithAlpha(pal::Blood, 50));
            FillRect(img, e.first + side, e.second, 6, 3, pal::BloodLight);
            FillRect(img, e.first + side + 2, e.second, 2, 2, pal::Ember);
        }
    }
    for (int side : {0, 10})
        FillRect(img, 36 + side, 206, 4, 4, pal::Acid);
    Vignette(img, 0.9f);
    return img;
}

Image Menu()
{
    Image img = MenuBackground();
    Heading(img, 400, 140, "GLOAMFELL", 44, 2, pal::Glow, pal::AmberDeep, WithAlpha(pal::Amber, 130));
    DrawText(img, 400, 182, "three floors down, one light", Body(15, pal::BoneDim), Align::Centre);
    const struct
    {
        float y;
        const char* text;
    } labels[] = {{50, "Play"}, {-10, "Options"}, {-90, "How to play"}, {-150, "Credits"}, {-210, "Exit"}};
    for (const auto& l : labels)
    {
        TextStyle st = Label(l.y == 50 ? 20 : 15);
        st.face = Face::SansCondensedBold;
        // The blank frames are 100 wide with a 4-pixel rim: a label keeps clear of the rim by 6 more.
        while (st.px > 10 && TextWidth(l.text, st) > 80)
            --st.px;
        DrawText(img, ScreenX(0), ScreenY(l.y) + 7, l.text, st, Align::Centre);
    }
    DrawText(img, 790, 590, "Quorvix engine", Body(11, pal::Ash), Align::Right);
    // The floor's grout lets the menu's black clear show through: baked in, the picture is opaque and
    // the game draws it without blending.
    FlattenOver(img, Hex(0x000000));
    return img;
}

Image OptionsPanel()
{
    // 300 by 225 drawn at (0, -5): panel pixel = world + (150, 107.5) with y flipped.
    Image img(300, 225);
    Panel(img, 0, 0, 300, 225, pal::Amber, 250);
    Heading(img, 150, 36, "Options", 18, 2, pal::Glow, pal::Amber);
    // Full-screen button at world (90, 40): panel (240, 67.5).
    DrawText(img, 205, 74, "Full screen", Label(16), Align::Right);
    // Volume knob at y -65 (panel 172.5), x from -30 to 130 (panel 120 to 280); silent up to x = 30.
    const int ty = 172;
    DrawText(img, 16, ty + 6, "Volume", Label(16));
    FillRect(img, 120, ty - 3, 161, 7, pal::Ink);
    FillRect(img, 121, ty - 2, 59, 5, pal::Slate);
    for (int x = 180; x < 280; ++x)
    {
        const int h = 1 + (x - 180) * 4 / 100;
        FillRect(img, x, ty - h, 1, 2 * h + 1, Mix(pal::AmberDeep, pal::AmberLight, (x - 180) / 100.0f));
    }
    DrawText(img, 150, ty + 28, "silent", Body(11, pal::BoneDim), Align::Centre);
    DrawText(img, 280, ty + 28, "loud", Body(11, pal::BoneDim), Align::Right);
    return img;
}

Image HowToPlay()
{
    Image img(600, 450);
    Panel(img, 0, 0, 600, 450, pal::Amber, 250);
    Heading(img, 300, 44, "How to play", 22, 2, pal::Glow, pal::Amber);
    TextStyle head = Label(16, pal::AmberLight);
    TextStyle body = Body(14, pal::Bone);
    // Controls, left column.
    DrawText(img, 30, 86, "Controls", head);
    int y = 100;
    int x = 30;
    x += KeyCap(img, x, y, "W") + 4;
    x += KeyCap(img, x, y, "A") + 4;
    x += KeyCap(img, x, y, "S") + 4;
    x += KeyCap(img, x, y, "D") + 10;
    DrawText(img, x, y + 15, "walk", body);
    y += 34;
    MouseIcon(img, 34, y - 2, false);
    DrawText(img, 62, y + 15, "aim the flashlight", body);
    y += 34;
    MouseIcon(img, 34, y - 2, true);
    DrawText(img, 62, y + 15, "left click: light on / off", body);
    y += 34;
    x = 30;
    x += KeyCap(img, x, y, "Q") + 4;
    x += KeyCap(img, x, y, "E") + 10;
    DrawText(img, x, y + 15, "wider / narrower beam", body);
    y += 34;
    x = 30 + KeyCap(img, 30, y, "Esc", 34) + 10;
    DrawText(img, x, y + 15, "pause", body);
    y += 34;
    x = 30;
    x += KeyCap(img, x, y, "Enter", 50) + 4;
    x += KeyCap(img, x, y, "R") + 10;
    DrawText(img, x, y + 15, "after death: menu / retry", body);

    // Goal, right column.
    DrawText(img, 330, 86, "Goal", head);
    const char* goal[] = {
        "Find the stairs: they lead",
        "down one floor. Three floors.",
        "",
        "The dark hides the dead.",
        "Lure them into spike traps",
        "and trap fire: it kills them.",
        "",
        "Locked rooms open once their",
        "enemies are dead and their",
        "switches are lit: hold your",
        "light on a switch.",
        "",
        "The light drains its battery:",
        "pick up batteries on the way.",
        "",
        "Light slows enemies. Spitters",
        "shoot from afar.",
    };
    y = 106;
    for (const char* line : goal)
    {
        DrawText(img, 330, y, line, body);
        y += line[0] ? 16 : 7;
    }
    // The things named above, drawn along the bottom as the game shows them.
    FillRect(img, 20, 352, 560, 1, WithAlpha(pal::Amber, 120));
    struct Thing
    {
        Image pic; // art pixels
        const char* name;
    };
    const Thing things[] = {
        {PlayerFrame(0, 0), "you"},
        {ZombieFrame(0, 0), "walker"},
        {SpiderFrame(0, 0), "spitter"},
        {Crop(SpikeFrame(true), 0, 0, 30, 30), "spike trap"},
        {Crop(SwitchFrame(true), 0, 0, 30, 30), "switch"},
        {Crop(BatteryFrame(false), 0, 0, 30, 30), "battery"},
        {Crop(StairsArt(), 0, 0, 35, 35), "stairs"},
    };
    int tx = 20;
    for (const Thing& t : things)
    {
        const Image pic = Scaled(t.pic, 2);
        Blit(img, pic, tx + 40 - pic.Width() / 2, 360 + (70 - pic.Height()) / 2);
        DrawText(img, tx + 40, 440, t.name, Body(12, pal::BoneDim), Align::Centre);
        tx += 80;
    }
    return img;
}

Image Credits()
{
    Image img(600, 450);
    Panel(img, 0, 0, 600, 450, pal::Amber, 250);
    Heading(img, 300, 44, "Credits", 22, 2, pal::Glow, pal::Amber);
    TextStyle head = Label(16, pal::AmberLight);
    TextStyle body = Body(14, pal::Bone);
    TextStyle dim = Body(13, pal::BoneDim);
    DrawText(img, 300, 84, "Gloamfell", head, Align::Centre);
    DrawText(img, 300, 104, "a game on the Quorvix engine, its own small engine", body, Align::Centre);
    DrawText(img, 300, 122, "over OpenGL 2.0 shaders", body, Align::Centre);
    DrawText(img, 300, 156, "Built with these libraries", head, Align::Centre);
    const struct
    {
        const char* lib;
        const char* licence;
    } libs[] = {
        {"SDL2", "zlib licence"},
        {"GLEW", "Modified BSD and MIT licences"},
        {"libpng", "PNG Reference Library licence"},
        {"zlib", "zlib licence"},
        {"libogg, libvorbis", "BSD-style Xiph.Org licence"},
        {"FreeType", "FreeType Licence (FTL)"},
        {"fontconfig", "MIT-style licence"},
        {"DejaVu fonts", "Bitstream Vera licence, free"},
    };
    int y = 182;
    for (const auto& l : libs)
    {
        DrawText(img, 290, y, l.lib, Label(14, pal::Bone), Align::Right);
        DrawText(img, 310, y, l.licence, dim);
        y += 21;
    }
    DrawText(img, 300, 370, "Pictures, sounds and music are made by the game's", body, Align::Centre);
    DrawText(img, 300, 388, "own generator, from code.", body, Align::Centre);
    DrawText(img, 300, 426, "Thank you for playing in the dark.", Body(13, pal::Amber), Align::Centre);
    return img;
}

// The studio's splash: a lantern with an eye for a flame, and the game's name. Drawn on black.
Image Logo()
{
    Image img(685, 200);
    Image mark(40, 48);
    // Lantern: ring, cap, cage and glass, with the eye inside.
    FillRect(mark, 17, 1, 6, 2, pal::Blood);
    FillRect(mark, 16, 3, 2, 3, pal::Blood);
    FillRect(mark, 22, 3, 2, 3, pal::Blood);
    FillRect(mark, 10, 6, 20, 4, pal::BloodLight);
    FillRect(mark, 12, 10, 16, 28, pal::BloodDeep);
    for (int x : {10, 19, 28})
        FillRect(mark, x, 10, 2, 28, pal::Blood);
    FillRect(mark, 8, 38, 24, 4, pal::BloodLight);
    FillRect(mark, 10, 42, 20, 2, pal::Blood);
    // The eye for a flame, between the middle bars.
    FillRect(mark, 19, 14, 2, 20, pal::BloodDeep);
    FillEllipse(mark, 20, 24, 6, 3.6f, pal::Ember);
    FillEllipse(mark, 20, 24, 2.6f, 2.6f, pal::Glow);
    FillRect(mark, 20, 22, 1, 5, pal::Void);
    mark.Set(18, 23, pal::Bone);
    Outline(mark, pal::Void);
    Image big = Scaled(mark, 4);
    Blit(img, big, 20, 4);
    Heading(img, 430, 122, "GLOAMFELL", 30, 2, pal::BloodLight, pal::BloodDark, WithAlpha(pal::Blood, 90));
    FillRect(img, 215, 146, 430, 2, pal::BloodDark);
    DrawText(img, 430, 174, "made in the dark", Body(16, pal::Blood), Align::Centre);
    return img;
}
} // namespace

void MakeScreenSprites(SpriteList& out)
{
    out.push_back({"win.png", WinScreen()});
    out.push_back({"lose.png", LoseScreen()});
    out.push_back({"pauseLayout.png", PauseLayout()});
    out.push_back({"blank.png", Blank()});
    out.push_back({"fullscreen.png", FullScreenButton()});
    out.push_back({"volumebar.png", VolumeKnob()});
    out.push_back({"YES.png", Plate(80, 30, "Yes", pal::BloodDark, pal::BloodLight, pal::Bone)});
    out.push_back({"NO.png", Plate(80, 30, "No", pal::ColdDark, pal::ColdLight, pal::Bone)});
    out.push_back({"CONFIRM.png", Plate(80, 30, "Quit?", pal::Night, pal::Amber, pal::AmberLight)});
    out.push_back({"RESUME.png", Plate(160, 30, "Resume", pal::AmberDeep, pal::AmberLight, pal::Glow)});
    out.push_back({"menu.png", Menu()});
    out.push_back({"mmoptions.png", OptionsPanel()});
    out.push_back({"closebutton.png", CloseButton()});
    out.push_back({"Logo_Red.png", Logo()});
    out.push_back({"howToPlay.png", HowToPlay()});
    out.push_back({"credits.png", Credits()});
}
