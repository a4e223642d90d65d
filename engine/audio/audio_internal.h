// Quorvix audio internals: the records behind the opaque system, stream and channel types, shared by the
// files of engine/audio only. Depends on SDL2 (device id) and libvorbisfile (decoder state).
//
// Threads: the game thread owns every field and changes the shared ones only while holding the device
// lock (QXAudioLock). The mixer runs under that same lock on SDL's audio thread; it reads the channels,
// consumes the rings and, when a ring has run dry, decodes into it. A stream that no channel plays is
// touched by the game thread alone, which is why a play detaches the stream before it seeks.
#pragma once

#include "engine/audio/audio.h"

#include <SDL_audio.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

/// Decoded frames a stream keeps ahead of the mixer (a power of two): about 0.19 s at 44100 Hz.
constexpr int kQXAudioRingFrames = 8192;
/// Frames one decode step asks the decoder for at most.
constexpr int kQXAudioDecodeFrames = 1024;
/// Frames the mixer works on at once.
constexpr int kQXAudioMixBlock = 1024;

struct QXAudioStream
{
    QXAudioSystem* system = nullptr; // owner
    std::string path;                // as the host opened it, for console lines
    unsigned mode = 0;
    OggVorbis_File file{};
    bool open = false; // false: the file could not be read and the stream plays silence
    int link = 0;      // logical bitstream of a chained file being decoded
    int channels = 0;
    int rightIndex = 0;             // source channel heard on the right (Vorbis channel order)
    float linkStep = 1.0f;          // source frames per output frame of the link being decoded
    float* ring = nullptr;          // kQXAudioRingFrames stereo frames, left and right interleaved
    float* steps = nullptr;         // per ring frame: source frames per output frame of its link
    std::uint64_t readFrame = 0;    // frames the mixer has consumed since the last restart
    std::uint64_t writeFrame = 0;   // frames decoded into the ring since the last restart
    bool ended = false;             // no frame follows those in the ring
    bool atStart = true;            // the decoder sits at the first frame
    std::uint64_t passFrames = 0;   // frames decoded since the decoder last stood at the first frame
    std::uint64_t loopFrames = 0;   // nonzero: a pass this long repeats from the ring (a short loop)
    std::uint64_t otherRateEnd = 0; // every frame from this one on is at the output's rate
    bool failed = false;            // decoding stopped on an error; reported once by the game thread
    bool failureReported = false;
    int slot = -1; // channel that plays this stream, -1 for none
};

struct QXAudioChannelSlot
{
    QXAudioStream* stream = nullptr; // null: the channel is free
    std::uint32_t generation = 1;    // bumped whenever the channel is freed; handles carry it
    float volume = 1.0f;
    float pan = 0.0f; // -1 left .. 1 right, as set; the mixer clamps what it applies
    bool paused = false;
    bool finished = false; // the stream has played out; the next update frees the channel
    double phase = 0.0;    // position between the ring's current frame and the next, 0 to below 1
};

struct QXAudioSystem
{
    std::uint32_t serial = 0; // names the system inside channel handles; never reused
    bool sdlAudio = false;    // this system holds a reference on SDL's audio subsystem
    SDL_AudioDeviceID device = 0;
    bool ready = false;
    bool pulled = false; // initialised with QX_AUDIO_INIT_NO_OUTPUT
    int channelCount = 0;
    QXAudioChannelSlot channels[QX_AUDIO_MAX_CHANNELS];
    std::vector<QXAudioStream*> streams;
    float mixBuffer[2 * kQXAudioMixBlock];
};

/// Takes the device lock of system (nothing to take without a device).
void QXAudioLock(QXAudioSystem* system);
/// Gives the device lock back.
void QXAudioUnlock(QXAudioSystem* system);
/// The system that serial names, or null once it has been released.
QXAudioSystem* QXAudioFindSystem(std::uint32_t serial);

/// Frees channel index and makes every handle of it stale. Caller holds the lock.
void QXAudioRetireChannel(QXAudioSystem* system, int index);
/// Mixes the next frames frames of every playing channel into out (2 * frames samples). Caller holds the
/// lock (the device callback runs under it).
void QXAudioMixInto(QXAudioSystem* system, short* out, int frames);

/// Opens the stream's file and allocates its ring; on failure the stream stays silent and one console line
/// names the file and the fault. Returns QX_AUDIO_OK or QX_AUDIO_ERR_FILE.
int QXAudioStreamOpen(QXAudioStream* stream, const char* path);
/// Closes the file and frees the ring; the stream must be detached.
void QXAudioStreamClose(QXAudioStream* stream);
/// Puts a detached stream back at its first frame with an empty ring.
void QXAudioStreamRestart(QXAudioStream* stream);
/// One decode step into the ring: up to kQXAudioDecodeFrames frames, or the turn at the end of the file
/// (back to the start when looping, else the end). Returns false when the ring is full or the stream ended.
bool QXAudioStreamDecodeStep(QXAudioStream* stream);
/// Decode steps until the ring is full or the stream has ended.
void QXAudioStreamFill(QXAudioStream* stream);
/// Prints the one console line of a decoding error, once; game thread only.
void QXAudioStreamReportFailure(QXAudioStream* stream);
