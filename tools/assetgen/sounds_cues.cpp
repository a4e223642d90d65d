// The cues the game places around the player: threats (a walker's breath, the shots), what happens to the
// player (hurt, a battery, the low-battery warning, the stairs) and the locks (a switch charging and lit,
// a room unlocking). Mono at their heart, so the game's pan alone says where they come from. Effects
// begin after kLeadIn with a ramped attack and fade to zero; the walker's loop wraps without a seam.
#include "tools/assetgen/sfx_parts.h"
#include "tools/assetgen/synth_sounds.h"
#include "tools/assetgen/synth_voices.h"

#include <algorithm>
#include <cmath>

namespace
{
// Noise through two mouth resonances, shaped by an attack-hold-release envelope and shaken at roughHz:
// breath, a rasp or a hiss. Starts at frame 0 of its own buffer.
Stereo Breath(float seconds, float lowHz, float highHz, float roughHz, float gain, uint64_t seed)
{
    Rng rng(seed);
    Svf low;
    Svf high;
    low.Set(lowHz, 0.75f);
    high.Set(highHz, 0.7f);
    Sine shake;
    Stereo out(Frames(seconds));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float n = rng.Signed();
        low.Run(n);
        high.Run(n);
        const float rasp = 0.65f + 0.35f * shake.Next(roughHz);
        const float v = gain * rasp * Ahr(t, 0.3f * seconds, 0.2f * seconds, 0.5f * seconds) *
                        (low.Band() + 0.5f * high.Band());
        out.l[i] = v;
        out.r[i] = v;
    }
    return out;
}

// A sine with its third harmonic (a soft square), pitch gliding from fromHz to toHz, as a short blip.
void AddBeep(Stereo& out, float at, float seconds, float fromHz, float toHz, float gain)
{
    Sine a;
    Sine b;
    const size_t from = Frames(at);
    const size_t to = std::min(out.size(), from + Frames(seconds));
    for (size_t i = from; i < to; ++i)
    {
        const float t = static_cast<float>(i - from) / kSampleRate;
        const float hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        const float v =
            gain * Ahr(t, 0.006f, seconds - 0.03f, 0.024f) * (a.Next(hz) + 0.25f * b.Next(3.0f * hz));
        out.l[i] += v;
        out.r[i] += v;
    }
}

void AddWithReverb(Stereo& out, float room, float damping, float wetGain)
{
    Stereo wet = ReverbWet(out, room, damping, false);
    AddWrapped(out, wet, 0, wetGain, false);
}
} // namespace

Stereo WalkerLoop()
{
    // Two seconds: a rasping breath in, a dragged step, a longer breath out, a second step. Each part is
    // added wrapped, so the breath out that runs past the end sounds again at the start.
    Stereo out(Frames(2.0f));
    AddWrapped(out, Breath(0.75f, 900.0f, 2100.0f, 37.0f, 1.0f, 71), Frames(1.55f), 1.0f, true);
    AddWrapped(out, Breath(0.95f, 520.0f, 1300.0f, 29.0f, 1.2f, 73), Frames(0.55f), 1.0f, true);
    for (float step : {0.35f, 1.35f})
    {
        AddWrapped(out, Thump(95.0f, 48.0f, 0.07f, 0.9f), Frames(step), 1.0f, true);
        Stereo scrape(Frames(0.3f));
        AddNoiseBurst(scrape, 0.0f, 700.0f, 0.3f, 0.5f, 0.03f, 0.05f, 0.0f, 79 + static_cast<int>(step));
        AddWrapped(out, scrape, Frames(step + 0.02f), 1.0f, true);
    }
    Stereo wet = ReverbWet(out, 0.5f, 0.6f, true);
    AddWrapped(out, wet, 0, 0.35f, true);
    Normalize(out, 0.26f);
    return out;
}

