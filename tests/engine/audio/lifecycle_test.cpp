// System and stream lifetimes, and what a channel handle does once its channel, stream or system is gone.
#include "engine/audio/audio.h"
#include "tests/engine/audio/mix_capture.h"
#include "tests/engine/audio/tone_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace
{

// Drives the audio layer through create, init, play, close and release, and checks both the result
// code and the output argument of calls made at the wrong time. The fixture writes one short tone
// file for the whole suite, and its static helpers build the usual chain from it: a system without
// output, a stream opened in it, a channel playing that stream. No system is shared between tests,
// so each test releases those it made. Sound moves on only when a test mixes, which keeps playback
// positions exact.
class LifecycleTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // 22050 frames at 44100 Hz last half a second. The tests here mix at most 4410 frames of
        // one play, so silence cannot come from the tone running out.
        ASSERT_TRUE(WriteTone(TonePath(), ToneSpec{44100, 1, 441.0, 0.0, 0.5f, 22050, 0.4f}));
    }
    static void TearDownTestSuite() { std::remove(TonePath().c_str()); }
    static std::string TonePath() { return FixturePath("lifecycle.ogg"); }

    // The caller owns the result and must release it. The checks are EXPECT because ASSERT returns
    // without a value, which only a void function allows.
    static QXAudioSystem* Pulled()
    {
        QXAudioSystem* system = nullptr;
        EXPECT_EQ(QXAudioSystemCreate(&system), QX_AUDIO_OK);
        EXPECT_EQ(QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
        return system;
    }
    // The stream belongs to the system, whose release frees it, so callers may drop the pointer.
    static QXAudioStream* Open(QXAudioSystem* system)
    {
        QXAudioStream* stream = nullptr;
        EXPECT_EQ(QXAudioCreateStream(system, TonePath().c_str(), QX_AUDIO_MODE_HARDWARE, &stream),
                  QX_AUDIO_OK);
        return stream;
    }
    static QXAudioChannel* Play(QXAudioSystem* system, QXAudioStream* stream)
    {
        QXAudioChannel* channel = nullptr;
        EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_OK);
        return channel;
    }

    // Every channel operation on a stale handle reports it and changes nothing.
    static void ExpectStale(QXAudioChannel* channel)
    {
        // Starts true so that the false expected below proves the failing call wrote its output.
        bool flag = true;
        EXPECT_EQ(QXAudioChannelSetVolume(channel, 0.7f), QX_AUDIO_ERR_INVALID_HANDLE);
        EXPECT_EQ(QXAudioChannelSetPan(channel, -0.5f), QX_AUDIO_ERR_INVALID_HANDLE);
        EXPECT_EQ(QXAudioChannelSetPaused(channel, true), QX_AUDIO_ERR_INVALID_HANDLE);
        EXPECT_EQ(QXAudioChannelGetPaused(channel, &flag), QX_AUDIO_ERR_INVALID_HANDLE);
        EXPECT_FALSE(flag);
        // Set again because the getter above has just cleared it; otherwise the next check would
        // pass without a write.
        flag = true;
        EXPECT_EQ(QXAudioChannelIsPlaying(channel, &flag), QX_AUDIO_ERR_INVALID_HANDLE);
        EXPECT_FALSE(flag);
        EXPECT_EQ(QXAudioChannelStop(channel), QX_AUDIO_ERR_INVALID_HANDLE);
    }
};

