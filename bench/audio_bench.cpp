// Audio costs: the CPU time of decoding and mixing playing streams as a fraction of the audio time they
// produce, and the heap each open stream holds. The streams play a three-minute stereo 44100 Hz file of
// music-like content (chords of partials over noise) written at start-up.
#include "engine/audio/audio.h"
#include "tests/engine/audio/tone_files.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{

constexpr int kFrameSpan = QX_AUDIO_RATE / 60; // output frames of one 60 Hz game frame

std::string gPaths[2];

void RemoveMusicFiles()
{
    for (const std::string& path : gPaths)
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
}

// A file of seconds length (10 or 180), encoded once per run and removed at exit.
const std::string& MusicFile(long seconds)
{
    std::string* paths = gPaths;
    if (paths[0].empty() && paths[1].empty())
        std::atexit(RemoveMusicFiles);
    std::string& path = paths[seconds > 60 ? 1 : 0];
    if (path.empty())
    {
        path = FixturePath("bench_" + std::to_string(seconds) + "s.ogg");
        ToneSpec tone{44100, 2, 110.0, 164.8, 0.3f, seconds * 44100, 0.4f, 0.05f};
        if (!WriteTone(path, tone))
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
    }
    return path;
}

struct Playing
{
    QXAudioSystem* system = nullptr;
    std::vector<QXAudioStream*> streams;
};

Playing Start(int count, const std::string& path)
{
    Playing p;
    QXAudioSystemCreate(&p.system);
    QXAudioSystemInit(p.system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT);
    for (int i = 0; i < count; ++i)
    {
        QXAudioStream* stream = nullptr;
        QXAudioCreateStream(p.system, path.c_str(), QX_AUDIO_MODE_HARDWARE | QX_AUDIO_MODE_LOOP_NORMAL,
                            &stream);
        QXAudioChannel* channel = nullptr;
        QXAudioPlay(p.system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel);
        QXAudioChannelSetVolume(channel, 1.0f / count);
        p.streams.push_back(stream);
    }
    return p;
}

// Process CPU time since start over the audio time that framesPerIteration frames a loop make.
void ReportCoreFraction(benchmark::State& state, std::clock_t start, int framesPerIteration)
{
    double cpu = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    double audio = static_cast<double>(state.iterations()) * framesPerIteration / QX_AUDIO_RATE;
    state.counters["core_fraction"] = cpu / audio;
}

// One game frame of audio per iteration: the update that refills the rings, then the mix the device
// would pull; then the core fraction reported and the system released.
void MixGameFrames(benchmark::State& state, Playing& p)
{
    std::vector<short> out(2 * kFrameSpan);
    std::clock_t start = std::clock();
    for (auto _ : state)
    {
        QXAudioSystemUpdate(p.system);
        QXAudioSystemMix(p.system, out.data(), kFrameSpan);
        benchmark::DoNotOptimize(out.data());
    }
    ReportCoreFraction(state, start, kFrameSpan);
    QXAudioSystemRelease(p.system);
}

// One game frame of audio per iteration, as MixGameFrames plays it. The counter core_fraction is CPU
// time over the audio time made: 0.05 is 5% of one core.
void BM_MixStreams(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Playing p = Start(count, MusicFile(180));
    MixGameFrames(state, p);
}
BENCHMARK(BM_MixStreams)->Arg(1)->Arg(8)->Arg(32)->MinTime(2.0);

// The same with the game thread absent: the mixer decodes every block itself.
void BM_MixStreamsMixerAlone(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Playing p = Start(count, MusicFile(180));
    std::vector<short> out(2 * 1024);
    std::clock_t start = std::clock();
    for (auto _ : state)
    {
        QXAudioSystemMix(p.system, out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    ReportCoreFraction(state, start, 1024);
    QXAudioSystemRelease(p.system);
}
BENCHMARK(BM_MixStreamsMixerAlone)->Arg(32)->MinTime(2.0);

// Heap held per open, playing stream (decoder state, file buffer, ring), measured with mallinfo2 after a
// second of playing, for a ten-second and a three-minute file: the size must not follow the length.
void BM_MemoryPerStream(benchmark::State& state)
{
    const long seconds = state.range(0);
    const std::string& path = MusicFile(seconds);
    const int count = 32;
    double perStream = 0.0;
    for (auto _ : state)
    {
        size_t before = mallinfo2().uordblks;
        Playing p = Start(count, path);
        std::vector<short> out(2 * kFrameSpan);
        for (int frame = 0; frame < 60; ++frame)
        {
            QXAudioSystemUpdate(p.system);
            QXAudioSystemMix(p.system, out.data(), kFrameSpan);
        }
        size_t after = mallinfo2().uordblks;
        perStream = (static_cast<double>(after) - static_cast<double>(before)) / count;
        QXAudioSystemRelease(p.system);
    }
    state.counters["bytes_per_stream"] = perStream;
}
BENCHMARK(BM_MemoryPerStream)->Arg(10)->Arg(180)->Iterations(1);

// A looping sound of range(0) frames (one frame is the shortest a file can hold), played for one game
// frame of audio per iteration as the game plays it: the cost of a second of sound must not grow as the
// sound gets shorter and its loop turns more often.
void BM_MixLoopedShortSound(benchmark::State& state)
{
    const long frames = state.range(0);
    const std::string path = FixturePath("bench_loop_" + std::to_string(frames) + ".ogg");
    WriteTone(path, ToneSpec{44100, 1, 441.0, 0.0, 0.3f, frames, 0.4f});
    Playing p = Start(1, path);
    MixGameFrames(state, p);
    std::remove(path.c_str());
}
BENCHMARK(BM_MixLoopedShortSound)->Arg(1)->Arg(16)->Arg(44100)->MinTime(1.0);

// Opening (and releasing) a one-second sound followed by range(0) MiB of bytes that are not Ogg pages,
// which the decoder's search for the last page walks through: the time a damaged file costs the game
// thread at load.
void BM_OpenSoundWithTrailingJunk(benchmark::State& state)
{
    const long mebibytes = state.range(0);
    const std::string path = FixturePath("bench_junk_" + std::to_string(mebibytes) + ".ogg");
    WriteTone(path, ToneSpec{44100, 1, 441.0, 0.0, 0.3f, 44100, 0.4f});
    if (std::FILE* file = std::fopen(path.c_str(), "ab"))
    {
        std::vector<unsigned char> junk(1 << 20);
        std::uint32_t x = 12345;
        for (long m = 0; m < mebibytes; ++m)
        {
            for (unsigned char& byte : junk)
            {
                x = x * 1664525u + 1013904223u;
                byte = static_cast<unsigned char>(x >> 24);
            }
            std::fwrite(junk.data(), 1, junk.size(), file);
        }
        std::fclose(file);
    }
    QXAudioSystem* system = nullptr;
    QXAudioSystemCreate(&system);
    QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT);
    for (auto _ : state)
    {
        QXAudioStream* stream = nullptr;
        QXAudioCreateStream(system, path.c_str(), QX_AUDIO_MODE_HARDWARE, &stream);
        QXAudioStreamRelease(stream);
    }
    QXAudioSystemRelease(system);
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenSoundWithTrailingJunk)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
