// Mock-ups for the contact sheet: the written pictures put together the way the game draws them (same
// sizes, positions, texture coordinates, offsets and tints), so a reviewer sees labels under their buttons
// and the heads-up display over a lit room without running the game.
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

#include <cmath>
#include <map>

namespace
{
struct Quad
{
    float x, y;               // world centre, camera at the origin
    float w, h;               // world size
    float u1 = 1, v1 = 1;     // texture coordinates span 0..u1, 0..v1
    float offU = 0, offV = 0; // sprite-sheet offset
    float tint[4] = {1, 1, 1, 1};
};

// One sprite quad as the texture shader samples it: nearest texel, offset added and wrapped once above 1.
void Draw(Image& dst, const Image& tex, const Quad& q)
{
    const float left = 400 + q.x - q.w / 2, top = 300 - q.y - q.h / 2;
    for (int sy = int(std::floor(top)); sy < int(std::ceil(top + q.h)); ++sy)
        for (int sx = int(std::floor(left)); sx < int(std::ceil(left + q.w)); ++sx)
        {
            const float fx = (sx + 0.5f - left) / q.w, fy = (sy + 0.5f - top) / q.h;
            if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1)
                continue;
            float u = fx * q.u1 + q.offU, v = fy * q.v1 + q.offV;
            if (u > 1)
                u -= 1;
            if (v > 1)
                v -= 1;
            const int tx = std::min(tex.Width() - 1, int(u * tex.Width()));
            const int ty = std::min(tex.Height() - 1, int(v * tex.Height()));
            Rgba c = tex.At(tx, ty);
            c = Rgba{uint8_t(c.r * q.tint[0]), uint8_t(c.g * q.tint[1]), uint8_t(c.b * q.tint[2]),
                     uint8_t(c.a * q.tint[3])};
            dst.Blend(sx, sy, c);
        }
}

// The darkness mask of one level, centred on (px, py) and turned by aim (radians).
void DrawMask(Image& dst, const Image& masks, int level, float px, float py, float aim)
{
    const int frame = masks.Height();
    for (int sy = 0; sy < dst.Height(); ++sy)
        for (int sx = 0; sx < dst.Width(); ++sx)
        {
            const float wx = sx + 0.5f - 400 - px, wy = 300 - (sy + 0.5f) - py;
            const float lx = wx * std::cos(aim) + wy * std::sin(aim),
                        ly = -wx * std::sin(aim) + wy * std::cos(aim);
            const int tx = int((lx + 1250) / 2500 * frame), ty = int((1250 - ly) / 2500 * frame);
            dst.Blend(sx, sy, masks.At(level * frame + tx, ty));
        }
}

Image MockMenu(std::map<std::string, const Image*>& p, bool options)
{
    Image img(800, 600, pal::Void);
    Draw(img, *p["menu.png"], {0, 0, 800, 600});
    if (!options)
    {
        const float ys[] = {50, -10, -90, -150, -210};
        for (float y : ys)
        {
            Quad q{0, y, 100, 50};
            if (y == -10)
            {
                q.tint[0] = 0;
                q.tint[1] = 0.5f;
            }
            Draw(img, *p["blank.png"], q);
        }
        Draw(img, *p["YES.png"], {-100, -180, 80, 30});
        Draw(img, *p["NO.png"], {100, -180, 80, 30});
        Draw(img, *p["CONFIRM.png"], {0, -180, 80, 30});
        return img;
    }
    Draw(img, *p["mmoptions.png"], {0, -5, 300, 225});
    Draw(img, *p["closebutton.png"], {-350, -250, 70, 70});
    Quad fs{90, 40, 50, 50, 0.5f};
    fs.offU = 0.5f;
    Draw(img, *p["fullscreen.png"], fs);
    Draw(img, *p["volumebar.png"], {80, -65, 70, 70});
    return img;
}

