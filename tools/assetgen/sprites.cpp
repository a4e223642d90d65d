// WriteSprites: draws every picture, writes them under Data/Sprites (and the icons under Data/Icons), and
// lays them all out on a contact sheet for review.
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/font.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
bool MakeDir(const std::string& dir)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        std::fprintf(stderr, "%s: cannot create folder (%s)\n", dir.c_str(), ec.message().c_str());
    // The return value of create_directories is false for a folder that already exists, so success
    // is judged by the error code alone.
    return !ec;
}

// Every n-th pixel: a preview of a picture too large for the sheet.
Image Shrunk(const Image& src, int n)
{
    // The division drops any remainder, which keeps x * n and y * n inside the source: at n = 2 a
    // width of 1301 gives 650 columns, the last read from column 1298.
    Image out(src.Width() / n, src.Height() / n);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, src.At(x * n, y * n));
    return out;
}

// Pictures on a grey checkerboard, left to right in shelves, each with its name underneath.
Image ContactSheet(const SpriteList& pictures, int scale, int maxSide)
{
    const int width = 1800, gap = 14, labelH = 16;
    struct Placed
    {
        Image pic;
        std::string label;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = gap, y = gap, shelf = 0;
    for (const NamedImage& p : pictures)
    {
        Image pic = p.image;
        std::string label = p.file;
        if (std::max(pic.Width(), pic.Height()) > maxSide)
        {
            // Rounds up so that the longer side fits: 2700 against a limit of 1300 gives n = 3 and
            // a preview 900 long, where plain division would give 2 and leave 1350.
            const int n = (std::max(pic.Width(), pic.Height()) + maxSide - 1) / maxSide;
            pic = Shrunk(pic, n);
            label += " (1/" + std::to_string(n) + ")";
        }
        else if (scale > 1)
        {
            pic = Scaled(pic, scale);
        }
        // The shelf height is the tallest picture so far, so a new row clears all of the row above
        // together with its labels.
        if (x + pic.Width() + gap > width)
        {
            x = gap;
            y += shelf + labelH + gap;
            shelf = 0;
        }
        placed.push_back({pic, label, x, y});
        // Narrow pictures still take 90 pixels, leaving room for the label: one 40 wide at x = 14
        // puts the next at 118.
        x += std::max(pic.Width(), 90) + gap;
        shelf = std::max(shelf, pic.Height());
    }
    // The height is known only once everything is placed, hence the separate layout and drawing
    // passes.
    Image sheet(width, y + shelf + labelH + gap, Hex(0x606060));
    for (int j = 0; j < sheet.Height(); ++j)
        for (int i = 0; i < sheet.Width(); ++i)
            if ((i / 8 + j / 8) % 2)
                sheet.Set(i, j, Hex(0x8a8a8a));
    TextStyle st;
    st.px = 11;
    st.colour = Hex(0xffffff);
    st.shadow = Hex(0x000000);
    for (const Placed& p : placed)
    {
        Blit(sheet, p.pic, p.x, p.y);
        // The frame lies one pixel outside the picture, so it covers none of it.
        StrokeRect(sheet, p.x - 1, p.y - 1, p.pic.Width() + 2, p.pic.Height() + 2,
                   WithAlpha(Hex(0xff00ff), 120));
        DrawText(sheet, p.x, p.y + p.pic.Height() + 12, p.label, st);
    }
    return sheet;
}
} // namespace

bool WriteSprites(const std::string& dataDir, const std::string& sheetDir)
{
    if (!FontInit())
    {
        FontDone();
        return false;
    }
    SpriteList sprites;
    MakeWorldSprites(sprites);
    MakeActorSprites(sprites);
    MakeLightSprites(sprites);
    MakeHudSprites(sprites);
    MakeScreenSprites(sprites);
    SpriteList icons;
    MakeIcons(icons);

    bool ok = MakeDir(dataDir + "/Sprites") && MakeDir(dataDir + "/Icons");
    if (ok)
    {
        // WritePng stands left of the && so that one failed write doesn't stop the rest, while ok
        // stays false.
        for (const NamedImage& p : sprites)
            ok = WritePng(dataDir + "/Sprites/" + p.file, p.image) && ok;
        for (const NamedImage& p : icons)
            ok = WritePng(dataDir + "/Icons/" + p.file, p.image) && ok;
    }
    if (!sheetDir.empty() && MakeDir(sheetDir))
    {
        SpriteList all = sprites;
        all.insert(all.end(), icons.begin(), icons.end());
        ok = WritePng(sheetDir + "/sprites_1x.png", ContactSheet(all, 1, 1300)) && ok;
        SpriteList small;
        // The limit applies before doubling, so the longest side becomes 600 at most and nothing
        // here gets shrunk.
        for (const NamedImage& p : all)
            if (std::max(p.image.Width(), p.image.Height()) <= 300)
                small.push_back(p);
        ok = WritePng(sheetDir + "/sprites_2x.png", ContactSheet(small, 2, 1300)) && ok;
        SpriteList mockups;
        MakeMockups(sprites, mockups);
        for (const NamedImage& m : mockups)
        {
            // Keeps what follows the first space; without a space, npos + 1 wraps to 0 and the
            // whole name stays.
            std::string name = m.file.substr(m.file.find(' ') + 1);
            for (char& c : name)
                c = c == ' ' ? '_' : c;
            ok = WritePng(sheetDir + "/mock_" + name + ".png", m.image) && ok;
        }
    }
    // Released only now because the contact sheets still draw their labels with the font.
    FontDone();
    return ok;
}
