// Sound files of unusual shape, heard through the pulled mixer: chained files whose links have different
// rates, looping sounds of a handful of frames, and files larger than a sound file may be. The program runs
// under a bound on CPU time and (outside the sanitizer build, which reserves far more) on address space, so
// a fault that costs without end fails the run instead of stalling or swapping the machine.
#include "engine/audio/audio.h"
#include "tests/engine/audio/mix_capture.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QX_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_TEST_SANITIZED 1
#endif
#endif

namespace
{

// 60 s of CPU and 1 GiB of address space for the whole program; every case here needs a small part.
class BoundsEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        rlimit cpu{60, 60};
        ASSERT_EQ(setrlimit(RLIMIT_CPU, &cpu), 0);
#ifndef QX_TEST_SANITIZED
        rlimit space{1ul << 30, 1ul << 30};
        ASSERT_EQ(setrlimit(RLIMIT_AS, &space), 0);
#endif
    }
};
::testing::Environment* const kBounds = ::testing::AddGlobalTestEnvironment(new BoundsEnvironment);

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class UnusualFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(QXAudioSystemCreate(&m_system), QX_AUDIO_OK);
        ASSERT_EQ(QXAudioSystemInit(m_system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    }
    void TearDown() override
    {
        EXPECT_EQ(QXAudioSystemRelease(m_system), QX_AUDIO_OK);
        std::remove(m_path.c_str());
    }

    QXAudioChannel* Play(QXAudioStream* stream)
    {
        QXAudioChannel* channel = nullptr;
        EXPECT_EQ(QXAudioPlay(m_system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_OK);
        return channel;
    }

    QXAudioSystem* m_system = nullptr;
    std::string m_path = FixturePath("unusual.ogg");
};

// Two links of a 441 Hz tone, each `seconds` long at its own rate and channel count: heard as 441 Hz for
// `seconds` of output each, once through and then looping. Played at the first link's rate, an 8000 Hz
// link after a 44100 Hz one would be 5.5 times too high and too short. The first case's pass of 10420
// frames is longer than the ring, so its loop turn seeks; the shorter passes repeat from the ring.
TEST_F(UnusualFilesTest, EachLinkOfAChainedFilePlaysAtItsOwnRate)
{
    struct Case
    {
        int rate[2];
        int channels[2];
        double seconds;
    };
    const Case cases[] = {
        {{44100, 8000}, {1, 1}, 0.2},
        {{8000, 44100}, {1, 2}, 0.1},
        {{48000, 11025}, {2, 1}, 0.1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate[0]) + " Hz then " + std::to_string(c.rate[1]) + " Hz");
        std::vector<ToneSpec> links;
        for (int i = 0; i < 2; ++i)
            links.push_back(ToneSpec{c.rate[i], c.channels[i], 441.0, 441.0, 0.5f,
                                     std::lround(c.seconds * c.rate[i]), 0.5f});
        ASSERT_TRUE(WriteChain(m_path, links));
        QXAudioStream* stream = nullptr;
        ASSERT_EQ(QXAudioCreateStream(m_system, m_path.c_str(), QX_AUDIO_MODE_HARDWARE, &stream),
                  QX_AUDIO_OK);
        const size_t link = std::lround(c.seconds * QX_AUDIO_RATE); // output frames of one link
        const size_t margin = 200;

        // Frames [from, from + link) hold one link: 441 Hz on both sides at the tone's level.
        auto expectLink = [&](const std::vector<short>& out, size_t from, const char* which)
        {
            const size_t begin = from + margin, end = from + link - margin;
            const double cycles = 441.0 * static_cast<double>(end - begin) / QX_AUDIO_RATE;
            for (int side = 0; side < 2; ++side)
                EXPECT_NEAR(RisingCrossings(out, side, begin, end), cycles, 2) << which << ", side " << side;
            EXPECT_NEAR(Rms(out, 0, begin, end), 0.5 / std::sqrt(2.0), 0.02) << which;
        };

        QXAudioChannel* channel = Play(stream);
        std::vector<short> once = Capture(m_system, static_cast<int>(2 * link + 2000));
        expectLink(once, 0, "first link");
        expectLink(once, link, "second link");
        EXPECT_GT(Peak(once, 2 * link - 150, 2 * link - 100), 8000) << "the second link is heard to its end";
        EXPECT_EQ(Peak(once, 2 * link + 20, 2 * link + 2000), 0) << "and then the sound ends";
        bool playing = true;
        QXAudioChannelIsPlaying(channel, &playing);
        EXPECT_FALSE(playing);

        ASSERT_EQ(QXAudioStreamSetMode(stream, QX_AUDIO_MODE_LOOP_NORMAL), QX_AUDIO_OK);
        Play(stream);
        std::vector<short> looped = Capture(m_system, static_cast<int>(5 * link));
        expectLink(looped, 2 * link, "first link, second pass");
        expectLink(looped, 3 * link, "second link, second pass");
        expectLink(looped, 4 * link, "first link, third pass");
        QXAudioStreamRelease(stream);
    }
}

