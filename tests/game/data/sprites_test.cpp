// The committed pictures: every file the game loads exists and decodes through the game's own PNG decoder,
// sheets divide as the sprites' texture coordinates expect, walking frames sit inside the windows their
// row offsets select, and the flashlight masks match the light table.
#include "engine/graphics/png_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    int Alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
    bool SameColumns(int a, int b) const
    {
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < 4; ++c)
                if (rgba[(size_t(y) * width + a) * 4 + c] != rgba[(size_t(y) * width + b) * 4 + c])
                    return false;
        return true;
    }
};

Picture Load(const std::string& file)
{
    const std::string path = "Data/Sprites/" + file;
    QXPngImage img;
    std::string fault;
    Picture pic;
    EXPECT_TRUE(QXPngDecodeFile(path.c_str(), &img, &fault)) << path << ": " << fault;
    if (!img.rgba)
        return pic;
    pic.width = img.width;
    pic.height = img.height;
    pic.rgba.assign(img.rgba.get(), img.rgba.get() + size_t(img.width) * img.height * 4);
    return pic;
}

// The texel row the texture shader samples for screen row i of n, with the sprite's v span and offset
// (the offset reduced as the texture set does, the sum wrapped once above 1).
int SampledRow(const Picture& pic, float span, float offset, int i, int n)
{
    while (offset > 1.0f)
        offset -= 1.0f;
    float v = span * (i + 0.5f) / n + offset;
    if (v > 1.0f)
        v -= 1.0f;
    return std::min(pic.height - 1, int(v * pic.height));
}

// Columns [x0, x1) of a texel row hold no visible pixel.
bool RowClear(const Picture& pic, int row, int x0, int x1)
{
    for (int x = x0; x < x1; ++x)
        if (pic.Alpha(x, row) != 0)
            return false;
    return true;
}
} // namespace

TEST(Sprites, EveryPictureTheGameLoadsDecodes)
{
    const char* files[] = {
        "saferoom.png",
        "door.png",
        "wall.png",
        "stairs.png",
        "Player.png",
        "zombie.png",
        "SpiderSpriteSheet.png",
        "proj_.png",
        "battery_.png",
        "SpikeTrapSprite.png",
        "projectileTrap.png",
        "lightSwitchSprite.png",
        "batteryFill.png",
        "batterybarsprite.png",
        "hp.png",
        "current.png",
        "seen.png",
        "unexplored.png",
        "12345.png",
        "BLACK.png",
        "win.png",
        "lose.png",
        "pauseLayout.png",
        "blank.png",
        "fullscreen.png",
        "volumebar.png",
        "YES.png",
        "NO.png",
        "CONFIRM.png",
        "RESUME.png",
        "menu.png",
        "mmoptions.png",
        "closebutton.png",
        "Logo_Red.png",
        "howToPlay.png",
        "credits.png",
    };
    for (const char* f : files)
    {
        const Picture pic = Load(f);
        EXPECT_GT(pic.width, 0) << f;
        EXPECT_GT(pic.height, 0) << f;
    }
}

// The pictures that cover the whole window at full opacity (the rooms, the menu's background) have no
// see-through texel, so they are drawn without blending and the frame's clear under them is left out.
TEST(Sprites, WindowCoveringPicturesAreOpaque)
{
    for (const char* f : {"saferoom.png", "menu.png"})
    {
        const Picture pic = Load(f);
        ASSERT_EQ(pic.width * pic.height, 800 * 600) << f;
        int seeThrough = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                seeThrough += pic.Alpha(x, y) != 255;
        EXPECT_EQ(seeThrough, 0) << f;
    }
}

// Sheets whose sprites show 1/n of the width: the width divides into n equal frames, and frames differ
// (the second half of a two-frame sheet is the sprung, lit or "on" state).
TEST(Sprites, SheetsDivideIntoTheirFrames)
{
    const struct
    {
        const char* file;
        int across;
    } sheets[] = {
        {"door.png", 4},
        {"Player.png", 4},
        {"zombie.png", 4},
        {"SpiderSpriteSheet.png", 4},
        {"12345.png", 5},
        {"battery_.png", 2},
        {"SpikeTrapSprite.png", 2},
        {"projectileTrap.png", 2},
        {"lightSwitchSprite.png", 2},
        {"fullscreen.png", 2},
        {"batteryFill.png", 2},
    };
    for (const auto& s : sheets)
    {
        const Picture pic = Load(s.file);
        ASSERT_GT(pic.width, 0) << s.file;
        EXPECT_EQ(pic.width % s.across, 0) << s.file << " is " << pic.width << " wide";
        const int frame = pic.width / s.across;
        bool differ = false;
        for (int x = 0; x < frame && !differ; ++x)
            differ = !pic.SameColumns(x, x + frame);
        EXPECT_TRUE(differ) << s.file << ": first two frames are identical";
    }
    const Picture hp = Load("hp.png");
    EXPECT_EQ(hp.height % 4, 0) << "hp.png frames at v 0, 0.25, 0.5, 0.75";
}

