// SoundClip: streams opened with the game's modes, plays at the game's volume, the latest channel as the
// one that later calls address, and the stream released with the clip.
#include "game/game_state.h"
#include "game/objects/sound_clip.h"
#include "tests/engine/audio/mix_capture.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// At 44100 samples a second, 441 cycles make one cycle 100 samples long, so a 4410-frame capture
// holds about 44 cycles and its level hardly depends on where in the tone it starts.
const ToneSpec kTone{44100, 1, 441.0, 0.0, 0.5f, 22050, 0.5f};

class SoundClipTest : public ::testing::Test
{
  protected:
    // The tone file is written once for the whole suite and each test opens it by the same path,
    // so a test must not change or remove it.
    static void SetUpTestSuite() { ASSERT_TRUE(WriteTone(TonePath(), kTone)); }
    static void TearDownTestSuite() { std::remove(TonePath().c_str()); }
    static std::string TonePath() { return FixturePath("clip.ogg"); }

    void SetUp() override
    {
        ASSERT_EQ(QXAudioSystemCreate(&m_system), QX_AUDIO_OK);
        // Without an output device the mix advances just when a test captures it, so frame counts
        // are exact and do not depend on the speed of the machine.
        ASSERT_EQ(QXAudioSystemInit(m_system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
        // gVolume is a global that the tests overwrite; the value found here goes back in TearDown
        // so that it does not leak into later tests.
        m_savedVolume = gVolume;
    }
    void TearDown() override
    {
        gVolume = m_savedVolume;
        // Clips are locals of the test bodies, or deleted there, so their streams are gone before
        // the system they belong to is released here.
        QXAudioSystemRelease(m_system);
    }

    // The tone's level in the mix: 0.354 times the volume heard (to 0.01).
    double Level(int frames = 4410) { return Rms(Capture(m_system, frames), 0, 0, frames); }

    QXAudioSystem* m_system = nullptr;
    float m_savedVolume = 0.0f;
};

// The RMS of a sine is its amplitude over the square root of 2: 0.5 / 1.414 = 0.354.
const double kFull = 0.5 / std::sqrt(2.0);

TEST_F(SoundClipTest, StartsWithItsSystemAndNothingElse)
{
    SoundClip clip(m_system);
    EXPECT_EQ(clip.m_system, m_system);
    EXPECT_EQ(clip.m_fmodSound, nullptr);
    EXPECT_EQ(clip.m_channel, nullptr);
}

TEST_F(SoundClipTest, PlaysAtTheGameVolume)
{
    SoundClip clip(m_system);
    clip.CreateStream(TonePath().c_str(), false);
    ASSERT_NE(clip.m_fmodSound, nullptr);
    struct Case
    {
        float volume;
        double level;
    };
    // Volumes outside 0 to 1 are expected to act as the nearest limit: -0.3 is silent and 1.7
    // sounds like 1.0. Inside the range the level scales directly, so 0.182 gives 0.354 * 0.182 =
    // 0.064.
    for (Case c : {Case{0.5f, kFull / 2}, Case{0.182f, kFull * 0.182}, Case{-0.3f, 0.0}, Case{1.7f, kFull}})
    {
        SCOPED_TRACE(c.volume);
        gVolume = c.volume;
        // The clip is played again without a stop, after 4410 of its 22050 frames. The expected
        // level is that of a single play, so the earlier one must no longer be in the mix.
        clip.Play();
        ASSERT_NE(clip.m_channel, nullptr);
        bool paused = true;
        EXPECT_EQ(QXAudioChannelGetPaused(clip.m_channel, &paused), QX_AUDIO_OK);
        EXPECT_FALSE(paused);
        // The tolerance is 1% of the expected level, with a floor of 0.01 * 0.01 = 0.0001 so that
        // the silent case does not demand an exact zero.
        EXPECT_NEAR(Level(), c.level, 0.01 * std::max(c.level, 0.01));
    }
}

// The calls a Play makes, as "play paused", "play unpaused", "volume V", "unpause", "pause", passed on to
// the audio layer.
std::vector<std::string> sCalls;
// The three recorders have the signatures that gSoundClipAudio holds and hand back the real
// result, so Play works as usual while its calls are noted.
int RecordPlay(QXAudioSystem* system, int index, QXAudioStream* stream, bool paused, QXAudioChannel** channel)
{
    sCalls.push_back(paused ? "play paused" : "play unpaused");
    return QXAudioPlay(system, index, stream, paused, channel);
}
int RecordVolume(QXAudioChannel* channel, float volume)
{
    // std::to_string gives six decimals, so 0.25 becomes "0.250000" and the first four characters
    // leave "0.25".
    sCalls.push_back("volume " + std::to_string(volume).substr(0, 4));
    return QXAudioChannelSetVolume(channel, volume);
}
int RecordPaused(QXAudioChannel* channel, bool paused)
{
    sCalls.push_back(paused ? "pause" : "unpause");
    return QXAudioChannelSetPaused(channel, paused);
}

TEST_F(SoundClipTest, AClipIsHeardOnlyOnceItsVolumeIsSet)
{
    // Started unpaused, the mixer could play the first samples at the channel's full volume.
    SoundClip clip(m_system);
    clip.CreateStream(TonePath().c_str(), false);
    const SoundClipAudioCalls real = gSoundClipAudio;
    // The recorders go in for a single Play. Nothing between here and the restore may leave the
    // test early, or later tests would run through them.
    gSoundClipAudio = {RecordPlay, RecordVolume, RecordPaused};
    // sCalls is shared by the whole program, so entries from an earlier run of this test must go
    // first.
    sCalls.clear();
    gVolume = 0.25f;
    clip.Play();
    gSoundClipAudio = real;
    const std::vector<std::string> expected = {"play paused", "volume 0.25", "unpause"};
    EXPECT_EQ(sCalls, expected);
    EXPECT_NEAR(Level(), kFull / 4, 0.01) << "the recorded calls reached the audio layer";
}

TEST_F(SoundClipTest, MusicLoopsAndEffectsEnd)
{
    gVolume = 1.0f;
    SoundClip music(m_system), effect(m_system);
    music.CreateStream(TonePath().c_str(), true);
    effect.CreateStream(TonePath().c_str(), false);
    music.Play();
    effect.Play(); // a click over the music: both are heard
    std::vector<short> out = Capture(m_system, 3 * kTone.frames);
    // Both plays start on the same frame, so the two sines are in phase and their amplitudes add
    // up: twice 0.354, not the smaller sum of unrelated sounds.
    EXPECT_NEAR(Rms(out, 0, 0, kTone.frames), 2 * kFull, 0.02);
    // The window opens 100 frames after the effect's end and runs through the second and third
    // passes of the music, so a gap at the loop or a leftover of the effect would move the level.
    EXPECT_NEAR(Rms(out, 0, kTone.frames + 100, 3 * kTone.frames), kFull, 0.01);
    bool playing = false;
    EXPECT_EQ(QXAudioChannelIsPlaying(music.m_channel, &playing), QX_AUDIO_OK);
    EXPECT_TRUE(playing);
    // A channel that has run out is reported by an invalid handle, not by playing set to false, so
    // callers must look at the result code too.
    EXPECT_EQ(QXAudioChannelIsPlaying(effect.m_channel, &playing), QX_AUDIO_ERR_INVALID_HANDLE);
}

TEST_F(SoundClipTest, TheLatestChannelIsTheOneThatVolumePauseAndStopAddress)
{
    gVolume = 1.0f;
    SoundClip clip(m_system);
    clip.CreateStream(TonePath().c_str(), false);
    clip.Play();
    QXAudioChannel* first = clip.m_channel;
    // The first play is left in the middle of the tone, so it is still running when the second one
    // replaces it.
    Capture(m_system, 1000);
    clip.Play();
    ASSERT_NE(clip.m_channel, first);
    EXPECT_EQ(QXAudioChannelSetVolume(first, 0.0f), QX_AUDIO_ERR_INVALID_HANDLE);
    EXPECT_NEAR(Level(), kFull, 0.01); // the stale call reached nothing
    QXAudioChannelSetVolume(clip.m_channel, 0.5f);
    EXPECT_NEAR(Level(), kFull / 2, 0.01);
    QXAudioChannelSetPaused(clip.m_channel, true);
    // Since the second play began, 8820 of its 22050 frames have been captured, so this silence
    // comes from the pause and not from the end of the tone.
    EXPECT_EQ(Level(), 0.0);
    QXAudioChannelStop(clip.m_channel);
    bool playing = true;
    EXPECT_EQ(QXAudioChannelIsPlaying(clip.m_channel, &playing), QX_AUDIO_ERR_INVALID_HANDLE);
}

TEST_F(SoundClipTest, AClickLeftPausedPlaysAnewFromItsStart)
{
    // The menu's start-up: play paused, volume, unpause, volume, pause; a button later plays it.
    gVolume = 1.0f;
    SoundClip click(m_system);
    click.CreateStream(TonePath().c_str(), false);
    QXAudioPlay(m_system, QX_AUDIO_CHANNEL_FREE, click.m_fmodSound, true, &click.m_channel);
    QXAudioChannelSetVolume(click.m_channel, gVolume);
    QXAudioChannelSetPaused(click.m_channel, false);
    QXAudioChannelSetVolume(click.m_channel, gVolume);
    QXAudioChannelSetPaused(click.m_channel, true);
    // A whole tone's length is captured while paused; had the paused channel kept advancing, the
    // click would be used up by now.
    EXPECT_EQ(Level(kTone.frames), 0.0);
    click.Play();
    std::vector<short> out = Capture(m_system, kTone.frames + 2000);
    EXPECT_NEAR(Rms(out, 0, 0, kTone.frames), kFull, 0.01); // the whole click, from its start
    EXPECT_EQ(Peak(out, kTone.frames + 10, kTone.frames + 2000), 0);
}

TEST_F(SoundClipTest, DeletingTheClipReleasesItsStream)
{
    gVolume = 1.0f;
    SoundClip* clip = new SoundClip(m_system);
    // The stream loops, so the silence after the delete cannot come from the tone simply running
    // out.
    clip->CreateStream(TonePath().c_str(), true);
    clip->Play();
    QXAudioChannel* channel = clip->m_channel;
    EXPECT_GT(Level(), kFull / 2);
    delete clip;
    EXPECT_EQ(Level(), 0.0);
    EXPECT_EQ(QXAudioChannelSetVolume(channel, 1.0f), QX_AUDIO_ERR_INVALID_HANDLE);
}

TEST_F(SoundClipTest, AClipWithoutSoundPlaysNothingHarmlessly)
{
    gVolume = 1.0f;
    // A missing file (a silent stream) and a system that was never initialised (no stream at all).
    testing::internal::CaptureStdout();
    SoundClip missing(m_system);
    missing.CreateStream("Data\\Sound\\no_such_sound.ogg", true);
    // The captured text must be fetched before the checks, since this call also gives stdout back
    // to the test's own output. The path is expected with forward slashes although it was passed
    // with backslashes.
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Data/Sound/no_such_sound.ogg"), std::string::npos);
    missing.Play();
    EXPECT_EQ(Level(), 0.0);

    QXAudioSystem* silent = nullptr;
    // This system is created but not initialised, which makes CreateStream leave the stream null
    // and Play leave the channel null.
    ASSERT_EQ(QXAudioSystemCreate(&silent), QX_AUDIO_OK);
    {
        // The inner scope destroys the clip before the system it points to is released.
        SoundClip unready(silent);
        unready.CreateStream(TonePath().c_str(), false);
        EXPECT_EQ(unready.m_fmodSound, nullptr);
        unready.Play();
        EXPECT_EQ(unready.m_channel, nullptr);
    }
    QXAudioSystemRelease(silent);
}

} // namespace
