// The flashlight's darkness masks. "12345.png" holds one 1024 by 1024 frame per light level side by side;
// each frame spans the mask quad's 2500 world units, is opaque black, and has a transparent cone from its
// centre along +x whose opening and reach are the level's: the full opening of the light table and the
// reach at which the light acts (the far corner's length plus 190 units). "BLACK.png", the unlit mask, holds
// five identical frames of the same size, so it looks the same at whatever level's offset it is drawn.
// Both keep a faint, soft halo around the centre: the player's figure and the floor within about 100
// units stay dimly seen, light on or off. The halo is only seen: what the light acts on follows the cone.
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

// Darkness the halo leaves at the player's feet, and the distance (world units) where it fades out.
constexpr float kHaloCentre = 0.45f;
constexpr float kHaloReach = 110.0f;

float Smooth(float e0, float e1, float x)
{
    const float t = std::min(1.0f, std::max(0.0f, (x - e0) / (e1 - e0)));
    return t * t * (3.0f - 2.0f * t);
}

// Darkness 0..1 of the halo at d world units from the player.
float Halo(float d)
{
    return kHaloCentre + (1.0f - kHaloCentre) * Smooth(0.0f, kHaloReach, d);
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
    return std::min(cone, Halo(d));
}

// Five black frames side by side whose alpha is darkness(level, dx, dy) at each texel's world offset from
// the frame's centre.
template <class DarknessAt> Image Sheet(DarknessAt darkness)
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
                const float dark = darkness(level, dx, dy);
                sheet.Set(level * kFrame + x, y, Rgba{0, 0, 0, uint8_t(std::lround(dark * 255.0f))});
            }
    return sheet;
}
} // namespace

void MakeLightSprites(SpriteList& out)
{
    out.push_back(
        {"12345.png", Sheet([](int level, float dx, float dy) { return Darkness(kLevels[level], dx, dy); })});
    out.push_back(
        {"BLACK.png", Sheet([](int, float dx, float dy) { return Halo(std::sqrt(dx * dx + dy * dy)); })});
}
