// Streams: an Ogg Vorbis file opened with libvorbisfile and decoded block by block into a ring of stereo
// frames, never whole. A file that cannot be read becomes a stream that plays silence.
#include "engine/audio/audio_internal.h"
#include "engine/audio/vorbis_setup_check.h"
#include "engine/system/file_open.h"
#include "engine/system/path.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

const char* DecoderFault(int code)
{
    switch (code)
    {
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis stream";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "bad or truncated Vorbis header";
    case OV_EFAULT:
        return "decoder fault";
    default:
        return "not a readable Ogg Vorbis stream";
    }
}

// The source channel heard on the right: Vorbis orders 3, 5, 6, 7 and 8 channels as left, centre, right...
int RightIndex(int channels)
{
    if (channels <= 1)
        return 0;
    return (channels == 2 || channels == 4) ? 1 : 2;
}

// Takes the channel layout and the rate of a link for the frames decoded from now on: each link of a
// chained file is heard at its own rate.
bool UseLink(QXAudioStream* stream, int link)
{
    vorbis_info* info = ov_info(&stream->file, link);
    if (!info || info->channels < 1 || info->rate < 1)
        return false;
    stream->link = link;
    stream->channels = info->channels;
    stream->rightIndex = RightIndex(info->channels);
    stream->linkStep = static_cast<float>(static_cast<double>(info->rate) / QX_AUDIO_RATE);
    return true;
}

// The file's size in bytes, or -1 when it cannot be told (a stream that cannot seek); the position is
// put back at the start.
long FileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(file);
    std::rewind(file);
    return size;
}

// Writes ring frame at: the left and right samples and the rate of the link being decoded.
void PutFrame(QXAudioStream* stream, int at, float left, float right)
{
    stream->ring[2 * at] = left;
    stream->ring[2 * at + 1] = right;
    stream->steps[at] = stream->linkStep;
}

} // namespace

