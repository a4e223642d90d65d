// The four music loops. Each piece is a score (chords, bass, pulse, melody, textures) rendered into one
// loop period: every note is added modulo the loop length, held tones use whole cycles per loop and the
// echo and reverb run over the loop until they are periodic, so the wrap is seamless.
#include "tools/assetgen/synth_sounds.h"
#include "tools/assetgen/synth_voices.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
struct Chord
{
    float bass;               // MIDI note of the bass
    std::vector<float> notes; // MIDI notes of the pad
};

struct Note
{
    float beat; // from the loop start
    float midi;
    float beats; // length
};

enum class Pulse
{
    None,
    Pluck,     // an arpeggio of soft plucks on the eighths
    Heartbeat, // lub-dub on the given beats of each bar
};

struct Piece
{
    int bpm;
    int beatsPerBar;
    int bars;
    int barsPerChord;
    std::vector<Chord> chords;
    float padCutoff; // Hz, fully open
    float padGain;
    float bassGain;
    float subOctave; // gain of a sine an octave under the bass (0: none)
    Pulse pulse;
    std::vector<float> pulseBeats; // beats within a bar where the pulse sounds
    float pulseGain;
    std::vector<Note> melody;
    float bellRatio;
    float bellDecay;
    float melodyGain;
    float windGain;
    float windHz;    // centre of the wind's band
    float droneMidi; // held through the whole loop (0: none)
    float droneGain;
    float scrapeGain; // metallic scrapes at seeded moments (0: none)
    float reverbSize;
    float reverbDamp;
    float reverbWet;
    float echoWet;
    uint64_t seed;
};

// Beats and bars are whole numbers of samples at these tempos, so the loop length is exact.
size_t BeatFrames(int bpm)
{
    return static_cast<size_t>(kSampleRate * 60 / bpm);
}

// Renders a continuous layer: gen(i) for two loop periods through stateful processing, keeping the
// second, where filters have settled into the periodic state. gen must depend only on i mod n.
Stereo RenderHeld(size_t n, const std::function<void(size_t, float*, float*)>& gen)
{
    Stereo out(n);
    for (size_t i = 0; i < 2 * n; ++i)
    {
        float l = 0.0f;
        float r = 0.0f;
        gen(i, &l, &r);
        if (i >= n)
        {
            out.l[i - n] = l;
            out.r[i - n] = r;
        }
    }
    return out;
}

// Band-passed noise whose band and level drift with slow cycles that fit the loop.
Stereo Wind(size_t n, float centreHz, uint64_t seed)
{
    std::vector<float> noiseL(n);
    std::vector<float> noiseR(n);
    Rng rng(seed);
    for (size_t i = 0; i < n; ++i)
    {
        noiseL[i] = rng.Signed();
        noiseR[i] = rng.Signed();
    }
    Svf fl;
    Svf fr;
    return RenderHeld(n,
                      [&](size_t i, float* l, float* r)
                      {
                          const size_t k = i % n;
                          const double phase = static_cast<double>(k) / static_cast<double>(n);
                          const float sweep = static_cast<float>(std::sin(2.0 * M_PI * 3.0 * phase));
                          const float gust =
                              static_cast<float>(0.55 + 0.45 * std::sin(2.0 * M_PI * 2.0 * phase + 1.3));
                          if (i % 32 == 0)
                          {
                              fl.Set(centreHz * std::pow(2.0f, 0.8f * sweep), 0.75f);
                              fr.Set(centreHz * std::pow(2.0f, -0.8f * sweep), 0.75f);
                          }
                          fl.Run(noiseL[k]);
                          fr.Run(noiseR[k]);
                          *l = gust * fl.Band();
                          *r = gust * fr.Band();
                      });
}

// A low saw drone at whole cycles per loop, under a slowly breathing low-pass.
Stereo Drone(size_t n, float midi)
{
    const float hz = LoopHz(MidiHz(midi), n);
    const float hzBeat = LoopHz(MidiHz(midi) * 1.003f, n);
    Saw a;
    Saw b(0.37);
    Svf fl;
    Svf fr;
    return RenderHeld(n,
                      [&](size_t i, float* l, float* r)
                      {
                          const double phase = static_cast<double>(i % n) / static_cast<double>(n);
                          const float cutoff =
                              160.0f + 110.0f * static_cast<float>(std::sin(2.0 * M_PI * 4.0 * phase));
                          if (i % 32 == 0)
                          {
                              fl.Set(cutoff, 0.4f);
                              fr.Set(cutoff * 1.1f, 0.4f);
                          }
                          const float sa = a.Next(hz);
                          const float sb = b.Next(hzBeat);
                          fl.Run(sa + 0.5f * sb);
                          fr.Run(sb + 0.5f * sa);
                          *l = fl.Low();
                          *r = fr.Low();
                      });
}

