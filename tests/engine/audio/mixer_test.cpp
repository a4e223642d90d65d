// What the mixer makes of streams, read through the pulled mixing entry point: volume, pause, looping,
// replay, channel limits, summing and clipping, other rates and channel counts.
#include "engine/audio/audio.h"
#include "tests/engine/audio/mix_capture.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace
{

// The tone most tests play: 441 Hz, so a second holds exactly 441 cycles and the loop meets itself.
const ToneSpec kTone{44100, 1, 441.0, 882.0, 0.5f, 44100, 0.6f};

class MixerTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(WriteTone(TonePath(), kTone));
        Reference() = DecodeReference(TonePath());
        ASSERT_EQ(Reference().size(), 2u * kTone.frames);
    }
    static void TearDownTestSuite() { std::remove(TonePath().c_str()); }

    static std::string TonePath() { return FixturePath("tone441.ogg"); }
    static std::vector<float>& Reference()
    {
        static std::vector<float> reference;
        return reference;
    }

    void SetUp() override
    {
        ASSERT_EQ(QXAudioSystemCreate(&m_system), QX_AUDIO_OK);
        ASSERT_EQ(QXAudioSystemInit(m_system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    }
    void TearDown() override { EXPECT_EQ(QXAudioSystemRelease(m_system), QX_AUDIO_OK); }

    QXAudioStream* Open(const std::string& path, unsigned mode = QX_AUDIO_MODE_HARDWARE)
    {
        QXAudioStream* stream = nullptr;
        EXPECT_EQ(QXAudioCreateStream(m_system, path.c_str(), mode, &stream), QX_AUDIO_OK);
        return stream;
    }
    QXAudioChannel* Play(QXAudioStream* stream, bool paused = false)
    {
        QXAudioChannel* channel = nullptr;
        EXPECT_EQ(QXAudioPlay(m_system, QX_AUDIO_CHANNEL_FREE, stream, paused, &channel), QX_AUDIO_OK);
        return channel;
    }

    // Frames [from, from + count) of out match the reference from frame start on, times factor, to 1 LSB.
    static void ExpectReference(const std::vector<short>& out, size_t from, size_t count, size_t start,
                                double factor = 1.0)
    {
        int worst = 0;
        for (size_t i = 0; i < 2 * count; ++i)
        {
            int want = ReferenceSample(Reference()[2 * start + i] * factor);
            worst = std::max(worst, std::abs(out[2 * from + i] - want));
        }
        EXPECT_LE(worst, 1) << "frames " << from << ".." << from + count;
    }

    QXAudioSystem* m_system = nullptr;
};

TEST_F(MixerTest, VolumeScalesTheSignalAndClampsToZeroToOneAtEveryRate)
{
    struct Case
    {
        float volume;
        double factor;
    };
    const Case cases[] = {{1.0f, 1.0},
                          {0.5f, 0.5},
                          {0.25f, 0.25},
                          {0.0f, 0.0},
                          {-0.3f, 0.0},
                          {1.7f, 1.0},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0}};
    const size_t frames = 22050;
    // The device's own rate is copied frame for frame; the others go through the resampler, whose output
    // at volume 1 is what the other volumes must scale.
    for (const int rate : {44100, 22050, 48000, 11025})
    {
        SCOPED_TRACE(std::to_string(rate) + " Hz");
        std::string path = TonePath();
        if (rate != kTone.rate)
        {
            ToneSpec tone = kTone;
            tone.rate = rate;
            tone.frames = rate;
            path = FixturePath("volume_rate.ogg");
            ASSERT_TRUE(WriteTone(path, tone));
        }
        QXAudioStream* stream = Open(path);
        ASSERT_EQ(QXAudioChannelSetVolume(Play(stream), 1.0f), QX_AUDIO_OK);
        const std::vector<short> unscaled = Capture(m_system, frames);
        if (rate == kTone.rate)
            ExpectReference(unscaled, 0, frames, 0);
        ASSERT_GT(Peak(unscaled, 0, frames), 8000) << "the tone plays";
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.volume);
            QXAudioChannel* channel = Play(stream);
            ASSERT_EQ(QXAudioChannelSetVolume(channel, c.volume), QX_AUDIO_OK);
            const std::vector<short> out = Capture(m_system, frames);
            int worst = 0;
            for (size_t i = 0; i < 2 * frames; ++i)
                worst =
                    std::max(worst, std::abs(out[i] - static_cast<int>(std::lround(unscaled[i] * c.factor))));
            EXPECT_LE(worst, 1) << "against the tone at volume 1 times " << c.factor;
            if (c.factor == 0.0)
            {
                EXPECT_EQ(Peak(out, 0, frames), 0);
            }
        }
        QXAudioStreamRelease(stream);
        if (rate != kTone.rate)
            std::remove(path.c_str());
    }
    // The halving seen as the level of the tone: 0.5 * 0.5 / sqrt(2).
    QXAudioStream* stream = Open(TonePath());
    QXAudioChannelSetVolume(Play(stream), 0.5f);
    std::vector<short> half = Capture(m_system, 22050);
    EXPECT_NEAR(Rms(half, 0, 2205, 22050), 0.25 / std::sqrt(2.0), 0.005);
}

