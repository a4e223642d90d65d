// Systems: the SDL audio device, its lock and callback, the per-frame update and the registry that lets a
// channel handle find its system (or find that it is gone).
#include "engine/audio/audio_internal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace
{

std::vector<QXAudioSystem*> gLiveSystems; // game thread only
std::uint32_t gLastSerial = 0;

void SDLCALL DeviceCallback(void* user, Uint8* bytes, int length)
{
    // SDL calls this with the device lock held.
    QXAudioMixInto(static_cast<QXAudioSystem*>(user), reinterpret_cast<short*>(bytes),
                   length / static_cast<int>(2 * sizeof(short)));
}

bool HoldSDLAudio(QXAudioSystem* system)
{
    if (!system->sdlAudio)
        system->sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return system->sdlAudio;
}

} // namespace

void QXAudioLock(QXAudioSystem* system)
{
    if (system && system->device)
        SDL_LockAudioDevice(system->device);
}

void QXAudioUnlock(QXAudioSystem* system)
{
    if (system && system->device)
        SDL_UnlockAudioDevice(system->device);
}

QXAudioSystem* QXAudioFindSystem(std::uint32_t serial)
{
    for (QXAudioSystem* system : gLiveSystems)
    {
        if (system->serial == serial)
            return system;
    }
    return nullptr;
}

int QXAudioSystemCreate(QXAudioSystem** system)
{
    if (!system)
        return QX_AUDIO_ERR_INVALID_PARAM;
    QXAudioSystem* made = new QXAudioSystem;
    made->serial = ++gLastSerial;
    gLiveSystems.push_back(made);
    *system = made;
    return QX_AUDIO_OK;
}

int QXAudioSystemGetNumDrivers(QXAudioSystem* system, int* count)
{
    if (!count)
        return QX_AUDIO_ERR_INVALID_PARAM;
    *count = 0;
    if (!system)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (!HoldSDLAudio(system))
        return QX_AUDIO_OK; // no driver could start: no output
    int devices = SDL_GetNumAudioDevices(0);
    // A negative count means SDL cannot list the devices, not that there are none: the default device of
    // the running driver is there to open.
    *count = devices < 0 ? 1 : devices;
    return QX_AUDIO_OK;
}

int QXAudioSystemInit(QXAudioSystem* system, int maxChannels, unsigned flags)
{
    if (!system || maxChannels < 1 || maxChannels > QX_AUDIO_MAX_CHANNELS || system->ready)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (flags & QX_AUDIO_INIT_NO_OUTPUT)
    {
        system->pulled = true;
    }
    else
    {
        if (!HoldSDLAudio(system))
        {
            std::printf("QXAudio: no audio driver (%s); sound is off\n", SDL_GetError());
            return QX_AUDIO_ERR_DEVICE;
        }
        SDL_AudioSpec want{};
        want.freq = QX_AUDIO_RATE;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kQXAudioMixBlock;
        want.callback = DeviceCallback;
        want.userdata = system;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        system->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!system->device)
        {
            std::printf("QXAudio: cannot open the audio device (%s); sound is off\n", SDL_GetError());
            return QX_AUDIO_ERR_DEVICE;
        }
        system->pulled = false;
    }
    system->channelCount = maxChannels;
    system->ready = true;
    if (system->device)
        SDL_PauseAudioDevice(system->device, 0);
    return QX_AUDIO_OK;
}

int QXAudioSystemUpdate(QXAudioSystem* system)
{
    if (!system)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (!system->ready)
        return QX_AUDIO_ERR_NOT_READY;
    // A playing stream's failure flag is the mixer's to set, so it is read under the lock; the line is
    // printed after the lock is given back.
    QXAudioStream* failed[QX_AUDIO_MAX_CHANNELS];
    int failedCount = 0;
    QXAudioLock(system);
    for (int i = 0; i < system->channelCount; ++i)
    {
        QXAudioChannelSlot& slot = system->channels[i];
        if (!slot.stream)
            continue;
        if (!slot.finished)
            QXAudioStreamFill(slot.stream);
        if (slot.stream->failed && !slot.stream->failureReported)
            failed[failedCount++] = slot.stream;
        if (slot.finished)
            QXAudioRetireChannel(system, i);
    }
    QXAudioUnlock(system);
    for (int i = 0; i < failedCount; ++i)
        QXAudioStreamReportFailure(failed[i]);
    return QX_AUDIO_OK;
}

int QXAudioSystemClose(QXAudioSystem* system)
{
    if (!system)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (!system->ready)
        return QX_AUDIO_OK;
    QXAudioLock(system);
    for (int i = 0; i < system->channelCount; ++i)
    {
        if (system->channels[i].stream)
            QXAudioRetireChannel(system, i);
    }
    QXAudioUnlock(system);
    if (system->device)
        SDL_CloseAudioDevice(system->device); // waits for a running callback to return
    system->device = 0;
    system->ready = false;
    system->pulled = false;
    system->channelCount = 0;
    return QX_AUDIO_OK;
}

int QXAudioSystemRelease(QXAudioSystem* system)
{
    if (!system)
        return QX_AUDIO_ERR_INVALID_PARAM;
    QXAudioSystemClose(system);
    for (QXAudioStream* stream : system->streams)
    {
        QXAudioStreamClose(stream);
        delete stream;
    }
    system->streams.clear();
    gLiveSystems.erase(std::remove(gLiveSystems.begin(), gLiveSystems.end(), system), gLiveSystems.end());
    if (system->sdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    delete system;
    return QX_AUDIO_OK;
}