// A metallic scrape: noise through two ringing bands that slide, swelling in and out.
Stereo Scrape(float seconds, float hz, uint64_t seed)
{
    Rng rng(seed);
    Stereo out(Frames(seconds));
    Svf a;
    Svf b;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / kSampleRate;
        const float x = t / seconds;
        if (i % 32 == 0)
        {
            a.Set(hz * (1.0f + 0.25f * x), 0.96f);
            b.Set(hz * 2.76f * (1.0f - 0.15f * x), 0.95f);
        }
        const float noise = rng.Signed();
        a.Run(noise);
        b.Run(noise);
        const float env = Ahr(t, seconds * 0.4f, seconds * 0.1f, seconds * 0.5f);
        const float v = env * (a.Band() + 0.6f * b.Band());
        out.l[i] = v * (0.5f + 0.5f * x);
        out.r[i] = v * (1.0f - 0.5f * x);
    }
    return out;
}

Stereo Render(const Piece& p)
{
    const size_t beat = BeatFrames(p.bpm);
    const float beatSec = static_cast<float>(beat) / kSampleRate;
    const size_t n = beat * static_cast<size_t>(p.beatsPerBar * p.bars);
    Rng rng(p.seed);

    Stereo pads(n);
    Stereo bass(n);
    Stereo pulse(n);
    Stereo melody(n);

    const float chordBeats = static_cast<float>(p.beatsPerBar * p.barsPerChord);
    const int chordCount = p.bars / p.barsPerChord;
    for (int c = 0; c < chordCount; ++c)
    {
        const Chord& chord = p.chords[static_cast<size_t>(c) % p.chords.size()];
        const size_t at = static_cast<size_t>(c) * static_cast<size_t>(chordBeats) * beat;
        // Each chord swells in under the end of the one before and rings out over the next.
        const float hold = chordBeats * beatSec;
        for (float note : chord.notes)
            AddWrapped(pads,
                       PadNote(note, hold, 0.35f * hold, 0.45f * hold, p.padCutoff, 7.0f, rng.Below(1 << 30)),
                       at, p.padGain / static_cast<float>(chord.notes.size()), true);
        AddWrapped(bass, BassNote(chord.bass, hold, 0.15f * hold, 0.3f * hold), at, p.bassGain, true);
        if (p.subOctave > 0.0f)
            AddWrapped(bass, BassNote(chord.bass - 12.0f, hold, 0.3f * hold, 0.3f * hold), at, p.subOctave,
                       true);

        for (int bar = 0; bar < p.barsPerChord; ++bar)
        {
            const size_t barAt = at + static_cast<size_t>(bar * p.beatsPerBar) * beat;
            if (p.pulse == Pulse::Pluck)
            {
                // Chord tones up and down an octave, one per eighth.
                const std::vector<float>& t = chord.notes;
                const int steps = p.beatsPerBar * 2;
                for (int e = 0; e < steps; ++e)
                {
                    const size_t idx = static_cast<size_t>(e < steps / 2 ? e : steps - e) % t.size();
                    const float midi = t[idx] + 12.0f;
                    const float accent = e % 4 == 0 ? 1.0f : 0.7f;
                    AddWrapped(pulse, Pluck(midi, 1.6f, 0.35f, e % 2 ? 0.4f : -0.4f, rng.Below(1 << 30)),
                               barAt + static_cast<size_t>(e) * beat / 2, p.pulseGain * accent, true);
                }
            }
            else if (p.pulse == Pulse::Heartbeat)
            {
                for (float b : p.pulseBeats)
                {
                    const size_t hit = barAt + static_cast<size_t>(b * static_cast<float>(beat));
                    AddWrapped(pulse, Thump(62.0f, 41.0f, 0.11f, 1.0f), hit, p.pulseGain, true);
                    AddWrapped(pulse, Thump(55.0f, 38.0f, 0.09f, 1.0f), hit + Frames(0.24f),
                               0.65f * p.pulseGain, true);
                    // An octave-up knock, so the beat carries on small speakers too.
                    AddWrapped(pulse, Thump(130.0f, 85.0f, 0.04f, 1.0f), hit, 0.3f * p.pulseGain, true);
                }
            }
        }
    }

    for (const Note& m : p.melody)
    {
        const float pan = rng.Signed() * 0.5f;
        const float decay = std::max(p.bellDecay, 0.5f * m.beats * beatSec);
        AddWrapped(melody, Bell(m.midi, decay, p.bellRatio, pan, rng.Below(1 << 30)),
                   static_cast<size_t>(m.beat * static_cast<float>(beat)), p.melodyGain, true);
    }

    Stereo textures(n);
    if (p.windGain > 0.0f)
        AddWrapped(textures, Wind(n, p.windHz, p.seed + 11), 0, p.windGain, true);
    if (p.droneMidi > 0.0f)
        AddWrapped(textures, Drone(n, p.droneMidi), 0, p.droneGain, true);
    if (p.scrapeGain > 0.0f)
    {
        for (int s = 0; s < 3; ++s)
        {
            const size_t at = static_cast<size_t>(rng.Uniform() * static_cast<float>(n));
            AddWrapped(textures,
                       Scrape(3.0f + 2.0f * rng.Uniform(), 300.0f + 500.0f * rng.Uniform(), p.seed + s), at,
                       p.scrapeGain, true);
        }
    }

    // The melody echoes on the dotted eighth; everything but the bass is sent to the hall.
    const Stereo echo = EchoWet(melody, 0.75f * beatSec, 0.45f, 2500.0f, true);
    AddWrapped(melody, echo, 0, p.echoWet, false);

    Stereo mix(n);
    AddWrapped(mix, pads, 0, 1.0f, false);
    AddWrapped(mix, bass, 0, 1.0f, false);
    AddWrapped(mix, pulse, 0, 1.0f, false);
    AddWrapped(mix, melody, 0, 1.0f, false);
    AddWrapped(mix, textures, 0, 1.0f, false);

    Stereo send(n);
    AddWrapped(send, pads, 0, 1.0f, false);
    AddWrapped(send, melody, 0, 1.0f, false);
    AddWrapped(send, pulse, 0, 0.3f, false);
    AddWrapped(send, textures, 0, 0.5f, false);
    AddWrapped(mix, ReverbWet(send, p.reverbSize, p.reverbDamp, true), 0, p.reverbWet, false);

    // Music sits under the effects, which share the same volume.
    Normalize(mix, 0.5f);
    return mix;
}