// Every row offset the game produces selects a window whose first and last sampled rows are clear, so no
// figure is cut by its window, and every window shows something.
TEST(Sprites, FramesSitInsideTheirRowWindows)
{
    const struct
    {
        const char* file;
        int spriteH;                // world units the 0.3 (or 0.3-high) window is drawn at
        float span;                 // v span of the sprite
        int across;                 // columns
        std::vector<float> offsets; // v offsets the game writes
    } sheets[] = {
        // Player: rows advance by 0.34 and the row is reset once above 1, so 1.02 is shown too.
        {"Player.png", 60, 0.3f, 4, {0.0f, 0.34f, 0.68f, 1.02f}},
        // Enemies: rows advance by 0.33; 0.99 and 1.32 are shown before the reset.
        {"zombie.png", 40, 0.3f, 4, {0.0f, 0.33f, 0.66f, 0.99f, 1.32f}},
        {"SpiderSpriteSheet.png", 40, 0.3f, 4, {0.0f, 0.33f, 0.66f, 0.99f, 1.32f}},
        // Health: four states; the last window wraps past the bottom of the picture.
        {"hp.png", 120, 0.3f, 1, {0.0f, 0.25f, 0.5f, 0.75f}},
    };
    for (const auto& s : sheets)
    {
        const Picture pic = Load(s.file);
        ASSERT_GT(pic.width, 0) << s.file;
        const int cell = pic.width / s.across;
        for (float off : s.offsets)
            for (int col = 0; col < s.across; ++col)
            {
                const int x0 = col * cell, x1 = x0 + cell;
                EXPECT_TRUE(RowClear(pic, SampledRow(pic, s.span, off, 0, s.spriteH), x0, x1))
                    << s.file << " offset " << off << " column " << col << ": top edge cuts the frame";
                EXPECT_TRUE(RowClear(pic, SampledRow(pic, s.span, off, s.spriteH - 1, s.spriteH), x0, x1))
                    << s.file << " offset " << off << " column " << col << ": bottom edge cuts the frame";
                bool shown = false;
                for (int i = 0; i < s.spriteH && !shown; ++i)
                    shown = !RowClear(pic, SampledRow(pic, s.span, off, i, s.spriteH), x0, x1);
                EXPECT_TRUE(shown) << s.file << " offset " << off << " column " << col << ": empty window";
            }
    }
}

// The battery fill slides by its u offset: each half is the same in every column (only the end of the
// charge moves), apart from the few columns at the end of the charge where the full half brightens and
// the empty half catches its glow; the two halves differ.
TEST(Sprites, BatteryFillIsUniformAlongItsSlide)
{
    const Picture pic = Load("batteryFill.png");
    ASSERT_GT(pic.width, 0);
    const int half = pic.width / 2;
    const int end = 3; // columns of the charge's end on either side of the middle
    for (int x = 1; x < half - end; ++x)
        ASSERT_TRUE(pic.SameColumns(0, x)) << "full half varies at column " << x;
    for (int x = half + end + 1; x < pic.width; ++x)
        ASSERT_TRUE(pic.SameColumns(half + end, x)) << "empty half varies at column " << x;
    EXPECT_FALSE(pic.SameColumns(0, half + end));
}

// Both masks keep a dim halo around the player out to this many world units; beyond it they are opaque.
constexpr float kHaloReach = 115.0f;

