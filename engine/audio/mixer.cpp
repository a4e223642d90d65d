// The mixer: sums every playing channel in float at its clamped volume and pan, resampling streams of other
// rates linearly, and writes signed 16-bit frames limited to the sample range, so a loud sum clips instead of
// wrapping around. Runs under the device lock and allocates nothing.
#include "engine/audio/audio_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Decode steps the mixer may take for one channel in one block when the game thread has not kept the ring
// filled; bounds the time the callback can spend on a stream that yields nothing.
constexpr int kMixerDecodeSteps = 4;

float ClampVolume(float volume)
{
    if (!(volume > 0.0f)) // negative and NaN are silence
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

// Left and right gains of a channel: its clamped volume times the equal-power pan law of audio.h. The
// centre is exactly 1 on both sides, so an unpanned sound is mixed as before panning existed.
void ChannelGains(const QXAudioChannelSlot& slot, float* left, float* right)
{
    const float volume = ClampVolume(slot.volume);
    const float pan = slot.pan > 1.0f ? 1.0f : (slot.pan < -1.0f ? -1.0f : slot.pan);
    if (pan == 0.0f || std::isnan(pan)) // NaN passes both comparisons above: the centre
    {
        *left = volume;
        *right = volume;
        return;
    }
    const double angle = (static_cast<double>(pan) + 1.0) * 0.78539816339744831; // pi / 4
    *left = volume * static_cast<float>(std::sqrt(2.0) * std::cos(angle));
    *right = volume * static_cast<float>(std::sqrt(2.0) * std::sin(angle));
}

// Adds frames frames of slot's stream into mix, advancing the stream; marks the slot finished when its
// stream has played out. Each ring frame carries the rate of the link it came from, so the links of a
// chained file are each resampled at their own rate.
void MixChannel(QXAudioChannelSlot& slot, float* mix, int frames)
{
    QXAudioStream* stream = slot.stream;
    float gainL = 0.0f;
    float gainR = 0.0f;
    ChannelGains(slot, &gainL, &gainR);
    const float* ring = stream->ring;
    const float* steps = stream->steps;
    constexpr std::uint64_t mask = kQXAudioRingFrames - 1;
    int decodes = 0;
    int done = 0;
    while (done < frames)
    {
        std::uint64_t ready = stream->writeFrame - stream->readFrame;
        // One frame at the output's rate is copied as it is; anything else needs the next frame too.
        const bool copy = ready > 0 && slot.phase == 0.0 && steps[stream->readFrame & mask] == 1.0f;
        if (ready < (copy ? 1u : 2u) && !stream->ended)
        {
            if (decodes == kMixerDecodeSteps)
                return; // the ring ran dry: silence for the rest of this block
            ++decodes;
            QXAudioStreamDecodeStep(stream);
            continue;
        }
        if (ready == 0)
        {
            slot.finished = true; // ended, and every frame has been heard
            return;
        }
        if (copy)
        {
            // Same rate: frames are copied one for one, up to the ring's wrap or a link of another rate.
            int count =
                static_cast<int>(std::min<std::uint64_t>(ready, static_cast<std::uint64_t>(frames - done)));
            int at = static_cast<int>(stream->readFrame & mask);
            count = std::min(count, kQXAudioRingFrames - at);
            int run = count;
            if (stream->otherRateEnd > stream->readFrame)
            {
                run = 1;
                while (run < count && steps[at + run] == 1.0f)
                    ++run;
            }
            const float* from = ring + 2 * at;
            float* to = mix + 2 * done;
            for (int i = 0; i < run; ++i)
            {
                to[2 * i] += from[2 * i] * gainL;
                to[2 * i + 1] += from[2 * i + 1] * gainR;
            }
            stream->readFrame += static_cast<std::uint64_t>(run);
            done += run;
            continue;
        }
        // Another rate: interpolate between the current frame and the next, stepping by the current
        // frame's rate. The last frame of a stream that has ended has no next one and is held.
        while (done < frames && stream->writeFrame != stream->readFrame)
        {
            std::uint64_t left = stream->writeFrame - stream->readFrame;
            if (left < 2 && !stream->ended)
                break;
            const float* a = ring + 2 * (stream->readFrame & mask);
            const float* b = left >= 2 ? ring + 2 * ((stream->readFrame + 1) & mask) : a;
            float t = static_cast<float>(slot.phase);
            mix[2 * done] += (a[0] + (b[0] - a[0]) * t) * gainL;
            mix[2 * done + 1] += (a[1] + (b[1] - a[1]) * t) * gainR;
            ++done;
            slot.phase += steps[stream->readFrame & mask];
            auto advance = static_cast<std::uint64_t>(slot.phase);
            slot.phase -= static_cast<double>(advance);
            stream->readFrame += std::min(advance, left);
            if (slot.phase == 0.0 && stream->writeFrame != stream->readFrame &&
                steps[stream->readFrame & mask] == 1.0f)
                break; // back at the output's rate, on a frame boundary: copy again
        }
    }
}

short ToSample(float value)
{
    float scaled = value * 32768.0f;
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<short>(std::lrint(scaled));
}

} // namespace

void QXAudioMixInto(QXAudioSystem* system, short* out, int frames)
{
    while (frames > 0)
    {
        int block = std::min(frames, kQXAudioMixBlock);
        float* mix = system->mixBuffer;
        std::memset(mix, 0, sizeof(float) * 2 * static_cast<size_t>(block));
        for (int i = 0; i < system->channelCount; ++i)
        {
            QXAudioChannelSlot& slot = system->channels[i];
            if (slot.stream && !slot.paused && !slot.finished)
                MixChannel(slot, mix, block);
        }
        for (int i = 0; i < 2 * block; ++i)
            out[i] = ToSample(mix[i]);
        out += 2 * block;
        frames -= block;
    }
}

int QXAudioSystemMix(QXAudioSystem* system, short* out, int frames)
{
    if (!system || !out || frames < 0 || system->device)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (!system->ready)
        return QX_AUDIO_ERR_NOT_READY;
    QXAudioMixInto(system, out, frames);
    return QX_AUDIO_OK;
}