Image MockGame(std::map<std::string, const Image*>& p, bool paused)
{
    Image img(800, 600, pal::Void);
    Draw(img, *p["saferoom.png"], {0, 0, 800, 600});
    const float doors[4][3] = {{0, 264, 0}, {352, 0, 0.5f}, {0, -261, 0.75f}, {-352, 0, 0.25f}};
    for (auto& d : doors)
    {
        Quad q{d[0], d[1], 60, 60, 0.25f, 1.0f / 3.0f};
        q.offU = d[2];
        Draw(img, *p["door.png"], q);
    }
    Draw(img, *p["wall.png"], {-160, 120, 60, 60});
    Draw(img, *p["wall.png"], {-160, 60, 60, 60});
    Draw(img, *p["stairs.png"], {240, -150, 70, 70});
    Quad spike{160, 60, 60, 60, 0.5f};
    spike.offU = 0.5f;
    Draw(img, *p["SpikeTrapSprite.png"], spike);
    Draw(img, *p["battery_.png"], {80, -120, 60, 60, 0.5f});
    Draw(img, *p["projectileTrap.png"], {-240, -180, 60, 60, 0.5f});
    Draw(img, *p["lightSwitchSprite.png"], {200, 180, 60, 60, 0.5f});
    Quad zombie{150, -20, 40, 40, 0.25f, 0.3f};
    zombie.offU = 0.25f;
    zombie.offV = 0.33f;
    zombie.tint[1] = zombie.tint[2] = 0; // lit: red
    Draw(img, *p["zombie.png"], zombie);
    Quad spider{250, 40, 40, 40, 0.25f, 0.3f};
    spider.offU = 0.25f;
    spider.offV = 0.66f;
    Draw(img, *p["SpiderSpriteSheet.png"], spider);
    Draw(img, *p["proj_.png"], {190, 20, 40, 40});
    Quad player{0, 0, 60, 60, 0.25f, 0.3f};
    player.offU = 0.75f;
    player.offV = 0.34f;
    Draw(img, *p["Player.png"], player);
    DrawMask(img, *p["12345.png"], 2, 0, 0, 0.15f);
    // Heads-up display: battery at 60 percent, health 70 (second frame).
    Quad fill{-320, -255, 95, 22, 0.5f};
    fill.offU = (1 - 0.6f) * 0.5f;
    Draw(img, *p["batteryFill.png"], fill);
    Draw(img, *p["batterybarsprite.png"], {-320, -255, 100, 32});
    Quad hp{-320, 255, 90, 120, 1, 0.3f};
    hp.offV = 0.25f;
    Draw(img, *p["hp.png"], hp);
    // Minimap: a 3 by 3 grid with the start in the middle, one room seen.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            const char* mark = (r == 1 && c == 1)   ? "current.png"
                               : (r == 1 && c == 0) ? "seen.png"
                                                    : "unexplored.png";
            Draw(img, *p[mark], {300 + (c - 1) * 20.0f, -200 - (r - 1) * 15.0f, 20, 15});
        }
    if (!paused)
        return img;
    Draw(img, *p["pauseLayout.png"], {0, 0, 800, 600});
    Draw(img, *p["blank.png"], {0, 50, 200, 70});
    Draw(img, *p["fullscreen.png"], {130, 195, 50, 50, 0.5f});
    Draw(img, *p["volumebar.png"], {-9, 120, 70, 70});
    Draw(img, *p["blank.png"], {0, -25, 100, 75});
    Draw(img, *p["YES.png"], {-100, -75, 80, 30});
    Draw(img, *p["NO.png"], {100, -75, 80, 30});
    Draw(img, *p["CONFIRM.png"], {0, -75, 80, 30});
    Draw(img, *p["RESUME.png"], {0, 245, 160, 30});
    return img;
}
} // namespace

void MakeMockups(const SpriteList& sprites, SpriteList& out)
{
    std::map<std::string, const Image*> p;
    for (const NamedImage& s : sprites)
        p[s.file] = &s.image;
    out.push_back({"mock: main menu", MockMenu(p, false)});
    out.push_back({"mock: options", MockMenu(p, true)});
    out.push_back({"mock: room", MockGame(p, false)});
    out.push_back({"mock: pause", MockGame(p, true)});
}
