// Instrument voices of the asset generator: each renders one note from its own start as a Stereo
// buffer that ends in silence, to be mixed with AddWrapped. Depends on synth.h.
#pragma once

#include "tools/assetgen/synth.h"

#include <cstdint>

/// Left and right gains of a constant-power pan position (-1 left .. 1 right).
void PanGains(float pan, float* left, float* right);

/// Warm pad: three detuned band-limited saws spread left-centre-right through a low-pass that opens
/// with the swell. Holds for seconds (attack included), then releases; the result lasts
/// seconds + release. cutoffHz is the filter's fully open cutoff.
Stereo PadNote(float midi, float seconds, float attack, float release, float cutoffHz, float detuneCents,
               uint64_t seed);
/// Round bass: a sine with a little second harmonic, centred; same timing as PadNote.
Stereo BassNote(float midi, float seconds, float attack, float release);
/// Two-operator FM bell; ratio sets the modulator (3.5 glassy, 1.41 metallic); rings for about
/// 4 * decay seconds.
Stereo Bell(float midi, float decay, float ratio, float pan, uint64_t seed);
/// Plucked string (Karplus-Strong on seeded noise); brightness 0..1; lasts seconds.
Stereo Pluck(float midi, float seconds, float brightness, float pan, uint64_t seed);
/// Low thump whose pitch falls from startHz to endHz; amplitude decays with time constant decay seconds.
Stereo Thump(float startHz, float endHz, float decay, float gain);
