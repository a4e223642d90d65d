// The layer on a real SDL audio device: SDL's disk driver writes what the device plays to a file, which is
// read back and measured. The game thread is played by this test: one update every 16 ms.
#include "engine/audio/audio.h"
#include "tests/engine/audio/mix_capture.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace
{

// Runs the game thread's part for about seconds of wall-clock time (not a measurement: the device needs
// real time to play).
void RunFrames(QXAudioSystem* system, double seconds)
{
    int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i)
    {
        QXAudioSystemUpdate(system);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

std::vector<short> ReadRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<short> samples(static_cast<size_t>(in.tellg()) / sizeof(short));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(short)));
    return samples;
}

TEST(DeviceOutputTest, TheDiskDriverHearsVolumePauseAndSilence)
{
    const std::string tonePath = FixturePath("device.ogg");
    const std::string rawPath = FixturePath("device.raw");
    ASSERT_TRUE(WriteTone(tonePath, ToneSpec{44100, 1, 441.0, 0.0, 0.5f, 44100, 0.6f}));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);

    QXAudioSystem* system = nullptr;
    ASSERT_EQ(QXAudioSystemCreate(&system), QX_AUDIO_OK);
    int drivers = 0;
    ASSERT_EQ(QXAudioSystemGetNumDrivers(system, &drivers), QX_AUDIO_OK);
    ASSERT_GE(drivers, 1);
    ASSERT_EQ(QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NORMAL), QX_AUDIO_OK);
    EXPECT_EQ(QXAudioSystemMix(system, nullptr, 0), QX_AUDIO_ERR_INVALID_PARAM); // the device pulls, not us
    QXAudioStream* music = nullptr;
    ASSERT_EQ(QXAudioCreateStream(system, tonePath.c_str(), QX_AUDIO_MODE_HARDWARE, &music), QX_AUDIO_OK);
    QXAudioStreamSetMode(music, QX_AUDIO_MODE_LOOP_NORMAL);
    QXAudioChannel* channel = nullptr;
    ASSERT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, music, true, &channel), QX_AUDIO_OK);
    RunFrames(system, 0.2); // started paused: silence

    // Each stage's level: the RMS of the decoded tone (0.354 less the codec's own error) times the volume.
    std::vector<float> reference = DecodeReference(tonePath);
    double squares = 0.0;
    for (size_t i = 0; i < reference.size(); i += 2)
        squares += reference[i] * reference[i];
    const double full = std::sqrt(squares / (reference.size() / 2));
    struct Stage
    {
        float volume;
        bool paused;
        double level;
    };
    const Stage stages[] = {{0.5f, false, full / 2},
                            {-0.3f, false, 0.0},
                            {1.0f, false, full},
                            {1.0f, true, 0.0},
                            {0.5f, false, full / 2}};
    for (const Stage& stage : stages)
    {
        QXAudioChannelSetVolume(channel, stage.volume);
        QXAudioChannelSetPaused(channel, stage.paused);
        RunFrames(system, 0.5);
    }
    QXAudioChannelSetPaused(channel, true);
    RunFrames(system, 0.2);
    EXPECT_EQ(QXAudioSystemRelease(system), QX_AUDIO_OK); // closes the device and its file

    // Cut the recording into 10-cycle windows and keep those that sit on one level (to 3% of full scale):
    // windows across a change mix two levels and are left out. Runs of at least five windows are stages.
    std::vector<short> pcm = ReadRaw(rawPath);
    ASSERT_GT(pcm.size(), 2u * 44100 * 2);
    std::vector<double> runs;
    int runLength = 0;
    double current = -1.0, sum = 0.0;
    auto closeRun = [&]
    {
        if (runLength >= 5)
        {
            double level = sum / runLength;
            if (runs.empty() || std::fabs(runs.back() - level) > 0.03)
                runs.push_back(level);
        }
        runLength = 0;
        sum = 0.0;
    };
    for (size_t begin = 0; begin + 1000 <= pcm.size() / 2; begin += 1000)
    {
        double rms = Rms(pcm, 0, begin, begin + 1000);
        double level = -1.0;
        for (double candidate : {0.0, full / 2, full})
        {
            if (std::fabs(rms - candidate) < 0.03 * full)
                level = candidate;
        }
        if (level != current)
            closeRun();
        current = level;
        if (level >= 0.0)
        {
            ++runLength;
            sum += rms;
        }
    }
    closeRun();
    // Silence before the first play and after the last pause frame the five stages.
    ASSERT_EQ(runs.size(), 7u) << ::testing::PrintToString(runs);
    EXPECT_NEAR(runs[0], 0.0, 1e-9);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(runs[i + 1], stages[i].level, stages[i].level == 0.0 ? 1e-9 : 0.002) << "stage " << i;
    EXPECT_NEAR(runs[6], 0.0, 1e-9);
    EXPECT_NEAR(runs[1] / runs[3], 0.5, 0.01); // volume 0.5 halves the amplitude

    std::remove(tonePath.c_str());
    std::remove(rawPath.c_str());
}

TEST(DeviceOutputTest, WithoutADriverThereIsNoOutputAndNoSound)
{
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    QXAudioSystem* system = nullptr;
    ASSERT_EQ(QXAudioSystemCreate(&system), QX_AUDIO_OK);
    int drivers = -1;
    EXPECT_EQ(QXAudioSystemGetNumDrivers(system, &drivers), QX_AUDIO_OK);
    EXPECT_EQ(drivers, 0);
    // What the game then does not do, and what would happen if it did: nothing, and nothing breaks.
    testing::internal::CaptureStdout();
    EXPECT_EQ(QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NORMAL), QX_AUDIO_ERR_DEVICE);
    testing::internal::GetCapturedStdout();
    QXAudioStream* stream = nullptr;
    EXPECT_EQ(QXAudioCreateStream(system, "Data\\Sound\\menu_bgm.ogg", 0x20, &stream),
              QX_AUDIO_ERR_NOT_READY);
    QXAudioChannel* channel = nullptr;
    EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel),
              QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioChannelSetVolume(channel, 0.5f), QX_AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(QXAudioSystemUpdate(system), QX_AUDIO_ERR_NOT_READY);
    EXPECT_EQ(QXAudioSystemClose(system), QX_AUDIO_OK);
    EXPECT_EQ(QXAudioSystemRelease(system), QX_AUDIO_OK);
}

} // namespace
