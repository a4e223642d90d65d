// Quorvix audio: streamed Ogg Vorbis playback mixed on 32 channels into one SDL2 audio device.
// Depends on SDL2 (device, audio thread, lock) and libvorbisfile (decoding while playing).
//
// One system per game state; streams are opened from files and decoded incrementally as they play;
// a play takes a free channel. Channel handles are opaque values, never pointers into the system:
// a handle of a stopped or replaced channel, of a released stream or of a closed or released system is
// harmless to pass to every function here (the call does nothing and reports QX_AUDIO_ERR_INVALID_HANDLE).
// Everything is called from the game thread; the mixer runs on SDL's audio thread and every change made
// from the game thread holds the device lock.
//
// Decoding: each stream keeps a ring of about 0.19 s of decoded frames. QXAudioPlay fills it and
// QXAudioSystemUpdate tops it up on the game thread, so the mixer normally only reads; when the ring runs
// dry (the game thread stalled) the mixer decodes one block itself and carries on. The mixer makes no
// allocation of its own. A looping sound short enough to fit the ring whole is decoded once per play and
// then repeated from the ring, so a loop turn costs the same however short the sound.
//
// Pan: each channel has its own (see QXAudioChannelSetPan); 0 until set, so a sound that is never
// panned plays exactly as its file holds it.
//
// Channels: a play takes the lowest free channel. When all channels are busy (playing or paused) the
// play is refused with QX_AUDIO_ERR_NO_CHANNEL and nothing that is playing is cut off; replaying a
// stream first ends its own previous channel, so a replay always finds one.
#pragma once

struct QXAudioSystem;  // a device and its 32 channels; made by QXAudioSystemCreate
struct QXAudioStream;  // an open Ogg file and its decoding position; made by QXAudioCreateStream
struct QXAudioChannel; // an opaque handle of one playback; never dereferenced

enum QXAudioResult
{
    QX_AUDIO_OK = 0,
    QX_AUDIO_ERR_INVALID_PARAM,  // null or out-of-range argument
    QX_AUDIO_ERR_INVALID_HANDLE, // stale channel, released stream or closed system
    QX_AUDIO_ERR_NOT_READY,      // the system has not been initialised (or has been closed)
    QX_AUDIO_ERR_DEVICE,         // the audio device could not be opened
    QX_AUDIO_ERR_FILE,           // the file is missing or is not a readable Ogg Vorbis stream
    QX_AUDIO_ERR_NO_CHANNEL,     // every channel is busy
};

/// Stream mode flags.
const unsigned QX_AUDIO_MODE_HARDWARE = 0x20; // accepted for compatibility; no effect here
const unsigned QX_AUDIO_MODE_LOOP_NORMAL = 2; // the stream restarts at its end without a gap
/// Channel index that asks for any free channel.
const int QX_AUDIO_CHANNEL_FREE = -1;
/// Flags for QXAudioSystemInit.
const unsigned QX_AUDIO_INIT_NORMAL = 0;
/// No device: nothing is heard and the caller pulls the mix itself with QXAudioSystemMix (tests, tools).
const unsigned QX_AUDIO_INIT_NO_OUTPUT = 0x10000;
/// Output format of every system: frames per second; each frame is a left and a right signed 16-bit sample.
const int QX_AUDIO_RATE = 44100;
/// Channels a system can have.
const int QX_AUDIO_MAX_CHANNELS = 32;
/// Largest sound file a stream opens, in bytes (8 MiB): far above any sound the game ships (its music is
/// about 0.5 MB), and it bounds the time and memory an open takes, since the decoder walks the whole file
/// for its links and its last page when it opens it.
const long QX_AUDIO_MAX_FILE_BYTES = 8L << 20;

