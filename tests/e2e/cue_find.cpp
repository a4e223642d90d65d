// gloamfell_cue_find: where a sound file is heard in a recording, for the whole-program sound checks.
//   gloamfell_cue_find RAW SOUND FROM TO [SKIP]
// RAW is a recording as SDL's disk driver writes it (signed 16-bit stereo at 44100 Hz); SOUND a file the
// game plays, decoded through the Quorvix audio layer. Searches the onsets FROM to TO (seconds into RAW)
// for the one where the recording, both sides summed, best matches a quarter second of the sound from
// SKIP seconds into it (0 unless given: a later part tells a sound from another that starts with it), and
// prints "ONSET SCORE": the sound's onset in seconds (three decimals) and the normalised correlation there
// (1 is the sound alone, exactly). Exit status 1 when a file cannot be read or the window is empty.
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
const int kRate = QX_AUDIO_RATE;
const int kMatchFrames = kRate / 4;

// A quarter second of the sound from frame skip on, as the mixer plays it at volume 1, both sides summed.
std::vector<float> Decode(const char* path, int skip)
{
    std::vector<float> mono;
    QXAudioSystem* system = nullptr;
    QXAudioSystemCreate(&system);
    QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT);
    QXAudioStream* stream = nullptr;
    QXAudioChannel* channel = nullptr;
    if (QXAudioCreateStream(system, path, QX_AUDIO_MODE_HARDWARE, &stream) == QX_AUDIO_OK &&
        QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel) == QX_AUDIO_OK)
    {
        std::vector<short> pcm(2 * static_cast<size_t>(skip + kMatchFrames));
        for (int done = 0; done < skip + kMatchFrames; done += 1024)
        {
            QXAudioSystemUpdate(system);
            QXAudioSystemMix(system, pcm.data() + 2 * done, std::min(1024, skip + kMatchFrames - done));
        }
        for (int i = skip; i < skip + kMatchFrames; ++i)
            mono.push_back(static_cast<float>(pcm[2 * i] + pcm[2 * i + 1]) / 65536.0f);
    }
    QXAudioSystemRelease(system);
    return mono;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf(stderr, "usage: gloamfell_cue_find RAW SOUND FROM TO [SKIP]\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "gloamfell_cue_find: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t frames = bytes.size() / 4;
    std::vector<float> rec(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        short l = 0;
        short r = 0;
        std::memcpy(&l, &bytes[4 * i], 2);
        std::memcpy(&r, &bytes[4 * i + 2], 2);
        rec[i] = static_cast<float>(l + r) / 65536.0f;
    }
    const int skip = argc == 6 ? static_cast<int>(std::lround(std::atof(argv[5]) * kRate)) : 0;
    const std::vector<float> ref = Decode(argv[2], std::max(0, skip));
    double refEnergy = 0.0;
    for (float v : ref)
        refEnergy += static_cast<double>(v) * v;
    const long from = std::lround(std::atof(argv[3]) * kRate) + skip;
    const long to = std::min<long>(std::lround(std::atof(argv[4]) * kRate) + skip,
                                   static_cast<long>(frames) - static_cast<long>(ref.size()));
    if (ref.empty() || refEnergy <= 0.0 || from < 0 || to < from)
    {
        std::fprintf(stderr, "gloamfell_cue_find: nothing to search (%s, %s)\n", argv[1], argv[2]);
        return 1;
    }
    long best = from;
    double bestScore = -2.0;
    for (long lag = from; lag <= to; ++lag)
    {
        double dot = 0.0;
        double energy = 0.0;
        for (size_t n = 0; n < ref.size(); ++n)
        {
            const double x = rec[static_cast<size_t>(lag) + n];
            dot += x * ref[n];
            energy += x * x;
        }
        const double score = energy > 0.0 ? dot / std::sqrt(energy * refEnergy) : 0.0;
        if (score > bestScore)
        {
            bestScore = score;
            best = lag;
        }
    }
    std::printf("%.3f %.3f\n", static_cast<double>(best - skip) / kRate, bestScore);
    return 0;
}
