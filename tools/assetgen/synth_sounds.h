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

/// A walker closing in: a rasping breath in and out with two dragged steps; one 2 s loop period.
Stereo WalkerLoop();
/// A spitter's shot: a wet spit, a pop and a bubbling tail.
Stereo SpitterShotSfx();
/// A projectile trap firing: a metal snap, the bolt's whoosh and a thunk.
Stereo TrapShotSfx();
/// The player hurt: a blow, a short pained voice and a thin sting.
Stereo PlayerHurtSfx();
/// A switch charging in the beam: a hum rising two octaves over the 0.83 s a switch takes to fill.
Stereo SwitchChargeSfx();
/// A switch turning on: a click and a bright ringing fifth.
Stereo SwitchOnSfx();
/// A room unlocking: two bolts drawn back, the doors giving, a rising chord.
Stereo RoomUnlockSfx();
/// A battery picked up: a snap and two rising blips.
Stereo BatteryPickupSfx();
/// The low-battery warning: two soft falling beeps.
Stereo BatteryLowSfx();
/// The stairs reached: a rising arpeggio of bells over a breath of air.
Stereo StairsSfx();