/// Makes a new system in *system (null on failure). The caller releases it with QXAudioSystemRelease.
int QXAudioSystemCreate(QXAudioSystem** system);
/// Number of output devices in *count (0 means no sound output: skip init and run silently).
int QXAudioSystemGetNumDrivers(QXAudioSystem* system, int* count);
/// Opens the device at 44100 Hz, stereo, signed 16-bit, with maxChannels (1 to 32) channels; with
/// QX_AUDIO_INIT_NO_OUTPUT no device is opened. Init again only after QXAudioSystemClose.
int QXAudioSystemInit(QXAudioSystem* system, int maxChannels, unsigned flags);
/// Once per frame from the game thread: retires channels whose streams have ended, tops up every playing
/// stream's decoded frames and prints the one console line of a stream whose decoding failed.
int QXAudioSystemUpdate(QXAudioSystem* system);
/// Stops every channel and closes the device; streams stay valid until released.
int QXAudioSystemClose(QXAudioSystem* system);
/// Closes the system if needed and frees it and every stream it still holds (pointers to those streams
/// dangle afterwards, so owners release their streams first).
int QXAudioSystemRelease(QXAudioSystem* system);
/// The mixing entry point of a system initialised with QX_AUDIO_INIT_NO_OUTPUT: writes the next frames
/// frames (interleaved left, right; 2 * frames samples into out, which the caller owns), exactly what a
/// device would have played. Refused (QX_AUDIO_ERR_INVALID_PARAM) on a system that has a device.
int QXAudioSystemMix(QXAudioSystem* system, short* out, int frames);

/// Opens path (backslashes allowed) as a stream in *stream. A missing, empty or non-Ogg file, one cut
/// short inside its headers, or one larger than QX_AUDIO_MAX_FILE_BYTES still gives a stream, one that
/// plays silence, prints one console line naming the file and returns QX_AUDIO_ERR_FILE; a file damaged or
/// cut short in its audio plays what is intact and then ends. Any sample rate and channel count plays
/// (mono on both sides, other rates resampled; each link of a chained file at its own rate). On a system
/// that is not initialised *stream is null (QX_AUDIO_ERR_NOT_READY).
/// The stream belongs to the system; release it with QXAudioStreamRelease.
int QXAudioCreateStream(QXAudioSystem* system, const char* path, unsigned mode, QXAudioStream** stream);
/// Replaces the stream's mode flags (QX_AUDIO_MODE_LOOP_NORMAL makes it loop).
int QXAudioStreamSetMode(QXAudioStream* stream, unsigned mode);
/// Stops any channel playing the stream, closes the file and frees the stream, exactly once.
int QXAudioStreamRelease(QXAudioStream* stream);

/// Plays stream from its start on a free channel (channelIndex QX_AUDIO_CHANNEL_FREE, or that channel
/// index, ending what it played), starting paused or not, at volume 1, and writes the new handle to
/// *channel. A stream has one decoding position: playing it again ends its previous channel. On failure
/// (QX_AUDIO_ERR_NO_CHANNEL when every channel is busy) *channel is set to null.
int QXAudioPlay(QXAudioSystem* system, int channelIndex, QXAudioStream* stream, bool paused,
                QXAudioChannel** channel);
/// Channel volume, a linear amplitude factor; the mixer clamps it to 0..1 (a negative volume is silence).
int QXAudioChannelSetVolume(QXAudioChannel* channel, float volume);
/// Channel pan from -1 (left only) through 0 (centre, both sides unchanged) to 1 (right only); the
/// mixer clamps it to -1..1 (NaN is the centre) and applies it with an equal-power law to mono and
/// stereo sources alike: the left side is scaled by sqrt(2) cos(a), the right by sqrt(2) sin(a), with
/// a = (pan + 1) pi / 4, so the summed power stays that of the centre. A new play starts at pan 0.
int QXAudioChannelSetPan(QXAudioChannel* channel, float pan);
/// Pauses or resumes; a resumed channel continues where it stopped.
int QXAudioChannelSetPaused(QXAudioChannel* channel, bool paused);
/// Whether the channel is paused, in *paused.
int QXAudioChannelGetPaused(QXAudioChannel* channel, bool* paused);
/// Stops the channel and frees it for the next play.
int QXAudioChannelStop(QXAudioChannel* channel);
/// Whether the channel is still playing (or paused), in *playing; false once a stream that does not
/// loop has played out, and the handle goes stale at the next QXAudioSystemUpdate.
int QXAudioChannelIsPlaying(QXAudioChannel* channel, bool* playing);
