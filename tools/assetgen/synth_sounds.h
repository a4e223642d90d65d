// The game's sounds as sample buffers, before encoding. Depends on synth.h.
// Music buffers are exactly one loop period: the last frame flows into the first.
// Effects start and end in silence.
#pragma once

#include "tools/assetgen/synth.h"

/// The front-end menu's loop (A minor, 70 beats per minute, 16 bars).
Stereo MenuMusic();
/// The loop of level 1, 2 or 3; each is lower, slower, more dissonant and darker than the one before.
Stereo LevelMusic(int level);

/// Menu button: a short soft wooden tick.
Stereo ButtonSfx();
/// A heavy door: latch clunk, creaking hinge with a grinding scrape, and the thud as it settles.
Stereo DoorSfx();
/// The flashlight's switch: a small plastic click-clack.
Stereo TorchToggleSfx();
/// The player's death: a low hit and a falling, dissonant sting with a long dark tail.
Stereo PlayerDieSfx();
/// An enemy attacking the player: a rough growl that ends in a fleshy hit.
Stereo EnemyAttackSfx();
