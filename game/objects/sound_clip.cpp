// SoundClip: the audio calls behind one sound of a game object, in the order the game makes them.
#include "game/objects/sound_clip.h"

#include "game/game_state.h"

SoundClipAudioCalls gSoundClipAudio = {QXAudioPlay, QXAudioChannelSetVolume, QXAudioChannelSetPaused};

SoundClip::SoundClip(QXAudioSystem* system) : m_system(system) {}

SoundClip::~SoundClip()
{
    m_system = nullptr;
    m_channel = nullptr;
    QXAudioStreamRelease(m_fmodSound); // also ends the channel that still plays it
    m_fmodSound = nullptr;
}

void SoundClip::CreateStream(const char* path, bool loop)
{
    QXAudioCreateStream(m_system, path, QX_AUDIO_MODE_HARDWARE, &m_fmodSound);
    if (loop)
        QXAudioStreamSetMode(m_fmodSound, QX_AUDIO_MODE_LOOP_NORMAL);
}

void SoundClip::Play()
{
    // Results are not examined: a clip without a stream, or with no channel left, plays nothing. The
    // channel starts paused, so the mixer never hears it at the channel's initial full volume.
    gSoundClipAudio.play(m_system, QX_AUDIO_CHANNEL_FREE, m_fmodSound, true, &m_channel);
    gSoundClipAudio.setVolume(m_channel, gVolume);
    gSoundClipAudio.setPaused(m_channel, false);
}
