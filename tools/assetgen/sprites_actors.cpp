// The player and the two enemies: sheets of four facing columns (down, left, up, right) by three walking
// rows, drawn at two screen pixels per art pixel.
#include "tools/assetgen/palette.h"
#include "tools/assetgen/sprites_parts.h"

namespace
{
// Two shades of one material: the lit left edge and the shadowed right side.
void ShadeBody(Image& img, int x, int y, int w, int h, Rgba base)
{
    FillRect(img, x, y, w, h, base);
    FillRect(img, x, y, 1, h, Shade(base, 1.25f));
    FillRect(img, x + w - 2, y, 2, h, Shade(base, 0.75f));
    FillRect(img, x, y + h - 1, w, 1, Shade(base, 0.7f));
}

// Leg lift (in art pixels) of the left and right leg for a walking step.
int LiftLeft(int step)
{
    return step == 1 ? 1 : 0;
}
int LiftRight(int step)
{
    return step == 2 ? 1 : 0;
}

void PlayerFront(Image& img, int step, bool back)
{
    // Legs and boots.
    const int ll = LiftLeft(step), lr = LiftRight(step);
    ShadeBody(img, 11, 21 - ll, 3, 5, pal::Slate);
    ShadeBody(img, 16, 21 - lr, 3, 5, pal::Slate);
    FillRect(img, 11, 25 - ll, 3, 2, pal::StoneDeep);
    FillRect(img, 16, 25 - lr, 3, 2, pal::StoneDeep);
    // Arms swing opposite the legs.
    ShadeBody(img, 7, 13 + lr, 2, 7, pal::ColdDark);
    ShadeBody(img, 21, 13 + ll, 2, 7, pal::ColdDark);
    FillRect(img, 7, 20 + lr, 2, 1, pal::Skin);
    FillRect(img, 21, 20 + ll, 2, 1, pal::Skin);
    // Coat.
    ShadeBody(img, 9, 12, 12, 10, pal::Cold);
    FillRect(img, 10, 11, 10, 1, pal::Cold);
    FillRect(img, 9, 21, 12, 1, pal::ColdDark);
    if (back)
    {
        // Pack on the back.
        ShadeBody(img, 11, 13, 8, 7, pal::Wood);
        FillRect(img, 11, 15, 8, 1, pal::WoodDark);
        FillRect(img, 14, 16, 2, 1, pal::IronLight);
    }
    else
    {
        FillRect(img, 14, 13, 2, 8, pal::ColdDark); // coat seam
        FillRect(img, 12, 16, 1, 1, pal::IronLight);
        FillRect(img, 17, 16, 1, 1, pal::IronLight);
        // The torch held in the right hand.
        FillRect(img, 6, 20 + lr, 3, 3, pal::Iron);
        FillRect(img, 6, 22 + lr, 3, 1, pal::AmberLight);
    }
    // Scarf.
    FillRect(img, 10, 11, 10, 2, pal::Amber);
    FillRect(img, 10, 12, 10, 1, pal::AmberDeep);
    // Head.
    FillEllipse(img, 15, 8, 5, 4.6f, pal::WoodDark);
    if (back)
    {
        FillRect(img, 12, 4, 4, 1, pal::Wood);
        FillRect(img, 11, 6, 2, 2, pal::Wood);
    }
    else
    {
        FillEllipse(img, 15, 9.2f, 4, 3.2f, pal::Skin);
        FillRect(img, 11, 6, 8, 2, pal::WoodDark); // fringe
        FillRect(img, 12, 5, 3, 1, pal::Wood);
        FillRect(img, 13, 9, 1, 1, pal::Ink);
        FillRect(img, 16, 9, 1, 1, pal::Ink);
        FillRect(img, 12, 11, 6, 1, pal::SkinDark);
    }
}

void PlayerSide(Image& img, int step)
{
    // Facing left; the right-facing frame is its mirror image.
    const int front = step == 1 ? -2 : step == 2 ? 2 : 0;
    ShadeBody(img, 13 + front, 21, 3, 5, pal::Slate);
    ShadeBody(img, 14 - front, 21, 3, 5, Shade(pal::Slate, 0.8f));
    FillRect(img, 12 + front, 25, 4, 2, pal::StoneDeep);
    FillRect(img, 13 - front, 25, 4, 2, Shade(pal::StoneDeep, 0.8f));
    // Pack, coat, then the near arm holding the torch forward.
    ShadeBody(img, 17, 13, 4, 7, pal::Wood);
    ShadeBody(img, 11, 12, 8, 10, pal::Cold);
    FillRect(img, 11, 21, 8, 1, pal::ColdDark);
    const int swing = step == 1 ? 1 : step == 2 ? -1 : 0;
    ShadeBody(img, 12 + swing, 14, 3, 6, pal::ColdDark);
    FillRect(img, 9 + swing, 18, 4, 2, pal::Skin);
    FillRect(img, 6 + swing, 18, 4, 2, pal::Iron);
    FillRect(img, 6 + swing, 18, 1, 2, pal::AmberLight);
    FillRect(img, 11, 11, 8, 2, pal::Amber);
    FillRect(img, 11, 12, 8, 1, pal::AmberDeep);
    FillRect(img, 17, 12, 3, 3, pal::Amber); // scarf end
    // Head in profile: face on the left.
    FillEllipse(img, 15, 8, 4.6f, 4.6f, pal::WoodDark);
    FillEllipse(img, 12.6f, 9, 2.6f, 3, pal::Skin);
    FillRect(img, 11, 6, 6, 2, pal::WoodDark);
    FillRect(img, 14, 5, 3, 1, pal::Wood);
    FillRect(img, 12, 9, 1, 1, pal::Ink);
    FillRect(img, 10, 10, 1, 1, pal::SkinDark);
}

void ZombieFront(Image& img, int step, bool back)
{
    const int ll = LiftLeft(step), lr = LiftRight(step);
    ShadeBody(img, 7, 14 - ll, 2, 4, pal::StoneDark);
    ShadeBody(img, 11, 14 - lr, 2, 4, pal::StoneDark);
    FillRect(img, 7, 17 - ll, 2, 1, pal::RotDark);
    FillRect(img, 11, 17 - lr, 2, 1, pal::RotDark);
    // Torn shirt over a sagging body.
    ShadeBody(img, 6, 8, 8, 7, pal::WoodDark);
    FillRect(img, 7, 9, 3, 2, pal::Rust);
    FillRect(img, 7, 13, 2, 2, pal::RotDark);
    FillRect(img, 11, 11, 2, 1, pal::BloodDark);
    if (back)
    {
        // Arms reaching up past the head.
        ShadeBody(img, 4, 2 + ll, 2, 7, pal::Rot);
        ShadeBody(img, 14, 2 + lr, 2, 7, pal::Rot);
        FillEllipse(img, 10, 5, 3.4f, 3.4f, pal::Rot);
        FillRect(img, 8, 3, 2, 1, pal::RotDeep);
        FillRect(img, 11, 5, 1, 2, pal::RotDark);
    }
    else
    {
        FillEllipse(img, 10, 5, 3.4f, 3.4f, pal::Rot);
        FillRect(img, 8, 5, 1, 1, pal::Ink);
        FillRect(img, 11, 5, 1, 1, pal::Ink);
        FillRect(img, 8, 4, 1, 1, pal::BloodLight);
        FillRect(img, 11, 4, 1, 1, pal::BloodLight);
        FillRect(img, 9, 7, 2, 1, pal::RotDeep);
        FillRect(img, 8, 2, 3, 1, pal::RotLight);
        // Arms reaching towards the viewer.
        ShadeBody(img, 4, 9 + lr, 2, 7, pal::Rot);
        ShadeBody(img, 14, 9 + ll, 2, 7, pal::Rot);
        FillRect(img, 4, 16 + lr, 2, 1, pal::RotLight);
        FillRect(img, 14, 16 + ll, 2, 1, pal::RotLight);
    }
}

void ZombieSide(Image& img, int step)
{
    const int front = step == 1 ? -2 : step == 2 ? 2 : 0;
    ShadeBody(img, 9 + front, 14, 2, 4, pal::StoneDark);
    ShadeBody(img, 10 - front, 14, 2, 4, Shade(pal::StoneDark, 0.8f));
    ShadeBody(img, 8, 8, 6, 7, pal::WoodDark);
    FillRect(img, 9, 9, 3, 2, pal::Rust);
    FillRect(img, 9, 13, 2, 2, pal::RotDark);
    FillEllipse(img, 10, 5, 3.2f, 3.4f, pal::Rot);
    FillRect(img, 8, 4, 1, 1, pal::BloodLight);
    FillRect(img, 7, 6, 2, 1, pal::RotDeep);
    FillRect(img, 11, 2, 2, 1, pal::RotLight);
    // Both arms stretched forward, the far one a little higher.
    const int sway = step == 1 ? 1 : 0;
    ShadeBody(img, 2, 8 + sway, 8, 2, Shade(pal::Rot, 0.8f));
    ShadeBody(img, 2, 10 - sway, 8, 2, pal::Rot);
    FillRect(img, 1, 10 - sway, 1, 2, pal::RotLight);
}

void SpiderDown(Image& img, int step)
{
    // Eight legs, four a side, bent at the knee; alternate pairs lift with the step.
    const int ph = step == 1 ? 1 : step == 2 ? -1 : 0;
    for (int i = 0; i < 4; ++i)
    {
        const int y = 5 + i * 3;
        const int off = (i % 2 == 0) ? ph : -ph;
        for (int side = 0; side < 2; ++side)
        {
            const int s = side == 0 ? -1 : 1;
            const int hipX = side == 0 ? 8 : 11;
            const int kneeX = hipX + s * 4, kneeY = y - 2 + off;
            const int footX = hipX + s * 6, footY = y + off + (i - 1);
            Line(img, hipX, y, kneeX, kneeY, pal::BruiseDark);
            Line(img, kneeX, kneeY, footX, footY, pal::BruiseDark);
            img.Blend(kneeX, kneeY, pal::BruiseLight);
        }
    }
    // Abdomen at the back (top), head at the front (bottom).
    FillEllipse(img, 10, 6.5f, 4.4f, 4.6f, pal::Bruise);
    FillEllipse(img, 9.2f, 5.4f, 2, 1.8f, pal::BruiseLight);
    FillEllipse(img, 10, 7, 1.6f, 1.6f, pal::Acid); // the acid sac it spits from
    img.Blend(9, 6, pal::AcidLight);
    FillEllipse(img, 10, 13, 3, 2.8f, pal::BruiseDark);
    img.Blend(8, 13, pal::AcidLight);
    img.Blend(11, 13, pal::AcidLight);
    img.Blend(9, 14, pal::Acid);
    img.Blend(10, 14, pal::Acid);
    // Fangs.
    img.Blend(9, 16, pal::Bone);
    img.Blend(10, 16, pal::Bone);
}

Image Finish(Image& art)
{
    Outline(art, pal::Ink);
    return art;
}

// A sheet of 4 columns by 3 walking rows. Each frame of h art pixels is drawn at screen row `rowStart[r]`
// of its column, two screen pixels per art pixel; the rest stays transparent.
Image Sheet(int cellW, int sheetH, const int rowStart[3], Image (*frame)(int, int))
{
    Image sheet(cellW * 4, sheetH);
    for (int facing = 0; facing < 4; ++facing)
        for (int step = 0; step < 3; ++step)
            Blit(sheet, Scaled(frame(facing, step), 2), facing * cellW, rowStart[step]);
    return sheet;
}
} // namespace