TEST_F(MixerTest, PauseIsSilentAndResumesWhereItStopped)
{
    QXAudioStream* stream = Open(TonePath());
    QXAudioChannel* channel = Play(stream, true); // started paused: nothing is heard and nothing is used up
    std::vector<short> before = Capture(m_system, 3000);
    EXPECT_EQ(Peak(before, 0, 3000), 0);
    QXAudioChannelSetPaused(channel, false);
    std::vector<short> first = Capture(m_system, 10000);
    QXAudioChannelSetPaused(channel, true);
    bool paused = false, playing = false;
    EXPECT_EQ(QXAudioChannelGetPaused(channel, &paused), QX_AUDIO_OK);
    EXPECT_EQ(QXAudioChannelIsPlaying(channel, &playing), QX_AUDIO_OK);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(playing);
    std::vector<short> held = Capture(m_system, 5000);
    EXPECT_EQ(Peak(held, 0, 5000), 0);
    QXAudioChannelSetPaused(channel, false);
    std::vector<short> rest = Capture(m_system, 10000);
    ExpectReference(first, 0, 10000, 0);
    ExpectReference(rest, 0, 10000, 10000);
}

// The game thread keeping the rings filled (true) and the mixer decoding alone (false) sound the same.
class LoopTest : public MixerTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(LoopTest, LoopIsSeamlessAcrossItsEnd)
{
    const bool update = GetParam();
    QXAudioStream* stream = Open(TonePath(), QX_AUDIO_MODE_HARDWARE);
    ASSERT_EQ(QXAudioStreamSetMode(stream, QX_AUDIO_MODE_LOOP_NORMAL), QX_AUDIO_OK);
    QXAudioChannel* channel = Play(stream);
    const size_t length = static_cast<size_t>(kTone.frames);
    std::vector<short> out = Capture(m_system, static_cast<int>(2 * length + length / 2), update);

    // Every pass is the file again, sample for sample.
    ExpectReference(out, 0, length, 0);
    ExpectReference(out, length, length, 0);
    ExpectReference(out, 2 * length, length / 2, 0);

    // No click: across each end the steps between samples stay within the tone's own steepest step
    // (2 pi f A / rate = 0.0314 of full scale = 1030 LSB; tolerance 10% for the codec's error), and no gap:
    // every cycle (100 frames) around the end keeps the tone's level (0.354, to 0.02).
    auto maxStep = [&](size_t from, size_t to)
    {
        int step = 0;
        for (size_t i = from + 1; i < to; ++i)
            step = std::max(step, std::abs(out[2 * i] - out[2 * (i - 1)]));
        return step;
    };
    const int ownStep = maxStep(length / 4, length / 2);
    EXPECT_NEAR(ownStep, 1030, 60);
    for (size_t end : {length, 2 * length})
    {
        EXPECT_LE(maxStep(end - 500, end + 500), ownStep * 11 / 10) << "at frame " << end;
        for (size_t cycle = end - 500; cycle < end + 500; cycle += 100)
            EXPECT_NEAR(Rms(out, 0, cycle, cycle + 100), 0.5 / std::sqrt(2.0), 0.02) << "at frame " << cycle;
    }
    if (update)
        QXAudioSystemUpdate(m_system);
    bool playing = false;
    EXPECT_EQ(QXAudioChannelIsPlaying(channel, &playing), QX_AUDIO_OK);
    EXPECT_TRUE(playing);
}