Piece MenuPiece()
{
    Piece p{};
    p.bpm = 70;
    p.beatsPerBar = 4;
    p.bars = 16;
    p.barsPerChord = 2;
    // Am(add9) Fmaj7 Dm9 E, then Am7 F G E7 back into the top.
    p.chords = {{45, {57, 60, 64, 71}}, {41, {57, 60, 64, 65}}, {38, {53, 57, 60, 64}},
                {40, {52, 56, 59, 64}}, {45, {55, 60, 64, 69}}, {41, {53, 57, 60, 65}},
                {43, {55, 59, 62, 67}}, {40, {52, 56, 59, 62}}};
    p.padCutoff = 2400.0f;
    p.padGain = 0.9f;
    p.bassGain = 0.35f;
    p.pulse = Pulse::Pluck;
    p.pulseGain = 0.22f;
    p.melody = {{8, 76, 2},  {10, 74, 1}, {11, 72, 1},    {12, 71, 4},       {20, 72, 2}, {22, 71, 1},
                {23, 69, 1}, {24, 69, 6}, {32, 76, 1.5f}, {33.5f, 77, 0.5f}, {34, 76, 2}, {36, 72, 4},
                {40, 74, 2}, {42, 72, 1}, {43, 71, 1},    {44, 67, 4},       {48, 72, 2}, {50, 71, 2},
                {52, 69, 2}, {54, 71, 2}, {56, 68, 4}};
    p.bellRatio = 3.5f;
    p.bellDecay = 0.9f;
    p.melodyGain = 0.3f;
    p.reverbSize = 0.85f;
    p.reverbDamp = 0.4f;
    p.reverbWet = 1.6f;
    p.echoWet = 0.35f;
    p.seed = 101;
    return p;
}