Stereo SpitterShotSfx()
{
    Stereo out(Frames(0.5f));
    // A wet spit: a band of noise sweeping down, a pop and a short bubbling tail.
    Rng rng(81);
    Svf sweep;
    for (size_t i = Frames(kLeadIn); i < Frames(kLeadIn + 0.22f); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate - kLeadIn;
        if (i % 32 == 0)
            sweep.Set(2600.0f * std::exp(-t / 0.08f) + 500.0f, 0.8f);
        sweep.Run(rng.Signed());
        const float v = 1.4f * Perc(t, 0.004f, 0.06f) * sweep.Band();
        out.l[i] += v;
        out.r[i] += v;
    }
    AddWrapped(out, Thump(320.0f, 120.0f, 0.03f, 0.6f), Frames(kLeadIn), 1.0f, false);
    Sine bubble;
    for (size_t i = Frames(0.06f); i < Frames(0.3f); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate - 0.06f;
        const float v =
            0.2f * Perc(t, 0.01f, 0.06f) * bubble.Next(420.0f + 160.0f * std::sin(2.0f * kPi * 31.0f * t));
        out.l[i] += v;
        out.r[i] += v;
    }
    Finish(out, 0.5f, 0.1f);
    return out;
}

Stereo TrapShotSfx()
{
    Stereo out(Frames(0.55f));
    // A spring let go: a metal snap, the bolt's whoosh and the thunk of the housing.
    AddMetalHit(out, kLeadIn, 880.0f, 0.5f);
    AddNoiseBurst(out, kLeadIn, 3200.0f, 0.5f, 1.0f, 0.003f, 0.06f, 0.0f, 83);
    AddWrapped(out, Thump(210.0f, 90.0f, 0.05f, 0.7f), Frames(kLeadIn), 1.0f, false);
    AddNoiseBurst(out, 0.04f, 1400.0f, 0.2f, 0.5f, 0.03f, 0.05f, 0.0f, 85);
    AddWithReverb(out, 0.3f, 0.5f, 0.3f);
    Finish(out, 0.5f, 0.15f);
    return out;
}

Stereo PlayerHurtSfx()
{
    Stereo out(Frames(0.7f));
    // The blow, a short pained voice, and a thin dissonant sting over it.
    AddWrapped(out, Thump(120.0f, 55.0f, 0.1f, 1.0f), Frames(kLeadIn), 1.0f, false);
    AddRumble(out, kLeadIn, 900.0f, 1.5f, 0.002f, 0.04f, 87);
    Saw voice;
    Svf formants[2];
    formants[0].Set(520.0f, 0.8f);
    formants[1].Set(1500.0f, 0.75f);
    for (size_t i = Frames(0.03f); i < Frames(0.28f); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate - 0.03f;
        const float src = voice.Next(160.0f - 50.0f * t / 0.25f);
        formants[0].Run(src);
        formants[1].Run(src);
        const float v = 0.8f * Ahr(t, 0.02f, 0.12f, 0.11f) * (formants[0].Band() + 0.5f * formants[1].Band());
        out.l[i] += v;
        out.r[i] += v;
    }
    AddPartial(out, 0.01f, 1480.0f, 0.12f, 0.005f, 0.12f);
    AddPartial(out, 0.01f, 1568.0f, 0.12f, 0.005f, 0.12f);
    AddWithReverb(out, 0.4f, 0.5f, 0.25f);
    Finish(out, 0.55f, 0.2f);
    return out;
}

Stereo SwitchChargeSfx()
{
    // As long as a switch takes to charge (50 frames at 60 Hz): a hum rising two octaves, its shimmer
    // quickening; the game pauses it while the beam is off the switch and resumes it when the beam is back.
    Stereo out(Frames(0.9f));
    Sine a;
    Sine b;
    Sine c;
    const float rise = 0.84f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float x = std::min(t / rise, 1.0f);
        const float hz = 220.0f * std::pow(4.0f, x);
        const float shimmer = 0.75f + 0.25f * std::sin(2.0f * kPi * (6.0f + 14.0f * x) * t);
        const float v = Ahr(t, 0.01f, 0.82f, 0.05f) * shimmer *
                        (a.Next(hz) + 0.35f * b.Next(2.0f * hz) + 0.15f * c.Next(3.0f * hz)) *
                        (0.6f + 0.4f * x);
        out.l[i] = v;
        out.r[i] = v;
    }
    Normalize(out, 0.2f);
    return out;
}

