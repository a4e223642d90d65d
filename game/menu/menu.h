// The front-end menu's object table: the fixed index of each of its sixteen objects and the menu's
// constants. The menu itself is Level's own eight operations (game/level.h): menu_objects.cpp builds,
// starts, stops and destroys the table, menu_screens.cpp runs its frames (hover, activations, splash and
// fades). Navigation only shows and hides objects of this one table. Depends on nothing.
#pragma once

#include <cstdint>

/// Table index of every menu object; indices 16 to 127 stay null.
enum MenuObject : std::int32_t
{
    kMenuBackground = 0, // "menu.png"; owns the looping menu music
    kMenuPlay = 1,       // owns the click every button plays
    kMenuExit = 2,
    kMenuOptions = 3,
    kMenuOptionsPanel = 4, // never selected
    kMenuClose = 5,
    kMenuFullScreen = 6, // shows the left or right half of "fullscreen.png"
    kMenuLogo = 7,       // the splash logo
    kMenuHowToPlay = 8,  // shows the how-to-play screen while hovered
    kMenuCredits = 9,    // shows the credits screen while hovered
    kMenuHowToPlayScreen = 10,
    kMenuCreditsScreen = 11,
    kMenuVolumeKnob = 12, // dragged along x
    kMenuYes = 13,
    kMenuNo = 14,
    kMenuConfirm = 15,
    kMenuObjectCount = 16
};

/// Sprite tint of the hovered button (and of Play when the menu is built): r, g, b, a.
constexpr float kMenuHighlight[4] = {0.0f, 0.5f, 1.0f, 1.0f};

/// The volume knob's x range, world units; x maps to the volume (x - 30) / 100.
constexpr float kKnobMinX = -30.0f;
constexpr float kKnobMaxX = 130.0f;
