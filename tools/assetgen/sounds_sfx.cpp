// The five effects. Each begins after a millisecond of silence with a ramped attack and ends in a
// fade to zero, so neither edge clicks when the game starts or cuts a stream.
#include "tools/assetgen/sfx_parts.h"
#include "tools/assetgen/synth_sounds.h"
#include "tools/assetgen/synth_voices.h"

#include <algorithm>
#include <cmath>

Stereo ButtonSfx()
{
    Stereo out(Frames(0.14f));
    AddPartial(out, kLeadIn, 1250.0f, 0.6f, 0.0015f, 0.018f);
    AddPartial(out, kLeadIn, 2630.0f, 0.3f, 0.001f, 0.007f);
    AddPartial(out, kLeadIn, 420.0f, 0.35f, 0.002f, 0.03f);
    AddNoiseBurst(out, kLeadIn, 4000.0f, 0.3f, 0.6f, 0.0006f, 0.003f, 0.0f, 7);
    Finish(out, 0.7f, 0.05f);
    return out;
}

Stereo TorchToggleSfx()
{
    Stereo out(Frames(0.16f));
    // Press and release: the second, softer click comes from the spring snapping back.
    const float at[2] = {kLeadIn, 0.055f};
    const float gain[2] = {1.0f, 0.6f};
    const float pitch[2] = {1.0f, 0.86f};
    for (int c = 0; c < 2; ++c)
    {
        AddNoiseBurst(out, at[c], 3200.0f * pitch[c], 0.8f, gain[c], 0.0004f, 0.0025f, -0.1f, 21 + c);
        AddNoiseBurst(out, at[c], 5600.0f * pitch[c], 0.7f, 0.6f * gain[c], 0.0004f, 0.002f, 0.1f, 31 + c);
        AddPartial(out, at[c], 2900.0f * pitch[c], 0.25f * gain[c], 0.0005f, 0.006f);
        AddPartial(out, at[c], 850.0f * pitch[c], 0.2f * gain[c], 0.001f, 0.012f);
    }
    Finish(out, 0.8f, 0.03f);
    return out;
}

Stereo DoorSfx()
{
    Stereo out(Frames(1.9f));
    // Latch.
    AddWrapped(out, Thump(180.0f, 110.0f, 0.05f, 0.5f), Frames(kLeadIn), 1.0f, false);
    AddMetalHit(out, kLeadIn, 620.0f, 0.35f);
    AddNoiseBurst(out, kLeadIn, 1800.0f, 0.5f, 0.8f, 0.0005f, 0.01f, 0.0f, 41);

    // Hinge creak: a stick-slip impulse train ringing three wooden resonances, its rate wandering as
    // the door swings; under it the grinding weight of the door.
    Rng rng(43);
    Svf res[3];
    const float resHz[3] = {520.0f, 1150.0f, 2300.0f};
    const float resGain[3] = {1.0f, 0.7f, 0.35f};
    Svf grind;
    grind.Set(150.0f, 0.3f);
    const float creakStart = 0.12f;
    const float creakLen = 0.95f;
    float nextSlip = 0.0f;
    for (size_t i = Frames(creakStart); i < Frames(creakStart + creakLen); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate - creakStart;
        const float x = t / creakLen;
        float impulse = 0.0f;
        if (t >= nextSlip)
        {
            impulse = 0.6f + 0.4f * rng.Uniform();
            const float rate = 38.0f + 55.0f * std::sin(kPi * x) + 10.0f * rng.Signed();
            nextSlip = t + 1.0f / rate;
        }
        if (i % 32 == 0)
            for (int k = 0; k < 3; ++k)
                res[k].Set(resHz[k] * (1.0f + 0.12f * x), 0.96f);
        float v = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            res[k].Run(impulse);
            v += resGain[k] * res[k].Band();
        }
        const float env = Ahr(t, 0.12f, 0.6f, 0.23f);
        grind.Run(rng.Signed());
        const float weight = grind.Low() * 1.5f;
        out.l[i] += env * (1.6f * v + weight);
        out.r[i] += env * (1.4f * v + weight);
    }

    // The door settles against its frame.
    AddWrapped(out, Thump(75.0f, 42.0f, 0.22f, 1.4f), Frames(1.1f), 1.0f, false);
    AddRumble(out, 1.1f, 350.0f, 2.0f, 0.002f, 0.08f, 47);
    AddMetalHit(out, 1.12f, 540.0f, 0.15f);

    Stereo wet = ReverbWet(out, 0.6f, 0.5f, false);
    AddWrapped(out, wet, 0, 0.6f, false);
    Finish(out, 0.85f, 0.3f);
    return out;
}