Stereo SwitchOnSfx()
{
    Stereo out(Frames(1.3f));
    // The switch catches with a click and rings a bright open fifth.
    AddNoiseBurst(out, kLeadIn, 3600.0f, 0.7f, 1.0f, 0.0005f, 0.003f, 0.0f, 89);
    AddWrapped(out, Bell(76.0f, 0.25f, 3.5f, 0.0f, 91), Frames(0.01f), 0.5f, false);
    AddWrapped(out, Bell(83.0f, 0.22f, 3.5f, 0.0f, 93), Frames(0.03f), 0.35f, false);
    AddWithReverb(out, 0.5f, 0.4f, 0.35f);
    Finish(out, 0.45f, 0.2f);
    return out;
}

Stereo RoomUnlockSfx()
{
    Stereo out(Frames(1.9f));
    // Two bolts drawn back, the doors giving with a low thud, then a rising chord as they stand open.
    for (int k = 0; k < 2; ++k)
    {
        const float at = kLeadIn + 0.16f * static_cast<float>(k);
        AddMetalHit(out, at, 700.0f - 90.0f * static_cast<float>(k), 0.45f);
        AddNoiseBurst(out, at + 0.01f, 1600.0f, 0.4f, 0.5f, 0.02f, 0.04f, 0.0f, 95 + k);
    }
    AddWrapped(out, Thump(80.0f, 42.0f, 0.18f, 1.0f), Frames(0.36f), 1.0f, false);
    AddRumble(out, 0.36f, 300.0f, 1.2f, 0.01f, 0.1f, 97);
    const float chord[3] = {57.0f, 64.0f, 69.0f};
    for (int k = 0; k < 3; ++k)
        AddWrapped(out, Bell(chord[k], 0.35f, 1.41f, 0.0f, 99 + k),
                   Frames(0.45f + 0.09f * static_cast<float>(k)), 0.3f, false);
    AddWithReverb(out, 0.7f, 0.5f, 0.5f);
    Finish(out, 0.45f, 0.35f);
    return out;
}

Stereo BatteryPickupSfx()
{
    Stereo out(Frames(0.4f));
    // A snap into the holder and two quick rising blips: the charge going in.
    AddNoiseBurst(out, kLeadIn, 2500.0f, 0.6f, 0.8f, 0.0005f, 0.004f, 0.0f, 103);
    AddBeep(out, 0.02f, 0.07f, 660.0f, 880.0f, 0.5f);
    AddBeep(out, 0.1f, 0.1f, 990.0f, 1320.0f, 0.5f);
    AddWithReverb(out, 0.25f, 0.5f, 0.2f);
    Finish(out, 0.3f, 0.1f);
    return out;
}

Stereo BatteryLowSfx()
{
    Stereo out(Frames(0.45f));
    // Two soft falling beeps, a warning rather than an alarm.
    AddBeep(out, kLeadIn, 0.09f, 988.0f, 960.0f, 0.5f);
    AddBeep(out, 0.16f, 0.12f, 740.0f, 700.0f, 0.5f);
    Finish(out, 0.22f, 0.1f);
    return out;
}

Stereo StairsSfx()
{
    Stereo out(Frames(2.2f));
    // A rising arpeggio of bells over a breath of air from below: the way down is found.
    const float notes[4] = {64.0f, 67.0f, 71.0f, 76.0f};
    for (int k = 0; k < 4; ++k)
        AddWrapped(out, Bell(notes[k], 0.4f, 3.5f, 0.0f, 107 + k),
                   Frames(kLeadIn + 0.12f * static_cast<float>(k)), 0.4f, false);
    AddWrapped(out, Breath(1.2f, 300.0f, 800.0f, 3.0f, 0.4f, 113), Frames(kLeadIn), 1.0f, false);
    AddWithReverb(out, 0.8f, 0.4f, 0.5f);
    Finish(out, 0.45f, 0.4f);
    return out;
}
