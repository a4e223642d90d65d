// Pulling the mix of a system initialised without output, the way the game drives it (one update per
// 60 Hz frame), and measuring what came out. Depends on the Quorvix audio layer.
#pragma once

#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

/// Output frames one 60 Hz game frame spans.
constexpr int kFrameSpan = QX_AUDIO_RATE / 60;

/// Mixes frames frames (interleaved stereo samples), updating the system before every kFrameSpan frames
/// when update is true; with update false the mixer alone decodes.
inline std::vector<short> Capture(QXAudioSystem* system, int frames, bool update = true)
{
    std::vector<short> out(2 * static_cast<size_t>(frames));
    for (int done = 0; done < frames;)
    {
        int count = std::min(kFrameSpan, frames - done);
        if (update)
            QXAudioSystemUpdate(system);
        QXAudioSystemMix(system, out.data() + 2 * done, count);
        done += count;
    }
    return out;
}

/// Root mean square of one side (0 left, 1 right) over frames [begin, end), full scale 1.
inline double Rms(const std::vector<short>& pcm, int side, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        double v = pcm[2 * i + side] / 32768.0;
        sum += v * v;
    }
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

/// Largest absolute sample over frames [begin, end), both sides.
inline int Peak(const std::vector<short>& pcm, size_t begin, size_t end)
{
    int peak = 0;
    for (size_t i = 2 * begin; i < 2 * end; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    return peak;
}

/// Rising zero crossings of one side over frames [begin, end): the tone's cycles.
inline int RisingCrossings(const std::vector<short>& pcm, int side, size_t begin, size_t end)
{
    int count = 0;
    for (size_t i = begin + 1; i < end; ++i)
    {
        if (pcm[2 * (i - 1) + side] < 0 && pcm[2 * i + side] >= 0)
            ++count;
    }
    return count;
}
