// Sound files that are missing or broken: a silent sound, one console line naming the file, no crash.
#include "engine/audio/audio.h"
#include "tests/engine/audio/mix_capture.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const ToneSpec kTone{44100, 1, 441.0, 0.0, 0.5f, 44100, 0.5f};

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class BadFilesTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(WriteTone(GoodPath(), kTone)); }
    static void TearDownTestSuite() { std::remove(GoodPath().c_str()); }
    static std::string GoodPath() { return FixturePath("good.ogg"); }

    void SetUp() override
    {
        ASSERT_EQ(QXAudioSystemCreate(&m_system), QX_AUDIO_OK);
        ASSERT_EQ(QXAudioSystemInit(m_system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    }
    void TearDown() override { QXAudioSystemRelease(m_system); }

    QXAudioSystem* m_system = nullptr;
};

TEST_F(BadFilesTest, AnUnreadableFileGivesASilentSoundAndOneLine)
{
    const std::string good = ReadBytes(GoodPath());
    ASSERT_GT(good.size(), 4000u);
    struct Case
    {
        const char* what;
        std::string contents; // written to the file first; "missing" writes nothing
        std::string openAs;   // the path given to the layer
        std::string named;    // the path the console line must name
    };
    const std::string dir = FixturePath("");
    const Case cases[] = {
        {"missing", "", dir + "none.ogg", dir + "none.ogg"},
        {"missing, Windows path", "", "Data\\Sound\\none_such.ogg", "Data/Sound/none_such.ogg"},
        {"empty", "", dir + "empty.ogg", dir + "empty.ogg"},
        {"not Ogg", "This is not a sound.\n", dir + "text.ogg", dir + "text.ogg"},
        {"cut inside the headers", good.substr(0, 300), dir + "headers.ogg", dir + "headers.ogg"},
        {"Ogg pages of garbage", "OggS" + std::string(4000, '\x5a'), dir + "garbage.ogg",
         dir + "garbage.ogg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (std::string(c.what).rfind("missing", 0) != 0)
            WriteBytes(c.openAs, c.contents);
        for (unsigned mode : {QX_AUDIO_MODE_HARDWARE, QX_AUDIO_MODE_HARDWARE | QX_AUDIO_MODE_LOOP_NORMAL})
        {
            testing::internal::CaptureStdout();
            QXAudioStream* stream = nullptr;
            EXPECT_EQ(QXAudioCreateStream(m_system, c.openAs.c_str(), mode, &stream), QX_AUDIO_ERR_FILE);
            ASSERT_NE(stream, nullptr);
            QXAudioChannel* channel = nullptr;
            EXPECT_EQ(QXAudioPlay(m_system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_OK);
            QXAudioChannelSetVolume(channel, 1.0f);
            std::vector<short> out = Capture(m_system, 4410);
            std::string console = testing::internal::GetCapturedStdout();
            EXPECT_EQ(Peak(out, 0, 4410), 0);
            EXPECT_EQ(CountLines(console), 1) << console;
            EXPECT_NE(console.find(c.named), std::string::npos) << console;
            bool playing = true;
            QXAudioChannelIsPlaying(channel, &playing);
            EXPECT_FALSE(playing); // silence that ends, looping or not
            QXAudioStreamRelease(stream);
        }
        std::remove(c.openAs.c_str());
    }
}

TEST_F(BadFilesTest, ADamagedFilePlaysWhatIsIntactAndEnds)
{
    // A noisy stereo tone at the highest quality, so that the audio pages outweigh the headers; a one-frame
    // file of the same kind tells how many bytes the headers take.
    ToneSpec rich{44100, 2, 441.0, 661.5, 0.4f, 88200, 1.0f, 0.1f};
    const std::string richPath = FixturePath("rich.ogg");
    ASSERT_TRUE(WriteTone(richPath, rich));
    rich.frames = 1;
    ASSERT_TRUE(WriteTone(richPath + ".head", rich));
    const std::string good = ReadBytes(richPath);
    const size_t headers = ReadBytes(richPath + ".head").size();
    const std::vector<float> reference = DecodeReference(richPath);
    std::remove(richPath.c_str());
    std::remove((richPath + ".head").c_str());
    ASSERT_GT(good.size(), 4 * headers);

    const size_t middle = headers + (good.size() - headers) / 2;
    std::string cut = good.substr(0, middle);
    std::string scribbled = good;
    for (size_t i = middle; i < middle + 1500; ++i)
        scribbled[i] = static_cast<char>(i * 7);
    struct Case
    {
        const char* what;
        std::string contents;
    };
    for (const Case& c : {Case{"cut in the audio", cut}, Case{"scribbled over in the middle", scribbled}})
    {
        SCOPED_TRACE(c.what);
        const std::string path = FixturePath("damaged.ogg");
        WriteBytes(path, c.contents);
        testing::internal::CaptureStdout();
        QXAudioStream* stream = nullptr;
        QXAudioCreateStream(m_system, path.c_str(), QX_AUDIO_MODE_HARDWARE, &stream);
        QXAudioChannel* channel = nullptr;
        ASSERT_EQ(QXAudioPlay(m_system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_OK);
        const int length = static_cast<int>(reference.size() / 2);
        std::vector<short> out = Capture(m_system, 2 * length);
        std::string console = testing::internal::GetCapturedStdout();
        EXPECT_LE(CountLines(console), 1) << console;
        // The first third of the audio is intact and heard as it is.
        int worst = 0;
        for (size_t i = 0; i < reference.size() / 3; ++i)
            worst = std::max(worst, std::abs(out[i] - ReferenceSample(reference[i])));
        EXPECT_LE(worst, 1);
        // It ends no later than the whole file would have.
        EXPECT_EQ(Peak(out, length, 2 * length), 0);
        bool playing = true;
        QXAudioChannelIsPlaying(channel, &playing);
        EXPECT_FALSE(playing);
        QXAudioStreamRelease(stream);
        std::remove(path.c_str());
    }
}

// Opening a named pipe for reading waits for a writer, so a pipe in place of a sound would stop the game
// for ever; it and a directory are refused at once, in words that say what they are.
TEST_F(BadFilesTest, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    const std::string pipe = FixturePath("pipe.ogg");
    const std::string dir = FixturePath("folder.ogg");
    std::remove(pipe.c_str());
    rmdir(dir.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    for (const auto& [path, kind] : {std::pair{pipe, "a named pipe"}, std::pair{dir, "a directory"}})
    {
        testing::internal::CaptureStdout();
        QXAudioStream* stream = nullptr;
        EXPECT_EQ(QXAudioCreateStream(m_system, path.c_str(), QX_AUDIO_MODE_HARDWARE, &stream),
                  QX_AUDIO_ERR_FILE);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_NE(console.find(kind), std::string::npos) << console;
        QXAudioStreamRelease(stream);
    }
    std::remove(pipe.c_str());
    rmdir(dir.c_str());
}
} // namespace
