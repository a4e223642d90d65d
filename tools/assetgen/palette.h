// Palette: the one set of colours every picture of the game is drawn from. Dark, cool shadows and warm
// stone; the flashlight's amber for light and the interface; blood red for danger; a sickly green and a
// bruise violet for the two enemies. Every colour keeps some red, so the red-tinted rooms and enemies
// (the tint keeps only the red channel) still show their shapes. Depends on raster.h.
#pragma once

#include "tools/assetgen/raster.h"

namespace pal
{
// Darkness, from the void to dim slate.
constexpr Rgba Void = Hex(0x08070b);
constexpr Rgba Ink = Hex(0x110f16);
constexpr Rgba Night = Hex(0x1a1720);
constexpr Rgba Dusk = Hex(0x26212c);
constexpr Rgba Slate = Hex(0x352e3a);
constexpr Rgba Ash = Hex(0x4a414d);

// Stone, warm greys (walls, floor, frames).
constexpr Rgba StoneDeep = Hex(0x2a2420);
constexpr Rgba StoneDark = Hex(0x3a322c);
constexpr Rgba Stone = Hex(0x4f4439);
constexpr Rgba StoneLight = Hex(0x6c5d4e);
constexpr Rgba StonePale = Hex(0x8e7b66);
constexpr Rgba Dust = Hex(0xb09a80);

// Wood and rust.
constexpr Rgba WoodDark = Hex(0x3b2216);
constexpr Rgba Wood = Hex(0x5c3620);
constexpr Rgba WoodLight = Hex(0x7f4f2e);
constexpr Rgba Rust = Hex(0x8a4a2a);
constexpr Rgba Iron = Hex(0x5a5560);
constexpr Rgba IronLight = Hex(0x8c8794);

// Light: the flashlight's amber and bone-white text.
constexpr Rgba AmberDeep = Hex(0x7a4a12);
constexpr Rgba Amber = Hex(0xc98a2c);
constexpr Rgba AmberLight = Hex(0xf0c060);
constexpr Rgba Glow = Hex(0xffe8a8);
constexpr Rgba Bone = Hex(0xe8dcc4);
constexpr Rgba BoneDim = Hex(0xa89a84);

// Danger.
constexpr Rgba BloodDeep = Hex(0x3e0c12);
constexpr Rgba BloodDark = Hex(0x6a1520);
constexpr Rgba Blood = Hex(0xa3222c);
constexpr Rgba BloodLight = Hex(0xdc4a44);
constexpr Rgba Ember = Hex(0xff7a4a);

// The walking dead: grey-green flesh, pale enough in red that a lit walker stands out from the floor.
constexpr Rgba RotDeep = Hex(0x2b3324);
constexpr Rgba RotDark = Hex(0x66703f);
constexpr Rgba Rot = Hex(0x959f62);
constexpr Rgba RotLight = Hex(0xc2c888);

// The spitter: bruise violet and acid.
constexpr Rgba BruiseDeep = Hex(0x251830);
constexpr Rgba BruiseDark = Hex(0x3f2650);
constexpr Rgba Bruise = Hex(0x65407a);
constexpr Rgba BruiseLight = Hex(0x9467a4);
constexpr Rgba AcidDark = Hex(0x4f7a1e);
constexpr Rgba Acid = Hex(0x9cd43a);
constexpr Rgba AcidLight = Hex(0xe2ff8a);

// Cold accents: the player's coat, switch crystals, interface frames.
constexpr Rgba ColdDeep = Hex(0x1c2a36);
constexpr Rgba ColdDark = Hex(0x2c4456);
constexpr Rgba Cold = Hex(0x4a7088);
constexpr Rgba ColdLight = Hex(0x86b4c8);
constexpr Rgba Frost = Hex(0xcfe8ee);

// Skin.
constexpr Rgba SkinDark = Hex(0x8c5a44);
constexpr Rgba Skin = Hex(0xc48a68);
constexpr Rgba SkinLight = Hex(0xe0b08a);

constexpr Rgba Clear = Rgba{0, 0, 0, 0};
} // namespace pal
