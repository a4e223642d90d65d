// The flashlight's darkness masks. "12345.png" holds one 1024 by 1024 frame per light level side by side;
// each frame spans the mask quad's 2500 world units, is opaque black, and has a transparent cone from its
// centre along +x whose opening and reach are the level's: the full opening of the light table and the
// reach at which the light acts (the far corner's length plus 190 units). A faint glow around the centre
// lets the player see their own figure. "BLACK.png" is the unlit mask.
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kFrame = 1024;
constexpr float kQuadUnits = 2500.0f;

struct ConeLevel
{
    float openingDeg; // full opening of the cone
    float reach;      // world units
};

// Per level: the light table's opening and |far corner y| + 190.
constexpr ConeLevel kLevels[5] = {
    {97.2f, 81 + 190}, {64.8f, 123 + 190}, {44.2f, 158 + 190}, {30.8f, 193 + 190}, {21.0f, 222 + 190}};

float Smooth(float e0, float e1, float x)
{
    const float t = std::min(1.0f, std::max(0.0f, (x - e0) / (e1 - e0)));
    return t * t * (3.0f - 2.0f * t);
}

// Darkness 0..1 at a world offset (dx, dy) from the player, for one level.
float Darkness(const ConeLevel& lv, float dx, float dy)
{
    const float d = std::sqrt(dx * dx + dy * dy);
    const float half = lv.openingDeg * 0.5f;
    const float angle = std::fabs(std::atan2(dy, dx)) * 180.0f / 3.14159265f;
    // The edges soften inwards, so nothing outside the cone's opening or beyond its reach is lit.
    const float soft = std::max(2.0f, half * 0.25f);
    // Right at the lens the light is all around the torch, so the cone's point is not cut to nothing.
    const float side = Smooth(half - soft, half, angle) * Smooth(4.0f, 12.0f, d);
    const float far = Smooth(lv.reach * 0.82f, lv.reach, d);
    // The light thins out with distance before its edge.
    const float falloff = 0.22f * (d / lv.reach) * (d / lv.reach);
    const float cone = std::max({side, far, falloff});
    // A dim halo around the player: 40 percent dark at the centre, full dark at 48 units.
    const float glow = 0.4f + 0.6f * Smooth(10.0f, 48.0f, d);
    return std::min(cone, glow);
}

Image Masks()
{
    Image sheet(kFrame * 5, kFrame);
    const float unitsPerPixel = kQuadUnits / float(kFrame);
    for (int level = 0; level < 5; ++level)
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < kFrame; ++x)
            {
                // Pixel centre relative to the frame centre; image rows grow downwards, world y upwards.
                const float dx = (x + 0.5f - kFrame * 0.5f) * unitsPerPixel;
                const float dy = (kFrame * 0.5f - (y + 0.5f)) * unitsPerPixel;
                const float dark = Darkness(kLevels[level], dx, dy);
                sheet.Set(level * kFrame + x, y, Rgba{0, 0, 0, uint8_t(std::lround(dark * 255.0f))});
            }
    return sheet;
}
} // namespace

void MakeLightSprites(SpriteList& out)
{
    out.push_back({"12345.png", Masks()});
    out.push_back({"BLACK.png", Image(64, 64, Rgba{0, 0, 0, 255})});
}
