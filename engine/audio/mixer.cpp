// The mixer: sums every playing channel in float at its clamped volume, resampling streams of other rates
// linearly, and writes signed 16-bit frames limited to the sample range, so a loud sum clips instead of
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

// Adds frames frames of slot's stream into mix, advancing the stream; marks the slot finished when its
// stream has played out. Each ring frame carries the rate of the link it came from, so the links of a
// chained file are each resampled at their own rate.
void MixChannel(QXAudioChannelSlot& slot, float* mix, int frames)
{
    QXAudioStream* stream = slot.stream;
    const float volume = ClampVolume(slot.volume);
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
            for (int i = 0; i < 2 * run; ++i)
                to[i] += from[i] * volume;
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
            mix[2 * done] += (a[0] + (b[0] - a[0]) * t) * volume;
            mix[2 * done + 1] += (a[1] + (b[1] - a[1]) * t) * volume;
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