int QXAudioStreamOpen(QXAudioStream* stream, const char* path)
{
    stream->path = QXSysHostPath(path);
    stream->ring = new float[2 * kQXAudioRingFrames]();
    stream->steps = new float[kQXAudioRingFrames]();
    stream->ended = true; // until the file is known to be good
    std::string why;
    std::FILE* file = QXSysOpenRegularFile(stream->path.c_str(), &why);
    if (!file)
    {
        std::printf("QXAudio: \"%s\": cannot open (%s); the sound plays silence\n", stream->path.c_str(),
                    why.c_str());
        return QX_AUDIO_ERR_FILE;
    }
    const long size = FileSize(file);
    if (size > QX_AUDIO_MAX_FILE_BYTES)
    {
        std::fclose(file);
        std::printf("QXAudio: \"%s\": %ld bytes, larger than the %ld a sound file may have; the sound plays "
                    "silence\n",
                    stream->path.c_str(), size, QX_AUDIO_MAX_FILE_BYTES);
        return QX_AUDIO_ERR_FILE;
    }
    // libvorbis trusts the setup header and dies on the first audio packet of a degenerate one.
    if (const char* fault = QXVorbisCheckFileHeaders(file, 0, nullptr))
    {
        std::fclose(file);
        std::printf("QXAudio: \"%s\": %s; the sound plays silence\n", stream->path.c_str(), fault);
        return QX_AUDIO_ERR_FILE;
    }
    int result = ov_open_callbacks(file, &stream->file, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (result < 0)
    {
        std::fclose(file); // a failed open leaves the file to the caller
        std::printf("QXAudio: \"%s\": %s; the sound plays silence\n", stream->path.c_str(),
                    DecoderFault(result));
        return QX_AUDIO_ERR_FILE;
    }
    // Each later link of a chained file brings a setup header of its own.
    for (long link = 1; link < ov_streams(&stream->file); ++link)
        if (const char* fault =
                QXVorbisCheckFileHeaders(file, stream->file.offsets[link], &stream->file.serialnos[link]))
        {
            ov_clear(&stream->file);
            std::printf("QXAudio: \"%s\": %s; the sound plays silence\n", stream->path.c_str(), fault);
            return QX_AUDIO_ERR_FILE;
        }
    // After opening a chained file libvorbisfile may stand at the start of its second link (seen with
    // libvorbisfile 1.3.7), which would drop the first link from the first play.
    if (ov_pcm_tell(&stream->file) != 0 && ov_pcm_seek(&stream->file, 0) != 0)
    {
        ov_clear(&stream->file);
        std::printf("QXAudio: \"%s\": cannot seek to its first frame; the sound plays silence\n",
                    stream->path.c_str());
        return QX_AUDIO_ERR_FILE;
    }
    if (!UseLink(stream, 0))
    {
        ov_clear(&stream->file);
        std::printf("QXAudio: \"%s\": no audio channels; the sound plays silence\n", stream->path.c_str());
        return QX_AUDIO_ERR_FILE;
    }
    stream->open = true;
    stream->ended = false;
    return QX_AUDIO_OK;
}

void QXAudioStreamClose(QXAudioStream* stream)
{
    if (stream->open)
        ov_clear(&stream->file);
    stream->open = false;
    delete[] stream->ring;
    stream->ring = nullptr;
    delete[] stream->steps;
    stream->steps = nullptr;
}

void QXAudioStreamRestart(QXAudioStream* stream)
{
    // Nothing read since the last restart: the ring already holds the stream from its first frame, just
    // as a new start would decode it (a sound cued again and again, such as one per enemy, costs nothing).
    if (stream->readFrame == 0 && stream->writeFrame > 0 && !stream->failed)
        return;
    stream->readFrame = 0;
    stream->writeFrame = 0;
    stream->loopFrames = 0; // the ring no longer holds a pass
    stream->otherRateEnd = 0;
    stream->ended = !stream->open;
    if (stream->open && !stream->atStart)
    {
        if (ov_pcm_seek(&stream->file, 0) != 0)
        {
            stream->failed = true;
            stream->ended = true;
            return;
        }
        stream->atStart = true;
        stream->passFrames = 0;
    }
}

bool QXAudioStreamDecodeStep(QXAudioStream* stream)
{
    if (stream->ended)
        return false;
    std::uint64_t used = stream->writeFrame - stream->readFrame;
    if (used >= static_cast<std::uint64_t>(kQXAudioRingFrames))
        return false;
    int at = static_cast<int>(stream->writeFrame & (kQXAudioRingFrames - 1));
    int want = std::min(
        {static_cast<int>(kQXAudioRingFrames - used), kQXAudioRingFrames - at, kQXAudioDecodeFrames});

    if (stream->loopFrames > 0)
    {
        // A looping stream whose whole pass fits the ring: the next turns are the last pass again, frame
        // by frame, so a turn costs a copy however short the sound (a seek per turn would cost a seek per
        // output frame for a one-frame sound). Frames written here become sources later in this run.
        if (!(stream->mode & QX_AUDIO_MODE_LOOP_NORMAL))
        {
            stream->ended = true;
            return false;
        }
        const std::uint64_t from = stream->writeFrame - stream->loopFrames;
        for (int i = 0; i < want; ++i)
        {
            const int source =
                static_cast<int>((from + static_cast<std::uint64_t>(i)) & (kQXAudioRingFrames - 1));
            stream->ring[2 * (at + i)] = stream->ring[2 * source];
            stream->ring[2 * (at + i) + 1] = stream->ring[2 * source + 1];
            stream->steps[at + i] = stream->steps[source];
            if (stream->steps[source] != 1.0f)
                stream->otherRateEnd = stream->writeFrame + static_cast<std::uint64_t>(i) + 1;
        }
        stream->writeFrame += static_cast<std::uint64_t>(want);
        return true;
    }

    float** pcm = nullptr;
    int link = 0;
    long got = ov_read_float(&stream->file, &pcm, want, &link);
    if (got > 0)
    {
        // A chained file may change its channel count and its rate from one link to the next.
        if (link != stream->link && !UseLink(stream, link))
        {
            stream->failed = true;
            stream->ended = true;
            return false;
        }
        const float* left = pcm[0];
        const float* right = pcm[stream->rightIndex];
        for (int i = 0; i < static_cast<int>(got); ++i)
            PutFrame(stream, at + i, left[i], right[i]);
        stream->writeFrame += static_cast<std::uint64_t>(got);
        if (stream->linkStep != 1.0f)
            stream->otherRateEnd = stream->writeFrame;
        stream->passFrames += static_cast<std::uint64_t>(got);
        stream->atStart = false;
        return true;
    }
    if (got == OV_HOLE)
        return true; // a gap in the data; the decoder has found its way again
    if (got == 0)
    {
        // The end of the file: a looping stream turns back to its first frame without a gap. A file with no
        // frames at all would turn forever, so it ends instead.
        if ((stream->mode & QX_AUDIO_MODE_LOOP_NORMAL) && stream->passFrames > 0)
        {
            // A whole pass decoded since the start and still in the ring is repeated from there.
            if (stream->passFrames <= static_cast<std::uint64_t>(kQXAudioRingFrames))
            {
                stream->loopFrames = stream->passFrames;
                return true;
            }
            if (ov_pcm_seek(&stream->file, 0) == 0)
            {
                stream->atStart = true;
                stream->passFrames = 0;
                return true;
            }
            stream->failed = true;
        }
        stream->ended = true;
        return false;
    }
    stream->failed = true;
    stream->ended = true;
    return false;
}

void QXAudioStreamFill(QXAudioStream* stream)
{
    while (QXAudioStreamDecodeStep(stream))
    {
    }
}

void QXAudioStreamReportFailure(QXAudioStream* stream)
{
    if (!stream->failed || stream->failureReported)
        return;
    stream->failureReported = true;
    std::printf("QXAudio: \"%s\": decoding error; the rest plays as silence\n", stream->path.c_str());
}

int QXAudioCreateStream(QXAudioSystem* system, const char* path, unsigned mode, QXAudioStream** stream)
{
    if (!stream)
        return QX_AUDIO_ERR_INVALID_PARAM;
    *stream = nullptr;
    if (!system || !path)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (!system->ready)
        return QX_AUDIO_ERR_NOT_READY;
    QXAudioStream* made = new QXAudioStream;
    made->system = system;
    made->mode = mode;
    int result = QXAudioStreamOpen(made, path);
    system->streams.push_back(made);
    *stream = made;
    return result;
}

int QXAudioStreamSetMode(QXAudioStream* stream, unsigned mode)
{
    if (!stream)
        return QX_AUDIO_ERR_INVALID_PARAM;
    QXAudioLock(stream->system);
    stream->mode = mode;
    QXAudioUnlock(stream->system);
    return QX_AUDIO_OK;
}

int QXAudioStreamRelease(QXAudioStream* stream)
{
    if (!stream)
        return QX_AUDIO_ERR_INVALID_PARAM;
    QXAudioSystem* system = stream->system;
    if (stream->slot >= 0)
    {
        QXAudioLock(system);
        QXAudioRetireChannel(system, stream->slot);
        QXAudioUnlock(system);
    }
    QXAudioStreamClose(stream);
    auto& streams = system->streams;
    streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
    delete stream;
    return QX_AUDIO_OK;
}
