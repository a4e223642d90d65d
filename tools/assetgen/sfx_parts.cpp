// Building blocks of the effects, shared by every effect file.
#include "tools/assetgen/sfx_parts.h"
#include "tools/assetgen/synth_voices.h"

#include <algorithm>
#include <cmath>

// Time runs from the partial's own start and the oscillator is new on each call, so layers do not
// affect one another. It rings to the end of the buffer; a start beyond the end adds nothing.
void AddPartial(Stereo& out, float at, float hz, float gain, float attack, float tau)
{
    Sine osc;
    const size_t from = Frames(at);
    for (size_t i = from; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i - from) / kSampleRate;
        const float v = gain * Perc(t, attack, tau) * osc.Next(hz);
        out.l[i] += v;
        out.r[i] += v;
    }
}

void AddNoiseBurst(Stereo& out, float at, float hz, float resonance, float gain, float attack, float tau,
                   float pan, uint64_t seed)
{
    Rng rng(seed);
    Svf f;
    f.Set(hz, resonance);
    float gl;
    float gr;
    PanGains(pan, &gl, &gr);
    const size_t from = Frames(at);
    // Eight taus bring an exponential decay to about 0.0003, so the rest is skipped. An attack of
    // 0.003 and tau of 0.06 give 0.483 s, cut short if the buffer ends first.
    const size_t to = std::min(out.size(), from + Frames(attack + tau * 8.0f));
    for (size_t i = from; i < to; ++i)
    {
        const float t = static_cast<float>(i - from) / kSampleRate;
        f.Run(rng.Signed());
        const float v = gain * Perc(t, attack, tau) * f.Band();
        out.l[i] += gl * v;
        out.r[i] += gr * v;
    }
}

void AddRumble(Stereo& out, float at, float hz, float gain, float attack, float tau, uint64_t seed)
{
    Rng rng(seed);
    Svf f;
    f.Set(hz, 0.2f);
    const size_t from = Frames(at);
    for (size_t i = from; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i - from) / kSampleRate;
        f.Run(rng.Signed());
        const float v = gain * Perc(t, attack, tau) * f.Low();
        out.l[i] += v;
        out.r[i] += v;
    }
}

// Call it after all layers are added. The fade comes first so that the level is set from the peak
// that remains after it.
void Finish(Stereo& out, float peak, float fadeOut)
{
    FadeEdges(out, 0.0f, fadeOut);
    Normalize(out, peak);
}

void AddMetalHit(Stereo& out, float at, float baseHz, float gain)
{
    // The ratios are not whole numbers, so the partials do not fuse into one musical note. Higher
    // ones are quieter and die sooner: 880 Hz at gain 0.5 adds 1434 Hz at 0.25, 2244 Hz at 0.17
    // and 3274 Hz at 0.125.
    const float ratios[4] = {1.0f, 1.63f, 2.55f, 3.72f};
    const float taus[4] = {0.12f, 0.08f, 0.05f, 0.03f};
    for (int k = 0; k < 4; ++k)
        AddPartial(out, at, baseHz * ratios[k], gain / static_cast<float>(k + 1), 0.001f, taus[k]);
}
