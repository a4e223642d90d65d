// Synthesis toolkit of the asset generator: stereo sample buffers, seeded noise, band-limited
// oscillators, filters, envelopes and a reverb, all at 44100 Hz.
// Depends only on the C++ standard library. Everything is deterministic: the same calls give the same
// samples, so regenerated sound files come out identical.
//
// Loops: a Stereo buffer can be treated as one period of a loop. AddWrapped adds a note's samples
// modulo the loop length, and ReverbWet and EchoWet with loop set run the loop several times and keep
// the last pass, so a note or an echo that rings past the end reappears at the start and the wrap has
// no seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

const int kSampleRate = 44100;
const float kPi = 3.14159265358979f;

/// Two channels of samples in -1..1 (nominally), each of the same length.
struct Stereo
{
    std::vector<float> l;
    std::vector<float> r;

    Stereo() = default;
    /// A silent buffer of frames samples per channel.
    explicit Stereo(size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t size() const { return l.size(); }
};

/// Seconds to samples (rounded to the nearest sample).
size_t Frames(double seconds);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
float MidiHz(float note);
/// Decibels to a linear gain.
float DbGain(float db);

/// Small seeded generator (xorshift-multiply); the same seed gives the same sequence.
class Rng
{
  public:
    explicit Rng(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    /// Uniform in [0, 1).
    float Uniform();
    /// Uniform in [-1, 1).
    float Signed() { return Uniform() * 2.0f - 1.0f; }
    /// Uniform integer in [0, n).
    int Below(int n);

  private:
    uint64_t m_state;
};

/// Band-limited sawtooth (polyBLEP) at a frequency that may change every sample.
class Saw
{
  public:
    explicit Saw(double phase = 0.0) : m_phase(phase) {}
    /// Next sample in -1..1 for frequency hz.
    float Next(float hz);

  private:
    double m_phase; // double, so a drone held over a whole loop ends in phase
};

/// Phase-accumulating sine; the frequency may change every sample.
class Sine
{
  public:
    explicit Sine(double phase = 0.0) : m_phase(phase) {}
    /// Next sample in -1..1 for frequency hz.
    float Next(float hz);

  private:
    double m_phase;
};

/// Two-pole state-variable filter (Chamberlin, oversampled twice so cutoffs up to ~8 kHz stay stable).
class Svf
{
  public:
    /// Cutoff in Hz, resonance 0 (none) .. ~0.95 (ringing).
    void Set(float hz, float resonance);
    /// Filters one sample; results are read back with Low/Band/High.
    void Run(float in);
    float Low() const { return m_low; }
    float Band() const { return m_band; }
    float High() const { return m_high; }

  private:
    float m_f = 0.1f;
    float m_q = 1.0f;
    float m_low = 0.0f;
    float m_band = 0.0f;
    float m_high = 0.0f;
};

/// One-pole low-pass smoother.
class OnePole
{
  public:
    /// Cutoff in Hz.
    void Set(float hz);
    float Run(float in);

  private:
    float m_a = 1.0f;
    float m_y = 0.0f;
};

/// Attack-hold-release gain envelope in seconds with raised-cosine ramps, so nothing clicks.
/// Value at time t (seconds from the note's start); 0 before 0 and after attack + hold + release.
float Ahr(float t, float attack, float hold, float release);
/// Exponential decay from 1 with time constant tau seconds after a raised-cosine attack.
float Perc(float t, float attack, float tau);

/// Adds src into dst starting at frame at; with wrap true the index runs modulo dst's length,
/// otherwise samples past the end are dropped. gain applies to both channels.
void AddWrapped(Stereo& dst, const Stereo& src, size_t at, float gain, bool wrap);

/// Stereo reverb (parallel damped combs into series all-passes, decorrelated left and right).
class Reverb
{
  public:
    /// roomSize 0..1 (longer tail), damping 0..1 (darker tail).
    Reverb(float roomSize, float damping);
    /// Processes one frame and returns the wet signal in *outL, *outR.
    void Run(float inL, float inR, float* outL, float* outR);

  private:
    struct Comb
    {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> buf;
        size_t pos = 0;
    };
    std::vector<Comb> m_combs[2];
    std::vector<AllPass> m_allPasses[2];
    float m_feedback;
    float m_damp;
};

/// Wet signal of a reverb over in. With loop true the buffer is a loop: warm-up passes run first, so the
/// tail of the end sounds over the start; otherwise the tail past the end is cut (leave room for it).
Stereo ReverbWet(const Stereo& in, float roomSize, float damping, bool loop);
/// Wet signal of a ping-pong echo (delay in seconds, feedback 0..1, repeats darkened by a low-pass at
/// toneHz), as a loop or not (see ReverbWet).
Stereo EchoWet(const Stereo& in, float seconds, float feedback, float toneHz, bool loop);

/// Largest absolute sample of either channel.
float Peak(const Stereo& buf);
/// Root-mean-square over both channels.
float Rms(const Stereo& buf);
/// Scales the buffer so that its peak is peak (does nothing to silence).
void Normalize(Stereo& buf, float peak);
/// Raised-cosine fade from 0 over the first fadeIn seconds and to 0 over the last fadeOut seconds.
void FadeEdges(Stereo& buf, float fadeIn, float fadeOut);
/// Frequency nudged to a whole number of cycles over loopFrames, so a tone held across the wrap
/// continues in phase.
float LoopHz(float hz, size_t loopFrames);
/// The q-th quantile (0..1) of |x[i+1] - x[i]| over both channels: how far the signal itself moves
/// from one sample to the next.
float StepQuantile(const Stereo& buf, float q);
/// Largest |first - last| sample of either channel: the step a loop takes at its wrap.
float WrapStep(const Stereo& buf);
