// Where a sound is heard from: the volume and the stereo pan of a source at a world position, heard by a
// listener (the player) at another. Pure arithmetic on world units; no audio calls, so the game and its
// tests share one rule.
#pragma once

#include "engine/math/vector2.h"

/// A room's width, world units; the hearing and panning distances are measured in it.
constexpr float kSoundRoomWidth = 800.0f;
/// Nearer than this (world units) a source is heard at full volume.
constexpr float kSoundFullDistance = 80.0f;
/// From this distance on (a room and a half) a source is silent.
constexpr float kSoundHearingRange = 1.5f * kSoundRoomWidth;
/// A source this far to one side (half a room, world units) is heard from that side only.
constexpr float kSoundPanSpan = 0.5f * kSoundRoomWidth;

struct SoundPlace
{
    float volume = 0.0f; // 0..1, a factor on the game's volume
    float pan = 0.0f;    // -1 left .. 1 right, for QXAudioChannelSetPan
};

/// Largest factor the equal-power pan puts on one side: sqrt(2) cos or sin of (pan + 1) pi / 4, at most
/// sqrt(2) at either end, 1 in the centre.
float PanLift(float pan);

/// The factor on every cue's volume that keeps the mix below full scale: fixedPeak is what the cues do
/// not control (the music's peak at the game's volume), loads the cues' worst-case peaks (file peak times
/// volume times PanLift), count of them. 1 while fixedPeak plus their sum stays within headroom, else
/// the factor that brings the sum down to what headroom leaves (0 when nothing is left).
float HeadroomScale(float fixedPeak, const float* loads, int count, float headroom);

/// Volume 1 within kSoundFullDistance, falling as the square of the remaining fraction of the way out to
/// kSoundHearingRange, 0 from there on; pan the source's x offset from the listener over kSoundPanSpan,
/// limited to -1..1 (world x grows to the right of the screen).
SoundPlace PlaceSound(QXVec2 source, QXVec2 listener);