Piece LevelPiece(int level)
{
    Piece p{};
    p.beatsPerBar = 4;
    p.barsPerChord = 2;
    p.pulse = Pulse::Heartbeat;
    p.reverbDamp = 0.5f;
    p.echoWet = 0.3f;
    if (level <= 1)
    {
        // D minor: Dm Bb Gm A(sus), then Dm Bb Eb A7 - the flat second darkens the turn.
        p.bpm = 63;
        p.bars = 16;
        p.chords = {{38, {50, 57, 62, 65}}, {34, {50, 53, 58, 62}}, {31, {50, 55, 58, 62}},
                    {33, {52, 57, 62, 64}}, {38, {50, 57, 60, 65}}, {34, {50, 53, 58, 65}},
                    {39, {51, 55, 58, 63}}, {33, {49, 55, 57, 64}}};
        p.padCutoff = 1500.0f;
        p.padGain = 0.9f;
        p.bassGain = 0.4f;
        p.pulseBeats = {0.0f};
        p.pulseGain = 0.35f;
        p.melody = {{8, 74, 3},  {11, 72, 1}, {12, 70, 4}, {24, 69, 2}, {26, 70, 1}, {27, 69, 1},
                    {28, 64, 4}, {40, 74, 2}, {42, 75, 2}, {44, 74, 4}, {56, 73, 3}, {59, 69, 4}};
        p.bellRatio = 3.5f;
        p.bellDecay = 1.2f;
        p.melodyGain = 0.25f;
        p.windGain = 0.05f;
        p.windHz = 500.0f;
        p.reverbSize = 0.88f;
        p.reverbWet = 1.7f;
        p.seed = 201;
    }
    else if (level == 2)
    {
        // C phrygian: Cm Db Bbm Cm Ab G(b9) - lower voicings, a closer filter, a drone under it.
        p.bpm = 56;
        p.bars = 12;
        p.chords = {{36, {48, 55, 60, 63}}, {37, {49, 56, 61, 65}}, {34, {49, 53, 58, 61}},
                    {36, {48, 55, 60, 62}}, {32, {48, 51, 56, 60}}, {31, {47, 50, 56, 59}}};
        p.padCutoff = 900.0f;
        p.padGain = 0.9f;
        p.bassGain = 0.45f;
        p.subOctave = 0.2f;
        p.pulseBeats = {0.0f, 2.0f};
        p.pulseGain = 0.45f;
        p.melody = {{6, 67, 3}, {9, 68, 3}, {22, 63, 2}, {24, 61, 6}, {38, 67, 2}, {40, 66, 4}};
        p.bellRatio = 2.76f;
        p.bellDecay = 1.6f;
        p.melodyGain = 0.22f;
        p.windGain = 0.09f;
        p.windHz = 350.0f;
        p.droneMidi = 24.0f;
        p.droneGain = 0.12f;
        p.reverbSize = 0.92f;
        p.reverbDamp = 0.6f;
        p.reverbWet = 1.8f;
        p.seed = 301;
    }
    else
    {
        // B locrian clusters over a low drone; the heart beats on every beat.
        p.bpm = 50;
        p.bars = 12;
        p.chords = {{35, {47, 50, 53, 54}}, {36, {48, 52, 55, 59}}, {35, {47, 50, 53, 56}},
                    {29, {53, 57, 59, 60}}, {35, {47, 48, 53, 55}}, {36, {47, 48, 54, 56}}};
        p.padCutoff = 520.0f;
        p.padGain = 1.0f;
        p.bassGain = 0.45f;
        p.subOctave = 0.3f;
        p.pulseBeats = {0.0f, 1.0f, 2.0f, 3.0f};
        p.pulseGain = 0.45f;
        p.melody = {{10, 59, 6}, {26, 60, 6}, {42, 65, 6}};
        p.bellRatio = 1.41f;
        p.bellDecay = 2.0f;
        p.melodyGain = 0.2f;
        p.windGain = 0.12f;
        p.windHz = 220.0f;
        p.droneMidi = 23.0f;
        p.droneGain = 0.18f;
        p.scrapeGain = 0.05f;
        p.reverbSize = 0.95f;
        p.reverbDamp = 0.7f;
        p.reverbWet = 1.9f;
        p.seed = 401;
    }
    return p;
}
} // namespace

Stereo MenuMusic()
{
    return Render(MenuPiece());
}

Stereo LevelMusic(int level)
{
    return Render(LevelPiece(level));
}