TEST_F(LifecycleTest, HandlesGoStaleWithTheirChannelStreamOrSystem)
{
    // Each case ends a channel one way; a second system keeps playing and must not be touched.
    struct Case
    {
        const char* how;
        // System and stream come by reference so that a case can null what it released. The
        // channel comes by value, so the caller keeps the old handle to test.
        std::function<void(QXAudioSystem*&, QXAudioStream*&, QXAudioChannel*)> end;
    };
    const Case cases[] = {
        {"stopped", [](QXAudioSystem*&, QXAudioStream*&, QXAudioChannel* c) { QXAudioChannelStop(c); }},
        {"replayed",
         [](QXAudioSystem*& s, QXAudioStream*& st, QXAudioChannel*)
         {
             // The new handle is dropped on purpose: the replay ends the stream's earlier channel,
             // and that old handle is the one checked.
             QXAudioChannel* next = nullptr;
             QXAudioPlay(s, QX_AUDIO_CHANNEL_FREE, st, false, &next);
         }},
        {"stream released",
         [](QXAudioSystem*&, QXAudioStream*& st, QXAudioChannel*)
         {
             QXAudioStreamRelease(st);
             st = nullptr;
         }},
        {"system closed", [](QXAudioSystem*& s, QXAudioStream*&, QXAudioChannel*) { QXAudioSystemClose(s); }},
        {"system released",
         [](QXAudioSystem*& s, QXAudioStream*& st, QXAudioChannel*)
         {
             QXAudioSystemRelease(s);
             // The null tells the loop that the system is already gone, so it is not released
             // twice.
             s = nullptr;
             st = nullptr;
         }},
    };
    QXAudioSystem* other = Pulled();
    QXAudioChannel* otherChannel = Play(other, Open(other));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        QXAudioSystem* system = Pulled();
        QXAudioStream* stream = Open(system);
        QXAudioChannel* channel = Play(system, stream);
        c.end(system, stream, channel);
        // In the last case the system no longer exists here, so a handle must be recognised as
        // stale without its system.
        ExpectStale(channel);
        if (system)
            QXAudioSystemRelease(system);
    }
    ExpectStale(nullptr);
    // A made-up address must be refused like null, so a handle has to be checked before anything
    // is read through it.
    ExpectStale(reinterpret_cast<QXAudioChannel*>(std::uintptr_t{0x1234}));
    // Both start opposite to the expected values, so the checks below show they were written.
    bool paused = true, playing = false;
    EXPECT_EQ(QXAudioChannelGetPaused(otherChannel, &paused), QX_AUDIO_OK);
    EXPECT_EQ(QXAudioChannelIsPlaying(otherChannel, &playing), QX_AUDIO_OK);
    EXPECT_FALSE(paused);
    EXPECT_TRUE(playing);
    std::vector<short> out = Capture(other, 4410);
    // The level should be 0.5 / sqrt(2) = 0.354. A stray volume of 0.7 would give 0.247, far
    // outside the 0.01 tolerance, and a stray pause would give silence.
    EXPECT_NEAR(Rms(out, 0, 441, 4410), 0.5 / std::sqrt(2.0), 0.01); // full volume: the 0.7 went nowhere
    QXAudioSystemRelease(other);
}

TEST_F(LifecycleTest, AReleasedStreamFallsSilentAtOnce)
{
    QXAudioSystem* system = Pulled();
    QXAudioStream* stream = Open(system);
    Play(system, stream);
    // An amplitude of 0.5 peaks near 16384, so 10000 leaves ample room for the codec's error.
    EXPECT_GT(Peak(Capture(system, 1000), 0, 1000), 10000);
    EXPECT_EQ(QXAudioStreamRelease(stream), QX_AUDIO_OK);
    // The very first frame after the release must already be zero; no fade or buffered remainder
    // is allowed.
    EXPECT_EQ(Peak(Capture(system, 1000), 0, 1000), 0);
    QXAudioSystemRelease(system);
}