// A looping sound of a few frames repeats exactly its frames, frame for frame, each turn (white noise,
// so no two frames are alike), and once it has been heard through it plays on from memory: a turn no
// longer goes back to the file, which a sound of one frame would otherwise do once per output frame. The
// file is emptied after the first frame of the game to show it. Switching the loop off ends the sound
// after what was already queued.
TEST_F(UnusualFilesTest, AShortLoopRepeatsItsFramesWithoutGoingBackToTheFile)
{
    for (long frames : {1L, 3L, 64L, 5000L})
    {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        ASSERT_TRUE(WriteTone(m_path, ToneSpec{44100, 2, 441.0, 882.0, 0.2f, frames, 0.5f, 0.4f}));
        const std::vector<float> reference = DecodeReference(m_path);
        ASSERT_EQ(reference.size(), 2u * frames);
        QXAudioStream* stream = nullptr;
        ASSERT_EQ(QXAudioCreateStream(m_system, m_path.c_str(), QX_AUDIO_MODE_LOOP_NORMAL, &stream),
                  QX_AUDIO_OK);
        QXAudioChannel* channel = Play(stream);
        std::vector<short> first = Capture(m_system, kFrameSpan);
        ASSERT_EQ(truncate(m_path.c_str(), 0), 0);

        testing::internal::CaptureStdout();
        const int length = 40000; // more than four rings' worth
        std::vector<short> out = Capture(m_system, length);
        out.insert(out.begin(), first.begin(), first.end());
        int worst = 0;
        for (size_t i = 0; i < out.size(); ++i)
            worst = std::max(worst, std::abs(out[i] - ReferenceSample(reference[i % reference.size()])));
        EXPECT_LE(worst, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

        ASSERT_EQ(QXAudioStreamSetMode(stream, QX_AUDIO_MODE_HARDWARE), QX_AUDIO_OK);
        Capture(m_system, 8192 + 2048); // the ring holds at most 8192 frames
        bool playing = true;
        QXAudioChannelIsPlaying(channel, &playing);
        EXPECT_FALSE(playing);
        QXAudioStreamRelease(stream);
    }
}

// A file larger than a sound file may be is refused before the decoder reads it (it would walk every
// byte after the audio for the last page, at a cost that grows with the square of their count): one line
// naming the file and its size, and silence. At the limit it opens and plays. The files are sparse: a
// short tone, then zeros up to the size.
TEST_F(UnusualFilesTest, AFileLargerThanTheLimitIsRefusedWithOneLine)
{
    const ToneSpec tone{44100, 1, 441.0, 0.0, 0.5f, 4410, 0.5f};
    struct Case
    {
        long size;
        int result;
    };
    for (Case c :
         {Case{QX_AUDIO_MAX_FILE_BYTES + 1, QX_AUDIO_ERR_FILE}, Case{QX_AUDIO_MAX_FILE_BYTES, QX_AUDIO_OK}})
    {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        ASSERT_TRUE(WriteTone(m_path, tone));
        ASSERT_EQ(truncate(m_path.c_str(), c.size), 0);
        testing::internal::CaptureStdout();
        QXAudioStream* stream = nullptr;
        EXPECT_EQ(QXAudioCreateStream(m_system, m_path.c_str(), QX_AUDIO_MODE_HARDWARE, &stream), c.result);
        ASSERT_NE(stream, nullptr);
        Play(stream);
        std::vector<short> out = Capture(m_system, 8820);
        const std::string console = testing::internal::GetCapturedStdout();
        if (c.result == QX_AUDIO_OK)
        {
            EXPECT_EQ(console, "");
            EXPECT_GT(Peak(out, 0, 4410), 8000);
        }
        else
        {
            EXPECT_EQ(CountLines(console), 1) << console;
            EXPECT_NE(console.find(m_path), std::string::npos) << console;
            EXPECT_NE(console.find(std::to_string(c.size) + " bytes"), std::string::npos) << console;
            EXPECT_EQ(Peak(out, 0, 8820), 0);
        }
        QXAudioStreamRelease(stream);
    }
}

} // namespace
