// SoundClip: one streamed sound of a game object and the channel of its latest playback.
// Depends on the Quorvix audio layer (engine/audio/audio.h) and the game-wide volume gVolume.
//
// Ownership: the clip owns its stream; deleting the clip releases it (a template owns its clip, copies
// share it, see GameObject). The system belongs to the game state. A channel handle is only a handle: it
// goes stale when the channel ends, and passing a stale or null one to the audio layer is harmless.
#pragma once

#include "engine/audio/audio.h"

/// The audio layer's calls that SoundClip::Play makes, in one table so that a test can record their
/// order; the real calls unless a test points them elsewhere (and puts them back).
struct SoundClipAudioCalls
{
    int (*play)(QXAudioSystem* system, int channelIndex, QXAudioStream* stream, bool paused,
                QXAudioChannel** channel);
    int (*setVolume)(QXAudioChannel* channel, float volume);
    int (*setPaused)(QXAudioChannel* channel, bool paused);
};
extern SoundClipAudioCalls gSoundClipAudio;

class SoundClip
{
  public:
    /// A clip on system (which the game state owns); no stream and no channel yet.
    explicit SoundClip(QXAudioSystem* system);
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;
    /// Clears the system and channel pointers and releases the stream, once.
    ~SoundClip();

    /// Opens path as a stream into m_fmodSound with mode 32 (hardware), then for music sets the mode to 2
    /// (looping). A file that cannot be opened leaves what the audio layer gives (see audio.h).
    void CreateStream(const char* path, bool loop);
    /// Plays the stream on any free channel into m_channel, started paused; sets its volume to gVolume,
    /// then unpauses it.
    void Play();

    QXAudioSystem* m_system = nullptr;    // the state's system that made the stream; not owned
    QXAudioStream* m_fmodSound = nullptr; // owned; null until a stream is created
    QXAudioChannel* m_channel = nullptr;  // latest playback; null before the first
};