Stereo PlayerDieSfx()
{
    Stereo out(Frames(3.2f));
    AddWrapped(out, Thump(90.0f, 35.0f, 0.35f, 1.0f), Frames(kLeadIn), 1.0f, false);
    AddRumble(out, kLeadIn, 800.0f, 2.0f, 0.002f, 0.06f, 51);

    // A dissonant cluster that sags a fifth and closes its filter as it dies.
    const float cluster[5] = {50.0f, 51.0f, 56.0f, 62.0f, 63.0f};
    Rng rng(53);
    for (int k = 0; k < 5; ++k)
    {
        Saw a(rng.Uniform());
        Saw b(rng.Uniform());
        Svf f;
        float gl;
        float gr;
        PanGains(-0.6f + 0.3f * static_cast<float>(k), &gl, &gr);
        for (size_t i = Frames(kLeadIn); i < out.size(); ++i)
        {
            const float t = static_cast<float>(i) / kSampleRate - kLeadIn;
            const float midi = cluster[k] - 7.0f * (1.0f - std::exp(-t / 1.2f));
            const float hz = MidiHz(midi);
            if (i % 32 == 0)
                f.Set(300.0f + 2700.0f * std::exp(-t / 0.5f), 0.3f);
            f.Run(a.Next(hz * 0.996f) + b.Next(hz * 1.004f));
            const float v = 0.25f * Ahr(t, 0.012f, 0.3f, 2.2f) * f.Low();
            out.l[i] += gl * v;
            out.r[i] += gr * v;
        }
    }
    // A thin high cry above it, falling an octave.
    Sine cry;
    for (size_t i = Frames(kLeadIn); i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate - kLeadIn;
        const float midi =
            88.0f - 12.0f * (1.0f - std::exp(-t / 0.9f)) + 0.25f * std::sin(2.0f * kPi * 6.0f * t);
        const float v = 0.12f * Ahr(t, 0.05f, 0.4f, 1.2f) * cry.Next(MidiHz(midi));
        out.l[i] += v;
        out.r[i] += v;
    }

    Stereo wet = ReverbWet(out, 0.85f, 0.6f, false);
    AddWrapped(out, wet, 0, 1.0f, false);
    Finish(out, 0.85f, 0.6f);
    return out;
}

Stereo EnemyAttackSfx()
{
    Stereo out(Frames(1.0f));
    // Growl: a rough low voice through mouth resonances, its pitch wandering and its level shaken.
    Rng rng(61);
    Saw voice;
    OnePole roughness;
    roughness.Set(35.0f);
    OnePole wander;
    wander.Set(4.0f);
    Svf formants[3];
    const float formantHz[3] = {600.0f, 1100.0f, 2600.0f};
    const float formantGain[3] = {1.0f, 0.6f, 0.25f};
    for (int k = 0; k < 3; ++k)
        formants[k].Set(formantHz[k], 0.8f);
    const float growlLen = 0.5f;
    for (size_t i = Frames(kLeadIn); i < Frames(kLeadIn + growlLen); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate - kLeadIn;
        const float x = t / growlLen;
        const float hz = 70.0f + 25.0f * std::sin(kPi * x) + 60.0f * wander.Run(rng.Signed());
        const float shake = 0.55f + 3.0f * roughness.Run(rng.Signed());
        const float src = voice.Next(hz) * shake + 0.12f * rng.Signed();
        float v = 0.0f;
        for (int k = 0; k < 3; ++k)
        {
            formants[k].Run(src);
            v += formantGain[k] * formants[k].Band();
        }
        v *= 1.2f * Ahr(t, 0.04f, 0.31f, 0.15f);
        out.l[i] += v;
        out.r[i] += v;
    }
    // The hit lands as the growl breaks off.
    const float hit = 0.38f;
    AddWrapped(out, Thump(130.0f, 50.0f, 0.09f, 1.2f), Frames(hit), 1.0f, false);
    AddRumble(out, hit, 2500.0f, 1.2f, 0.001f, 0.04f, 63);
    AddNoiseBurst(out, hit, 1200.0f, 0.4f, 1.5f, 0.001f, 0.025f, 0.2f, 67);

    Stereo wet = ReverbWet(out, 0.5f, 0.5f, false);
    AddWrapped(out, wet, 0, 0.3f, false);
    Finish(out, 0.85f, 0.25f);
    return out;
}
