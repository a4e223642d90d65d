// Desktop icons: the player's torch finding a walker in the dark, drawn once at 64 art pixels and
// enlarged by whole factors for 128 and 256.
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

#include <cmath>

namespace
{
Image IconArt()
{
    Image art(64, 64);
    // Rounded dark tile.
    FillRect(art, 0, 0, 64, 64, pal::Night);
    VGradient(art, 2, 2, 60, 60, pal::Dusk, pal::Void);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const int cx = x < 6 ? 6 : x > 57 ? 57 : x, cy = y < 6 ? 6 : y > 57 ? 57 : y;
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > 36)
                art.Set(x, y, pal::Clear);
            else if (dx * dx + dy * dy > 25)
                art.Set(x, y, pal::Ink);
        }
    // The beam, from the lower left towards the upper right.
    const float ox = 16, oy = 48, aim = -0.75f;
    for (int y = 3; y < 61; ++y)
        for (int x = 3; x < 61; ++x)
        {
            const float dx = x - ox, dy = y - oy, d = std::sqrt(dx * dx + dy * dy);
            const float a = std::fabs(std::atan2(dy, dx) - aim);
            if (a < 0.42f && d > 4 && d < 56)
                art.Blend(x, y, WithAlpha(pal::AmberLight, int((1.0f - d / 56.0f) * 4.0f) * 30 + 20));
        }
    Blit(art, ZombieFrame(1, 1), 36, 8);
    Blit(art, PlayerFrame(3, 0), 2, 32);
    return art;
}
} // namespace

void MakeIcons(SpriteList& out)
{
    const Image art = IconArt();
    out.push_back({"gloamfell_64.png", art});
    out.push_back({"gloamfell_128.png", Scaled(art, 2)});
    out.push_back({"gloamfell_256.png", Scaled(art, 4)});
}