Image PlayerFrame(int facing, int step)
{
    Image art(30, 30);
    if (facing == 0 || facing == 2)
        PlayerFront(art, step, facing == 2);
    else
        PlayerSide(art, step);
    Finish(art);
    // One art row lower: the 1.02 row step shows the sheet from four screen rows down.
    Image placed(30, 30);
    Paste(placed, art, 0, 1);
    return facing == 3 ? FlipX(placed) : placed;
}

Image ZombieFrame(int facing, int step)
{
    Image art(20, 20);
    if (facing == 0 || facing == 2)
        ZombieFront(art, step, facing == 2);
    else
        ZombieSide(art, step);
    Finish(art);
    return facing == 3 ? FlipX(art) : art;
}

Image SpiderFrame(int facing, int step)
{
    Image art(20, 20);
    SpiderDown(art, step);
    Finish(art);
    // A spider looks the same from above whichever way it runs: turn the down-facing frame.
    static const int kQuarters[4] = {0, 1, 2, 3};
    return Rotated(art, kQuarters[facing]);
}

void MakeActorSprites(SpriteList& out)
{
    // Player: 60 by 60 frames; rows start at v 0, 0.34 and 0.68 of a 200-pixel sheet (the 1.02 step shows
    // the first row again, four pixels lower), so every frame keeps four clear rows at its top.
    const int playerRows[3] = {0, 68, 136};
    out.push_back({"Player.png", Sheet(60, 200, playerRows, PlayerFrame)});
    // Enemies: 40 by 40 frames on a 133-pixel sheet, so that 0.3 of it is the sprite's 40 pixels; rows at
    // v 0, 0.33 and 0.66. The second row is also shown from 0.32 (after 0.99 steps past 1), so it starts a
    // pixel early to stay inside both windows.
    const int enemyRows[3] = {0, 43, 88};
    out.push_back({"zombie.png", Sheet(40, 133, enemyRows, ZombieFrame)});
    out.push_back({"SpiderSpriteSheet.png", Sheet(40, 133, enemyRows, SpiderFrame)});
}
