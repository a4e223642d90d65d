/*
 * Renders single notes sample by sample into newly allocated stereo buffers, with the sample index
 * divided by kSampleRate as the clock for envelopes and sweeps. Oscillators, filters and the
 * random generator are local to each call, so these functions carry no state from note to note.
 * Bell and Pluck take fixed channel gains from PanGains, PadNote filters its two sides separately,
 * and BassNote and Thump write one value to both.
 */
#include "tools/assetgen/synth_voices.h"

#include <algorithm>
#include <cmath>

void PanGains(float pan, float* left, float* right)
{
    // Maps pan to an angle from 0 to pi/2, so the squared gains always sum to 1; pan 0 gives pi/4
    // and about 0.707 on each side.
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    *left = std::cos(a);
    *right = std::sin(a);
}

Stereo PadNote(float midi, float seconds, float attack, float release, float cutoffHz, float detuneCents,
               uint64_t seed)
{
    Rng rng(seed);
    const float hz = MidiHz(midi);
    const float cents[3] = {-detuneCents, 0.0f, detuneCents};
    // The draws from rng run in a fixed order, phases first and vibrato after; adding or moving
    // one changes how existing seeds sound.
    Saw saws[3] = {Saw(rng.Uniform()), Saw(rng.Uniform()), Saw(rng.Uniform())};
    Svf filterL;
    Svf filterR;
    // The attack counts towards seconds, so the release starts at seconds and ends with the
    // buffer.
    const float hold = std::max(0.0f, seconds - attack);
    Stereo out(Frames(seconds + release));
    // A slow, per-note vibrato keeps long chords from sounding static.
    const float vibRate = 0.15f + 0.2f * rng.Uniform();
    const float vibPhase = rng.Uniform() * 2.0f * kPi;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float env = Ahr(t, attack, hold, release);
        const float vib = std::pow(2.0f, 0.0008f * std::sin(2.0f * kPi * vibRate * t + vibPhase));
        float s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = saws[k].Next(hz * vib * std::pow(2.0f, cents[k] / 1200.0f));
        // With a 220 Hz note and cutoffHz 1220, the cutoff is 570 Hz at env 0 and 1220 Hz at env
        // 1.
        const float cutoff = hz + (cutoffHz - hz) * (0.35f + 0.65f * env);
        // Index 0 passes this test, so both filters are set before their first Run.
        if (i % 32 == 0)
        {
            filterL.Set(cutoff, 0.15f);
            filterR.Set(cutoff, 0.15f);
        }
        filterL.Run(s[0] + 0.6f * s[1]);
        filterR.Run(s[2] + 0.6f * s[1]);
        out.l[i] = 0.4f * env * filterL.Low();
        out.r[i] = 0.4f * env * filterR.Low();
    }
    return out;
}

Stereo BassNote(float midi, float seconds, float attack, float release)
{
    const float hz = MidiHz(midi);
    Sine fundamental;
    Sine second;
    const float hold = std::max(0.0f, seconds - attack);
    Stereo out(Frames(seconds + release));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float v =
            Ahr(t, attack, hold, release) * (fundamental.Next(hz) + 0.25f * second.Next(2.0f * hz));
        out.l[i] = 0.7f * v;
        out.r[i] = 0.7f * v;
    }
    return out;
}

Stereo Bell(float midi, float decay, float ratio, float pan, uint64_t seed)
{
    Rng rng(seed);
    const float hz = MidiHz(midi);
    Sine carrier(rng.Uniform());
    Sine modulator(rng.Uniform());
    Sine shimmer(rng.Uniform());
    float gl;
    float gr;
    PanGains(pan, &gl, &gr);
    Stereo out(Frames(decay * 4.0f + 0.05f));
    // The last 0.05 s ramps linearly towards zero, because the decay alone would leave a step at
    // the cut.
    const size_t fadeFrom = out.size() - Frames(0.05f);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The index falls faster than the amplitude, so the tone turns purer as it rings.
        const float index = 2.2f * std::exp(-t / (0.35f * decay));
        const float m = modulator.Next(hz * ratio);
        // Phase modulation through a frequency offset proportional to the modulator.
        const float c = carrier.Next(hz * (1.0f + index * m * 0.5f));
        float v =
            Perc(t, 0.004f, decay) * (c + 0.2f * shimmer.Next(hz * 2.01f) * std::exp(-t / (0.3f * decay)));
        if (i >= fadeFrom)
            v *= 1.0f - static_cast<float>(i - fadeFrom) / static_cast<float>(out.size() - fadeFrom);
        out.l[i] = gl * v;
        out.r[i] = gr * v;
    }
    return out;
}

Stereo Pluck(float midi, float seconds, float brightness, float pan, uint64_t seed)
{
    Rng rng(seed);
    const float hz = MidiHz(midi);
    // Rounded to whole samples; at least 2 keeps the line non-empty and the modulo below valid.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kSampleRate / hz)));
    std::vector<float> line(period);
    OnePole soften;
    soften.Set(300.0f + 6000.0f * brightness);
    for (float& s : line)
        s = soften.Run(rng.Signed());
    float gl;
    float gr;
    PanGains(pan, &gl, &gr);
    Stereo out(Frames(seconds));
    size_t pos = 0;
    float prev = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float y = line[pos];
        // Averaging neighbouring samples damps high partials fastest, and 0.996 makes every pass
        // lose a little more.
        line[pos] = 0.996f * 0.5f * (y + prev);
        prev = y;
        pos = (pos + 1) % period;
        // The 0.103 is attack plus release: for 1 s the hold is 0.897 s, so the envelope closes at
        // the buffer's end.
        const float v = y * Ahr(t, 0.003f, std::max(0.0f, seconds - 0.103f), 0.1f);
        out.l[i] = gl * v;
        out.r[i] = gr * v;
    }
    return out;
}

Stereo Thump(float startHz, float endHz, float decay, float gain)
{
    Sine osc;
    Stereo out(Frames(decay * 7.0f));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        // The glide ignores decay: from 120 to 40 Hz, the pitch is about 69 Hz after 0.04 s.
        const float hz = endHz + (startHz - endHz) * std::exp(-t / 0.04f);
        float v = gain * Perc(t, 0.004f, decay) * osc.Next(hz);
        out.l[i] = v;
        out.r[i] = v;
    }
    FadeEdges(out, 0.0f, decay);
    return out;
}
