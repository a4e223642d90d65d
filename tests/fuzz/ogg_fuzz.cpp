// Fuzz target: opening an Ogg stream from a file and playing it through the mixer. Whatever the bytes,
// the stream opens (perhaps as silence), plays to its end or for a bounded time, loops when asked, and is
// released without a fault; a stream that could not be read reports QX_AUDIO_ERR_FILE and plays silence.
#include "engine/audio/audio.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

namespace
{
// Output frames mixed per play at most: about 0.4 s, enough to pass a ring refill and a loop turn of a
// short file without letting one long input stall the run.
constexpr int kMixFrames = 16384;
constexpr int kBlockFrames = 1024;

QXAudioSystem* gSystem = nullptr;

// Mixes until the channel stops playing or kMixFrames have passed; returns whether every sample of a
// silent stream was zero (true for a stream that was heard, which the caller ignores).
bool MixWhilePlaying(QXAudioChannel* channel, bool expectSilence)
{
    static short out[2 * kBlockFrames];
    bool silent = true;
    for (int mixed = 0; mixed < kMixFrames; mixed += kBlockFrames)
    {
        bool playing = false;
        if (QXAudioChannelIsPlaying(channel, &playing) != QX_AUDIO_OK || !playing)
            break;
        QX_FUZZ_CHECK(QXAudioSystemMix(gSystem, out, kBlockFrames) == QX_AUDIO_OK);
        QX_FUZZ_CHECK(QXAudioSystemUpdate(gSystem) == QX_AUDIO_OK);
        for (int i = 0; i < 2 * kBlockFrames && expectSilence; ++i)
            silent = silent && out[i] == 0;
    }
    return silent;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QXFuzzQuietStdout();
    QX_FUZZ_CHECK(QXAudioSystemCreate(&gSystem) == QX_AUDIO_OK);
    QX_FUZZ_CHECK(QXAudioSystemInit(gSystem, QX_AUDIO_MAX_CHANNELS, QX_AUDIO_INIT_NO_OUTPUT) == QX_AUDIO_OK);
    return 0;
}

namespace
{
void OpenAndPlay(const std::uint8_t* data, std::size_t size)
{
    QXFuzzMemoryFile file(data, size);
    QXAudioStream* stream = nullptr;
    const int opened = QXAudioCreateStream(gSystem, file.Path(), 0, &stream);
    QX_FUZZ_CHECK(opened == QX_AUDIO_OK || opened == QX_AUDIO_ERR_FILE);
    QX_FUZZ_CHECK(stream != nullptr);

    QXAudioChannel* channel = nullptr;
    QX_FUZZ_CHECK(QXAudioPlay(gSystem, QX_AUDIO_CHANNEL_FREE, stream, false, &channel) == QX_AUDIO_OK);
    const bool silent = MixWhilePlaying(channel, opened != QX_AUDIO_OK);
    QX_FUZZ_CHECK(opened == QX_AUDIO_OK || silent);

    // Again, looping: the replay seeks back to the start and the loop turns at the end (a short sound's
    // turns repeat it from the ring). Then the loop is switched off while it plays, and the sound ends.
    QX_FUZZ_CHECK(QXAudioStreamSetMode(stream, QX_AUDIO_MODE_LOOP_NORMAL) == QX_AUDIO_OK);
    QX_FUZZ_CHECK(QXAudioPlay(gSystem, QX_AUDIO_CHANNEL_FREE, stream, false, &channel) == QX_AUDIO_OK);
    MixWhilePlaying(channel, false);
    QX_FUZZ_CHECK(QXAudioStreamSetMode(stream, 0) == QX_AUDIO_OK);
    MixWhilePlaying(channel, false);

    QX_FUZZ_CHECK(QXAudioStreamRelease(stream) == QX_AUDIO_OK);
    // The released stream's channel is stale now, and harmless.
    bool playing = true;
    QX_FUZZ_CHECK(QXAudioChannelIsPlaying(channel, &playing) == QX_AUDIO_ERR_INVALID_HANDLE);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OpenAndPlay(data, size);
    // The same bytes with their page checksums made good, so that damage inside a page is decoded.
    const std::vector<std::uint8_t> fixed = QXFuzzFixOggChecksums(data, size);
    if (size > 0 && std::memcmp(fixed.data(), data, size) != 0)
        OpenAndPlay(fixed.data(), fixed.size());
    return 0;
}
