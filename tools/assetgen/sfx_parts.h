// Building blocks of the generated effects: decaying partials, noise bursts and rumbles added into a
// Stereo buffer, and the finishing fade and level. Depends on synth.h.
#pragma once

#include "tools/assetgen/synth.h"

#include <cstdint>

/// Seconds of silence before every effect.
const float kLeadIn = 0.005f;

/// A decaying sine partial added from time at (seconds), centred.
void AddPartial(Stereo& out, float at, float hz, float gain, float attack, float tau);
/// A burst of seeded noise through a band-pass (resonance 0..0.97), decaying with tau; pan -1..1.
void AddNoiseBurst(Stereo& out, float at, float hz, float resonance, float gain, float attack, float tau,
                   float pan, uint64_t seed);
/// Low-passed noise for weight and impact, decaying with tau.
void AddRumble(Stereo& out, float at, float hz, float gain, float attack, float tau, uint64_t seed);
/// Fades the last fadeOut seconds to zero and scales the whole to the given peak.
void Finish(Stereo& out, float peak, float fadeOut);
/// Metal struck: inharmonic partials of a latch or a hinge plate.
void AddMetalHit(Stereo& out, float at, float baseHz, float gain);
