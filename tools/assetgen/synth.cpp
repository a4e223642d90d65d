/*
 * Turns frequencies, envelope times and noise into samples, then mixes, colours and measures whole
 * stereo buffers. The generators and filters advance one sample per call and carry their state in
 * the object, so each independent voice or channel needs its own, and calls must follow time
 * order. The buffer functions loop up to size(), which is the length of l alone, so r must be just
 * as long. Peak and Rms report levels, while StepQuantile and WrapStep together show whether a
 * loop's seam stands out from its ordinary sample-to-sample movement.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>

size_t Frames(double seconds)
{
    // Zero and negative times give 0 frames; a negative value cast to size_t would become a huge
    // length.
    return seconds <= 0.0 ? 0 : static_cast<size_t>(std::lround(seconds * kSampleRate));
}

float MidiHz(float note)
{
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

float DbGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

float Rng::Uniform()
{
    // A state of 0 would stay 0 through every shift, which is why the constructor adds 1: seed 0
    // starts from state 1.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    const uint64_t x = m_state * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding cannot
    // lift it to 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

int Rng::Below(int n)
{
    // Above 2^24 the float form of n can round upwards, so the product is capped at n - 1. n must
    // be at least 1: 0 would return -1.
    return std::min(n - 1, static_cast<int>(Uniform() * static_cast<float>(n)));
}

// The polyBLEP residual smooths the saw's reset over one sample on each side, which removes most of
// the aliasing a naive ramp has.
static float PolyBlep(float t, float dt)
{
    // t is the phase and dt its step per sample. At t = 0 the residual is -1, so Saw outputs -1 +
    // 1 = 0, the middle of the jump; just before the reset it nears +1 and again pulls the output
    // to 0.
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Saw::Next(float hz)
{
    // The cap of 0.5 keeps the two smoothed zones from overlapping and lets a single subtraction
    // bring the phase back below 1.
    const double dt = std::min(0.5, static_cast<double>(hz) / kSampleRate);
    const float t = static_cast<float>(m_phase);
    const float out = 2.0f * t - 1.0f - PolyBlep(t, static_cast<float>(dt));
    m_phase += dt;
    if (m_phase >= 1.0)
        m_phase -= 1.0;
    return out;
}

float Sine::Next(float hz)
{
    const float out = static_cast<float>(std::sin(2.0 * M_PI * m_phase));
    m_phase += static_cast<double>(hz) / kSampleRate;
    if (m_phase >= 1.0)
        m_phase -= 1.0;
    return out;
}

void Svf::Set(float hz, float resonance)
{
    const float clamped = std::clamp(hz, 10.0f, 8000.0f);
    // The divisor holds twice the sample rate because Run takes two steps per sample. At the 8000
    // Hz limit m_f is about 0.56.
    m_f = 2.0f * std::sin(kPi * clamped / (2.0f * kSampleRate));
    // m_q is the damping: 2 without resonance, 0.06 at the 0.97 limit. It stays above 0, so
    // ringing still loses energy.
    m_q = 2.0f * (1.0f - std::clamp(resonance, 0.0f, 0.97f));
}

void Svf::Run(float in)
{
    for (int i = 0; i < 2; ++i)
    {
        // The order matters: low uses the previous band, high uses the new low, and band then uses
        // the new high. The same input is held for both steps.
        m_low += m_f * m_band;
        m_high = in - m_low - m_q * m_band;
        m_band += m_f * m_high;
    }
}

void OnePole::Set(float hz)
{
    // The share of the gap to the input closed per sample: about 0.13 at 1000 Hz, and 0 at 0 Hz,
    // where the output holds still.
    m_a = 1.0f - std::exp(-2.0f * kPi * hz / kSampleRate);
}

float OnePole::Run(float in)
{
    m_y += m_a * (in - m_y);
    return m_y;
}

static float RaisedCosine(float x)
{
    return 0.5f - 0.5f * std::cos(kPi * std::clamp(x, 0.0f, 1.0f));
}

float Ahr(float t, float attack, float hold, float release)
{
    // Leaving here at the end time also means a release of 0 is never divided by. With attack 0.1,
    // hold 0.2 and release 0.4, t = 0.5 is halfway down the release and gives 0.5.
    if (t < 0.0f || t >= attack + hold + release)
        return 0.0f;
    if (t < attack)
        return RaisedCosine(t / attack);
    if (t < attack + hold)
        return 1.0f;
    return 1.0f - RaisedCosine((t - attack - hold) / release);
}

float Perc(float t, float attack, float tau)
{
    if (t < 0.0f)
        return 0.0f;
    if (t < attack)
        return RaisedCosine(t / attack);
    // Starts at 1, where the attack ramp ends, so the two parts join without a jump. It only
    // approaches 0 (0.37 after one tau), so a buffer cut during the decay still ends on a step
    // unless faded.
    return std::exp(-(t - attack) / tau);
}

void AddWrapped(Stereo& dst, const Stereo& src, size_t at, float gain, bool wrap)
{
    const size_t n = dst.size();
    if (n == 0)
        return;
    for (size_t i = 0; i < src.size(); ++i)
    {
        size_t j = at + i;
        if (j >= n)
        {
            if (!wrap)
                break;
            // The modulo also folds a src longer than dst several times over: with n = 100 and at
            // = 90, source frame 25 lands on 15.
            j %= n;
        }
        dst.l[j] += gain * src.l[i];
        dst.r[j] += gain * src.r[i];
    }
}

// Comb and all-pass lengths in samples at 44.1 kHz (mutually prime-ish, as in the classic design);
// the right channel is offset by a few samples to decorrelate the two sides.
static const int kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
static const int kAllPassLengths[4] = {556, 441, 341, 225};
static const int kStereoSpread = 23;

// Feedback runs from 0.7 to 0.98; staying below 1 is what makes the comb tails die away.
Reverb::Reverb(float roomSize, float damping)
    : m_feedback(0.7f + 0.28f * std::clamp(roomSize, 0.0f, 1.0f)), m_damp(std::clamp(damping, 0.0f, 1.0f))
{
    for (int side = 0; side < 2; ++side)
    {
        for (int len : kCombLengths)
        {
            Comb c;
            c.buf.assign(static_cast<size_t>(len + side * kStereoSpread), 0.0f);
            m_combs[side].push_back(c);
        }
        for (int len : kAllPassLengths)
        {
            AllPass a;
            a.buf.assign(static_cast<size_t>(len + side * kStereoSpread), 0.0f);
            m_allPasses[side].push_back(a);
        }
    }
}

void Reverb::Run(float inL, float inR, float* outL, float* outR)
{
    // Both sides get the same mono sum, so their difference comes only from the buffer lengths.
    // The small factor makes room for eight combs adding up, each building on its own feedback.
    const float input = (inL + inR) * 0.015f;
    float out[2] = {0.0f, 0.0f};
    for (int side = 0; side < 2; ++side)
    {
        for (Comb& c : m_combs[side])
        {
            // Reading before overwriting gives a delay of exactly the buffer length. The undamped
            // y goes to the output; only the fed-back part passes through the low-pass in store.
            const float y = c.buf[c.pos];
            c.store = y * (1.0f - m_damp) + c.store * m_damp;
            c.buf[c.pos] = input + c.store * m_feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            out[side] += y;
        }
        for (AllPass& a : m_allPasses[side])
        {
            // The all-passes run in series, so out[side] is the input of one and then the input of
            // the next.
            const float y = a.buf[a.pos];
            a.buf[a.pos] = out[side] + y * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            out[side] = y - out[side];
        }
    }
    *outL = out[0];
    *outR = out[1];
}

// Passes run over a loop before the kept one: enough for every tail here to die away below 16 bits.
static const int kWarmUpPasses = 2;

Stereo ReverbWet(const Stereo& in, float roomSize, float damping, bool loop)
{
    // One Reverb serves all passes: its tail carries over while wet is overwritten each time.
    Reverb rev(roomSize, damping);
    Stereo wet(in.size());
    const int passes = loop ? kWarmUpPasses + 1 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < in.size(); ++i)
            rev.Run(in.l[i], in.r[i], &wet.l[i], &wet.r[i]);
    return wet;
}

Stereo EchoWet(const Stereo& in, float seconds, float feedback, float toneHz, bool loop)
{
    // At least one frame, since pos is taken modulo delay and indexes the lines.
    const size_t delay = std::max<size_t>(1, Frames(seconds));
    std::vector<float> lineL(delay, 0.0f);
    std::vector<float> lineR(delay, 0.0f);
    OnePole toneL;
    OnePole toneR;
    toneL.Set(toneHz);
    toneR.Set(toneHz);
    Stereo wet(in.size());
    size_t pos = 0;
    const int passes = loop ? kWarmUpPasses + 1 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        for (size_t i = 0; i < in.size(); ++i)
        {
            const float outL = lineL[pos];
            const float outR = lineR[pos];
            // Ping-pong: the input enters on the left, each repeat crosses to the other side.
            lineL[pos] = toneL.Run(0.5f * (in.l[i] + in.r[i]) + outR * feedback);
            // Only the left line feeds the right one. With 0.25 s and feedback 0.5, a click is
            // heard left at 0.25 s, right at 0.5 s at half level and left at 0.75 s at a quarter,
            // before the tone filter's loss.
            lineR[pos] = toneR.Run(outL * feedback);
            pos = (pos + 1) % delay;
            wet.l[i] = outL;
            wet.r[i] = outR;
        }
    }
    return wet;
}

float Peak(const Stereo& buf)
{
    float peak = 0.0f;
    for (size_t i = 0; i < buf.size(); ++i)
        peak = std::max({peak, std::fabs(buf.l[i]), std::fabs(buf.r[i])});
    return peak;
}

float Rms(const Stereo& buf)
{
    if (buf.size() == 0)
        return 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < buf.size(); ++i)
        sum += static_cast<double>(buf.l[i]) * buf.l[i] + static_cast<double>(buf.r[i]) * buf.r[i];
    return static_cast<float>(std::sqrt(sum / (2.0 * buf.size())));
}

void Normalize(Stereo& buf, float peak)
{
    const float current = Peak(buf);
    if (current <= 0.0f)
        return;
    const float g = peak / current;
    for (size_t i = 0; i < buf.size(); ++i)
    {
        buf.l[i] *= g;
        buf.r[i] *= g;
    }
}

void FadeEdges(Stereo& buf, float fadeIn, float fadeOut)
{
    const size_t n = buf.size();
    // Each fade is limited to the buffer; where the two overlap, both gains multiply.
    const size_t in = std::min(n, Frames(fadeIn));
    const size_t out = std::min(n, Frames(fadeOut));
    for (size_t i = 0; i < in; ++i)
    {
        const float g = RaisedCosine(static_cast<float>(i) / static_cast<float>(in));
        buf.l[i] *= g;
        buf.r[i] *= g;
    }
    for (size_t i = 0; i < out; ++i)
    {
        // i counts back from the last sample, which ends at exactly 0.
        const float g = RaisedCosine(static_cast<float>(i) / static_cast<float>(out));
        buf.l[n - 1 - i] *= g;
        buf.r[n - 1 - i] *= g;
    }
}

float LoopHz(float hz, size_t loopFrames)
{
    const double seconds = static_cast<double>(loopFrames) / kSampleRate;
    // At least one cycle, so a very low pitch does not become 0 Hz. Over 88200 frames (2 s), 110.3
    // Hz makes 220.6 cycles, rounded to 221, giving 110.5 Hz. loopFrames must not be 0.
    const double cycles = std::max(1.0, std::round(hz * seconds));
    return static_cast<float>(cycles / seconds);
}

float StepQuantile(const Stereo& buf, float q)
{
    std::vector<float> steps;
    steps.reserve(2 * buf.size());
    for (size_t i = 1; i < buf.size(); ++i)
    {
        steps.push_back(std::fabs(buf.l[i] - buf.l[i - 1]));
        steps.push_back(std::fabs(buf.r[i] - buf.r[i - 1]));
    }
    if (steps.empty())
        return 0.0f;
    // Rounds down to a rank: 101 frames give 200 steps, and q = 0.99 picks index 197. nth_element
    // places just that rank, without a full sort.
    const size_t k = static_cast<size_t>(std::clamp(q, 0.0f, 1.0f) * static_cast<float>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
    return steps[k];
}

float WrapStep(const Stereo& buf)
{
    if (buf.size() == 0)
        return 0.0f;
    return std::max(std::fabs(buf.l.front() - buf.l.back()), std::fabs(buf.r.front() - buf.r.back()));
}
