// Sprite makers: each group of the game's pictures is drawn by one function into a named list, which
// WriteSprites then writes under Data/Sprites and lays out on the contact sheet. Depends on raster.h,
// palette.h and font.h (FontInit must have succeeded before the makers that write text run).
#pragma once

#include "tools/assetgen/raster.h"

#include <string>
#include <vector>

struct NamedImage
{
    std::string file; // file name under Data/Sprites, e.g. "door.png"
    Image image;
};

using SpriteList = std::vector<NamedImage>;

/// Rooms, doors, the wall block, stairs, items, traps, switches and the projectile.
void MakeWorldSprites(SpriteList& out);
/// The player, the walking enemy and the spitting enemy sheets (four facings by three walking frames).
void MakeActorSprites(SpriteList& out);
/// The five flashlight masks ("12345.png") and the unlit mask ("BLACK.png").
void MakeLightSprites(SpriteList& out);
/// Heads-up battery and health pictures and the minimap marks.
void MakeHudSprites(SpriteList& out);
/// Full-screen pictures, the pause layout, the front-end menu, its panels and every button.
void MakeScreenSprites(SpriteList& out);
/// The desktop icons (64, 128 and 256 pixels), drawn from the game's art; names are file names under
/// Data/Icons.
void MakeIcons(SpriteList& out);

/// Pictures made up from the others as the game would show them (menu with its buttons, pause menu,
/// a lit room with the heads-up display), for the contact sheet only. `sprites` are the written pictures.
void MakeMockups(const SpriteList& sprites, SpriteList& out);

// Pieces shared by several makers, in art pixels (one art pixel is two screen pixels in the game).
/// Stairs, 35 by 35 (sprites_world.cpp).
Image StairsArt();
/// Battery, 30 by 30; `glint` adds a sparkle (the sheet's second frame).
Image BatteryFrame(bool glint);
/// Spike trap plate, 30 by 30, set or sprung.
Image SpikeFrame(bool sprung);
/// Projectile trap, 30 by 30, idle or charged.
Image TurretFrame(bool charged);
/// Light switch lamp, 30 by 30, off or on.
Image SwitchFrame(bool on);
// Actors (sprites_actors.cpp).
/// One frame of the player: facing 0 down, 1 left, 2 up, 3 right; step 0 standing, 1 and 2 the two strides;
/// 30 by 30 art pixels.
Image PlayerFrame(int facing, int step);
/// One frame of the walking enemy, 20 by 20 art pixels; facing and step as for the player.
Image ZombieFrame(int facing, int step);
/// One frame of the spitting enemy, 20 by 20 art pixels; facing and step as for the player.
Image SpiderFrame(int facing, int step);