INSTANTIATE_TEST_SUITE_P(Refill, LoopTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "GameThreadUpdates" : "MixerAlone"; });

TEST_F(MixerTest, ReplayRestartsTheStreamAndEndsItsOldChannel)
{
    QXAudioStream* stream = Open(TonePath());
    QXAudioChannel* first = Play(stream);
    Capture(m_system, 20000);
    QXAudioChannel* second = Play(stream);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    bool playing = true;
    EXPECT_EQ(QXAudioChannelIsPlaying(first, &playing), QX_AUDIO_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    EXPECT_EQ(QXAudioChannelSetVolume(first, 0.0f), QX_AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(QXAudioChannelStop(first), QX_AUDIO_ERR_INVALID_HANDLE);
    // Heard once, from its first frame, at full volume: the stale calls above reached nothing.
    std::vector<short> out = Capture(m_system, 10000);
    ExpectReference(out, 0, 10000, 0);
}

TEST_F(MixerTest, CueingAgainBeforeAnythingIsHeardStillStartsAtTheFirstFrame)
{
    // A sound cued paused over and over (one cue per enemy) keeps the start it has already decoded.
    QXAudioStream* stream = Open(TonePath());
    QXAudioChannel* channel = nullptr;
    for (int cue = 0; cue < 3; ++cue)
        channel = Play(stream, true);
    EXPECT_EQ(Peak(Capture(m_system, 2000), 0, 2000), 0) << "paused";
    ASSERT_EQ(QXAudioChannelSetPaused(channel, false), QX_AUDIO_OK);
    std::vector<short> out = Capture(m_system, 20000);
    ExpectReference(out, 0, 20000, 0);
    // Once some of it has been heard, a cue starts it over.
    Play(stream);
    out = Capture(m_system, 10000);
    ExpectReference(out, 0, 10000, 0);
}

TEST_F(MixerTest, AStreamThatDoesNotLoopEndsAndFreesItsChannel)
{
    QXAudioStream* stream = Open(TonePath());
    QXAudioChannel* channel = Play(stream);
    std::vector<short> out = Capture(m_system, kTone.frames + 4000, false);
    ExpectReference(out, 0, kTone.frames, 0);
    EXPECT_EQ(Peak(out, kTone.frames, kTone.frames + 4000), 0);
    bool playing = true;
    EXPECT_EQ(QXAudioChannelIsPlaying(channel, &playing), QX_AUDIO_OK); // played out, not yet retired
    EXPECT_FALSE(playing);
    QXAudioSystemUpdate(m_system);
    EXPECT_EQ(QXAudioChannelIsPlaying(channel, &playing), QX_AUDIO_ERR_INVALID_HANDLE);
}

// 32 tones of different pitches, 0.03 each so that their sum stays below full scale.
class ChannelsTest : public MixerTest
{
  protected:
    static void SetUpTestSuite()
    {
        MixerTest::SetUpTestSuite();
        for (int i = 0; i < QX_AUDIO_MAX_CHANNELS + 1; ++i)
        {
            ToneSpec tone{44100, 1, 200.0 + 37.0 * i, 0.0, 0.03f, 11025, 0.4f};
            ASSERT_TRUE(WriteTone(VoicePath(i), tone));
            Voices().push_back(DecodeReference(VoicePath(i)));
        }
    }
    static void TearDownTestSuite()
    {
        MixerTest::TearDownTestSuite();
        for (int i = 0; i < QX_AUDIO_MAX_CHANNELS + 1; ++i)
            std::remove(VoicePath(i).c_str());
    }
    static std::string VoicePath(int i) { return FixturePath("voice" + std::to_string(i) + ".ogg"); }
    static std::vector<std::vector<float>>& Voices()
    {
        static std::vector<std::vector<float>> voices;
        return voices;
    }
};

TEST_F(ChannelsTest, ThirtyTwoChannelsMixToTheirSum)
{
    for (int i = 0; i < QX_AUDIO_MAX_CHANNELS; ++i)
        ASSERT_NE(Play(Open(VoicePath(i))), nullptr);
    std::vector<short> out = Capture(m_system, 11025);
    int worst = 0;
    for (size_t s = 0; s < out.size(); ++s)
    {
        double sum = 0.0;
        for (int i = 0; i < QX_AUDIO_MAX_CHANNELS; ++i)
            sum += Voices()[i][s];
        worst = std::max(worst, std::abs(out[s] - ReferenceSample(sum)));
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(Peak(out, 0, 11025), 10000); // the voices do add up
}

TEST_F(ChannelsTest, TheThirtyThirdPlayIsRefusedUntilAStopFreesAChannel)
{
    std::vector<QXAudioChannel*> channels;
    for (int i = 0; i < QX_AUDIO_MAX_CHANNELS; ++i)
        channels.push_back(Play(Open(VoicePath(i)), i % 2 == 0)); // paused channels are busy too
    QXAudioStream* extra = Open(VoicePath(QX_AUDIO_MAX_CHANNELS));
    QXAudioChannel* refused = reinterpret_cast<QXAudioChannel*>(&channels);
    EXPECT_EQ(QXAudioPlay(m_system, QX_AUDIO_CHANNEL_FREE, extra, false, &refused), QX_AUDIO_ERR_NO_CHANNEL);
    EXPECT_EQ(refused, nullptr);
    for (QXAudioChannel* channel : channels)
    {
        bool playing = false;
        EXPECT_EQ(QXAudioChannelIsPlaying(channel, &playing), QX_AUDIO_OK);
        EXPECT_TRUE(playing);
    }

    ASSERT_EQ(QXAudioChannelStop(channels[5]), QX_AUDIO_OK);
    QXAudioChannel* taken = Play(extra);
    ASSERT_NE(taken, nullptr);
    // The freed channel is reused, yet the stopped handle stays stale.
    EXPECT_EQ(QXAudioChannelSetPaused(channels[5], true), QX_AUDIO_ERR_INVALID_HANDLE);
    bool paused = true;
    EXPECT_EQ(QXAudioChannelGetPaused(taken, &paused), QX_AUDIO_OK);
    EXPECT_FALSE(paused);
    // A replay needs no free channel: it takes its own.
    EXPECT_NE(Play(extra), nullptr);
}

TEST_F(MixerTest, ALoudSumClipsInsteadOfWrappingAround)
{
    const ToneSpec loud{44100, 1, 441.0, 0.0, 0.9f, 4410, 0.6f};
    const std::string path = FixturePath("loud.ogg");
    ASSERT_TRUE(WriteTone(path, loud));
    std::vector<float> reference = DecodeReference(path);
    Play(Open(path));
    Play(Open(path));
    std::vector<short> out = Capture(m_system, 4410);
    int clipped = 0;
    for (size_t s = 0; s < out.size(); ++s)
    {
        double sum = 2.0 * reference[s];
        EXPECT_LE(std::abs(out[s] - ReferenceSample(sum)), 1) << "sample " << s;
        if (std::fabs(sum) > 1.0)
        {
            ++clipped;
            EXPECT_EQ(out[s], sum > 0 ? 32767 : -32768) << "sample " << s;
        }
    }
    EXPECT_GT(clipped, 1000);
    std::remove(path.c_str());
}

TEST_F(MixerTest, OtherRatesAndChannelCountsPlayAtTheirPitchAndLength)
{
    struct Case
    {
        int rate;
        int channels;
    };
    for (Case c : {Case{22050, 1}, Case{48000, 2}, Case{44100, 2}, Case{11025, 1}})
    {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const ToneSpec tone{c.rate, c.channels, 441.0, 882.0, 0.5f, c.rate / 2, 0.5f};
        const std::string path = FixturePath("rate.ogg");
        ASSERT_TRUE(WriteTone(path, tone));
        QXAudioStream* stream = Open(path);
        QXAudioChannel* channel = Play(stream);
        std::vector<short> out = Capture(m_system, 30000);
        // Half a second of output: 220.5 cycles on the left; on the right the same (mono) or 441.
        const size_t half = QX_AUDIO_RATE / 2;
        EXPECT_NEAR(RisingCrossings(out, 0, 0, half), 220, 1);
        EXPECT_NEAR(RisingCrossings(out, 1, 0, half), c.channels == 1 ? 220 : 441, 1);
        EXPECT_NEAR(Rms(out, 0, 1000, half - 1000), 0.5 / std::sqrt(2.0), 0.01);
        // And then it ends, within a few frames of half a second.
        EXPECT_GT(Peak(out, half - 200, half - 100), 8000);
        EXPECT_EQ(Peak(out, half + 10, 30000), 0);
        bool playing = true;
        QXAudioChannelIsPlaying(channel, &playing);
        EXPECT_FALSE(playing);
        QXAudioStreamRelease(stream);
        std::remove(path.c_str());
    }
}

// The pan law on a table of pans, for a mono tone at the device's rate, a stereo one, and a mono one that
// goes through the resampler: each side is the unpanned output times its gain, to 1 LSB, and the summed
// power of the two gains stays that of the centre. A new play of the stream is centred again.
TEST_F(MixerTest, PanSplitsEachSideByTheEqualPowerLaw)
{
    struct Case
    {
        float pan;
        double left;
        double right;
    };
    const double r2 = std::sqrt(2.0);
    const double pi = 3.14159265358979;
    const Case cases[] = {
        {0.0f, 1.0, 1.0},
        {-1.0f, r2, 0.0},
        {1.0f, 0.0, r2},
        {-0.5f, r2 * std::cos(pi / 8), r2 * std::sin(pi / 8)},
        {0.5f, r2 * std::cos(3 * pi / 8), r2 * std::sin(3 * pi / 8)},
        {0.25f, r2 * std::cos(5 * pi / 16), r2 * std::sin(5 * pi / 16)},
        {-3.0f, r2, 0.0}, // clamped to -1
        {7.0f, 0.0, r2},  // clamped to 1
        {std::numeric_limits<float>::quiet_NaN(), 1.0, 1.0},
    };
    const size_t frames = 11025;
    const float volume = 0.5f; // the loudest side (sqrt 2 times) must not clip
    for (const ToneSpec& tone : {kTone, ToneSpec{44100, 2, 441.0, 882.0, 0.5f, 44100, 0.6f},
                                 ToneSpec{22050, 1, 441.0, 882.0, 0.5f, 22050, 0.6f}})
    {
        SCOPED_TRACE(std::to_string(tone.rate) + " Hz, " + std::to_string(tone.channels) + " channels");
        const std::string path = FixturePath("pan.ogg");
        ASSERT_TRUE(WriteTone(path, tone));
        QXAudioStream* stream = Open(path);
        QXAudioChannelSetVolume(Play(stream), volume);
        const std::vector<short> centred = Capture(m_system, frames);
        ASSERT_GT(Peak(centred, 0, frames), 4000) << "the tone plays";
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.pan);
            EXPECT_NEAR(c.left * c.left + c.right * c.right, 2.0, 1e-9);
            QXAudioChannel* channel = Play(stream);
            ASSERT_EQ(QXAudioChannelSetVolume(channel, volume), QX_AUDIO_OK);
            ASSERT_EQ(QXAudioChannelSetPan(channel, c.pan), QX_AUDIO_OK);
            const std::vector<short> out = Capture(m_system, frames);
            int worst[2] = {0, 0};
            for (size_t i = 0; i < frames; ++i)
            {
                for (int side = 0; side < 2; ++side)
                {
                    const double gain = side == 0 ? c.left : c.right;
                    const long want = std::lround(centred[2 * i + side] * gain);
                    worst[side] =
                        std::max(worst[side], static_cast<int>(std::labs(out[2 * i + side] - want)));
                }
            }
            EXPECT_LE(worst[0], 1) << "left";
            EXPECT_LE(worst[1], 1) << "right";
        }
        // Replayed without a pan: centred as before.
        QXAudioChannelSetVolume(Play(stream), volume);
        const std::vector<short> again = Capture(m_system, frames);
        EXPECT_EQ(again, centred);
        QXAudioStreamRelease(stream);
        std::remove(path.c_str());
    }
}

} // namespace