// Each of the five mask frames: the quad spans 2500 world units; along +x the cone is clear up to its
// reach and dark beyond it, dark just outside its half opening beyond the halo, and the halo around the
// centre is dim, not dark.
TEST(Sprites, FlashlightMasksMatchTheLightTable)
{
    const Picture pic = Load("12345.png");
    ASSERT_GT(pic.width, 0);
    ASSERT_EQ(pic.width, pic.height * 5);
    const int frame = pic.height;
    const float unitsPerTexel = 2500.0f / frame;
    const struct
    {
        float openingDeg, cornerY;
    } levels[5] = {{97.2f, 81}, {64.8f, 123}, {44.2f, 158}, {30.8f, 193}, {21.0f, 222}};
    for (int k = 0; k < 5; ++k)
    {
        const float reach = levels[k].cornerY + 190.0f;
        const float half = levels[k].openingDeg * 0.5f * 3.14159265f / 180.0f;
        // Alpha at a world offset from the player (y up).
        auto alpha = [&](float d, float angle)
        {
            const int x = int(std::floor(frame * 0.5f + d * std::cos(angle) / unitsPerTexel));
            const int y = int(std::floor(frame * 0.5f - d * std::sin(angle) / unitsPerTexel));
            return pic.Alpha(k * frame + x, y);
        };
        for (float d = 0; d <= 0.8f * reach; d += unitsPerTexel)
            ASSERT_LE(alpha(d, 0), 64) << "level " << k + 1 << ": axis dark at " << d << " units";
        for (float d = reach + 2 * unitsPerTexel; d < 1200.0f; d += unitsPerTexel)
            ASSERT_EQ(alpha(d, 0), 255) << "level " << k + 1 << ": light beyond reach at " << d;
        const float outside = half + 2.0f * 3.14159265f / 180.0f;
        for (float d = kHaloReach; d < reach; d += unitsPerTexel)
        {
            ASSERT_EQ(alpha(d, outside), 255) << "level " << k + 1 << ": light above the cone at " << d;
            ASSERT_EQ(alpha(d, -outside), 255) << "level " << k + 1 << ": light below the cone at " << d;
        }
        EXPECT_LE(alpha(0.5f * reach, 0.5f * half), 64) << "level " << k + 1 << ": cone closed inside";
        // Beside and behind the player: the halo shows the figure and the floor near it, then it is dark.
        EXPECT_LT(alpha(12.0f, 3.14159265f), 150) << "level " << k + 1;
        EXPECT_LT(alpha(60.0f, 3.14159265f), 230) << "level " << k + 1;
        EXPECT_LT(alpha(60.0f, outside), 230) << "level " << k + 1;
        EXPECT_EQ(alpha(kHaloReach, 3.14159265f), 255) << "level " << k + 1;
    }
}

// The unlit mask: five identical frames of the lit mask's size (it is drawn at every level's offset),
// black, holding the same halo the lit masks keep behind the player and opaque beyond it. The halo is
// seen, not lit: enemies and switches are lit by the cone's test alone.
TEST(Sprites, UnlitMaskIsTheHaloAloneInFiveIdenticalFrames)
{
    const Picture black = Load("BLACK.png");
    const Picture lit = Load("12345.png");
    ASSERT_GT(black.width, 0);
    ASSERT_EQ(black.width, lit.width);
    ASSERT_EQ(black.height, lit.height);
    const int frame = black.height;
    const float unitsPerTexel = 2500.0f / frame;
    for (int y = 0; y < frame; ++y)
        for (int x = 0; x < frame; ++x)
        {
            const size_t first = (size_t(y) * black.width + x) * 4;
            ASSERT_EQ(black.rgba[first] | black.rgba[first + 1] | black.rgba[first + 2], 0) << x << "," << y;
            for (int k = 1; k < 5; ++k)
                ASSERT_EQ(black.Alpha(k * frame + x, y), black.Alpha(x, y))
                    << "frame " << k + 1 << " differs at " << x << "," << y;
            const float dx = (x + 0.5f - frame * 0.5f) * unitsPerTexel;
            const float dy = (frame * 0.5f - (y + 0.5f)) * unitsPerTexel;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d >= kHaloReach)
            {
                ASSERT_EQ(black.Alpha(x, y), 255) << "light " << d << " units from the player";
            }
            // Behind the player, out of the cone's reach at every level, both masks hold the same halo.
            if (dx < -14.0f)
            {
                for (int k = 0; k < 5; ++k)
                    ASSERT_EQ(lit.Alpha(k * frame + x, y), black.Alpha(x, y))
                        << "level " << k + 1 << " halo differs at " << dx << "," << dy;
            }
        }
    EXPECT_LT(black.Alpha(frame / 2, frame / 2), 150) << "the player's figure is dimly seen";
}