TEST_F(LifecycleTest, ASystemIsReadyOnlyBetweenInitAndClose)
{
    QXAudioSystem* system = nullptr;
    ASSERT_EQ(QXAudioSystemCreate(&system), QX_AUDIO_OK);
    ASSERT_NE(system, nullptr);
    short out[8] = {};
    // A non-null dummy, never read through, so that the null check below proves the failed open
    // cleared it.
    QXAudioStream* stream = reinterpret_cast<QXAudioStream*>(&out);
    EXPECT_EQ(QXAudioCreateStream(system, TonePath().c_str(), 0x20, &stream), QX_AUDIO_ERR_NOT_READY);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(QXAudioSystemUpdate(system), QX_AUDIO_ERR_NOT_READY);
    EXPECT_EQ(QXAudioSystemMix(system, out, 4), QX_AUDIO_ERR_NOT_READY);
    // The valid range is 1 to QX_AUDIO_MAX_CHANNELS. A refused init must leave the system able to
    // start, as the next one does.
    for (int channels : {0, -1, QX_AUDIO_MAX_CHANNELS + 1})
        EXPECT_EQ(QXAudioSystemInit(system, channels, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_ERR_INVALID_PARAM);

    ASSERT_EQ(QXAudioSystemInit(system, 2, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    // A running system refuses a second init, even with the same arguments; it must be closed
    // first.
    EXPECT_EQ(QXAudioSystemInit(system, 2, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_ERR_INVALID_PARAM);
    stream = Open(system);
    QXAudioChannel* channel = nullptr;
    // Two channels asked for, two given.
    QXAudioStream* second = Open(system);
    QXAudioStream* third = Open(system);
    EXPECT_NE(Play(system, stream), nullptr);
    EXPECT_NE(Play(system, second), nullptr);
    // Asking for any free channel does not take over a busy one.
    EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, third, false, &channel), QX_AUDIO_ERR_NO_CHANNEL);
    // With two channels the indices are 0 and 1, so 2 is a bad argument rather than a lack of
    // channels.
    EXPECT_EQ(QXAudioPlay(system, 2, third, false, &channel), QX_AUDIO_ERR_INVALID_PARAM);
    // An explicit index takes that channel, ending what it played.
    EXPECT_EQ(QXAudioPlay(system, 1, third, false, &channel), QX_AUDIO_OK);
    EXPECT_NE(channel, nullptr);

    // Closed, the system keeps its streams and can start again.
    EXPECT_EQ(QXAudioSystemClose(system), QX_AUDIO_OK);
    EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, stream, false, &channel), QX_AUDIO_ERR_NOT_READY);
    // The handle was non-null from the play on channel 1, so the refused play must have cleared
    // it.
    EXPECT_EQ(channel, nullptr);
    ASSERT_EQ(QXAudioSystemInit(system, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    // This stream was opened before the close and plays without being opened again.
    Play(system, stream);
    EXPECT_GT(Peak(Capture(system, 1000), 0, 1000), 10000);
    EXPECT_EQ(QXAudioSystemRelease(system), QX_AUDIO_OK); // frees the three streams it still holds
}

TEST_F(LifecycleTest, NullArgumentsAreRefused)
{
    QXAudioSystem* system = Pulled();
    QXAudioStream* stream = Open(system);
    QXAudioSystem* otherSystem = Pulled();
    QXAudioChannel* channel = nullptr;
    // Starts at -1 so that the 0 below proves the count is written even when the system is null.
    int count = -1;
    EXPECT_EQ(QXAudioSystemCreate(nullptr), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioSystemGetNumDrivers(nullptr, &count), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(QXAudioSystemInit(nullptr, 32, 0), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioSystemUpdate(nullptr), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioSystemClose(nullptr), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioSystemRelease(nullptr), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioSystemMix(system, nullptr, 4), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioCreateStream(system, nullptr, 0x20, &stream), QX_AUDIO_ERR_INVALID_PARAM);
    // The failed open overwrites the only pointer to the first stream, which the system still
    // holds and frees on release.
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(QXAudioStreamSetMode(nullptr, QX_AUDIO_MODE_LOOP_NORMAL), QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(QXAudioStreamRelease(nullptr), QX_AUDIO_ERR_INVALID_PARAM);
    // A null sound (what a failed open leaves in the game) and a sound of another system play nothing.
    EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, nullptr, false, &channel),
              QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
    // Valid in its own system, so the refusal below can only come from the mismatch of owners.
    QXAudioStream* foreign = Open(otherSystem);
    EXPECT_EQ(QXAudioPlay(system, QX_AUDIO_CHANNEL_FREE, foreign, false, &channel),
              QX_AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
    QXAudioSystemRelease(otherSystem);
    QXAudioSystemRelease(system);
}

} // namespace
