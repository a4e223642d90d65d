// Channels: starting a play and the handle operations. A handle packs the system's serial, the channel
// index and the channel's generation into one value; it is resolved against the live systems on every
// call, so a handle that outlived its channel, stream or system finds nothing and does nothing.
#include "engine/audio/audio_internal.h"

#include <cstdint>

namespace
{

static_assert(sizeof(std::uintptr_t) >= 8, "channel handles need 64 bits");

constexpr int kIndexBits = 6;       // channel index + 1, never 0, so no handle is null
constexpr int kGenerationBits = 32; // then the generation, then the system serial

QXAudioChannel* MakeHandle(const QXAudioSystem* system, int index)
{
    std::uintptr_t value = (static_cast<std::uintptr_t>(system->serial) << (kIndexBits + kGenerationBits)) |
                           (static_cast<std::uintptr_t>(system->channels[index].generation) << kIndexBits) |
                           static_cast<std::uintptr_t>(index + 1);
    return reinterpret_cast<QXAudioChannel*>(value);
}

// The live channel a handle names, with its system in *system; null when the handle is stale.
QXAudioChannelSlot* Resolve(QXAudioChannel* channel, QXAudioSystem** system)
{
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(channel);
    int index = static_cast<int>(value & ((1u << kIndexBits) - 1)) - 1;
    auto generation = static_cast<std::uint32_t>(value >> kIndexBits);
    auto serial = static_cast<std::uint32_t>(value >> (kIndexBits + kGenerationBits));
    QXAudioSystem* owner = QXAudioFindSystem(serial);
    if (!owner || !owner->ready || index < 0 || index >= owner->channelCount)
        return nullptr;
    QXAudioChannelSlot* slot = &owner->channels[index];
    if (!slot->stream || slot->generation != generation)
        return nullptr;
    *system = owner;
    return slot;
}

// Writes one field of the live channel a handle names, holding the device lock: the mixer reads it.
template <class Field>
int SetUnderLock(QXAudioChannel* channel, Field QXAudioChannelSlot::*field, Field value)
{
    QXAudioSystem* system = nullptr;
    QXAudioChannelSlot* slot = Resolve(channel, &system);
    if (!slot)
        return QX_AUDIO_ERR_INVALID_HANDLE;
    QXAudioLock(system);
    slot->*field = value;
    QXAudioUnlock(system);
    return QX_AUDIO_OK;
}

} // namespace

void QXAudioRetireChannel(QXAudioSystem* system, int index)
{
    QXAudioChannelSlot& slot = system->channels[index];
    if (slot.stream)
        slot.stream->slot = -1;
    std::uint32_t generation = slot.generation + 1;
    slot = QXAudioChannelSlot{};
    slot.generation = generation;
}

int QXAudioPlay(QXAudioSystem* system, int channelIndex, QXAudioStream* stream, bool paused,
                QXAudioChannel** channel)
{
    if (!channel)
        return QX_AUDIO_ERR_INVALID_PARAM;
    *channel = nullptr;
    if (!system || !stream || stream->system != system)
        return QX_AUDIO_ERR_INVALID_PARAM;
    if (!system->ready)
        return QX_AUDIO_ERR_NOT_READY;
    if (channelIndex != QX_AUDIO_CHANNEL_FREE && (channelIndex < 0 || channelIndex >= system->channelCount))
        return QX_AUDIO_ERR_INVALID_PARAM;

    // Detach first: once no channel plays the stream the mixer leaves it alone, so the seek back to the
    // start and the first decoding happen here, outside the lock.
    if (stream->slot >= 0)
    {
        QXAudioLock(system);
        QXAudioRetireChannel(system, stream->slot);
        QXAudioUnlock(system);
    }
    QXAudioStreamRestart(stream);
    QXAudioStreamFill(stream);
    QXAudioStreamReportFailure(stream);

    int index = channelIndex;
    if (index == QX_AUDIO_CHANNEL_FREE)
    {
        for (int i = 0; i < system->channelCount && index < 0; ++i)
        {
            if (!system->channels[i].stream)
                index = i;
        }
        if (index < 0)
            return QX_AUDIO_ERR_NO_CHANNEL;
    }
    QXAudioLock(system);
    if (system->channels[index].stream)
        QXAudioRetireChannel(system, index);
    QXAudioChannelSlot& slot = system->channels[index];
    slot.stream = stream;
    slot.paused = paused;
    stream->slot = index;
    QXAudioUnlock(system);
    *channel = MakeHandle(system, index);
    return QX_AUDIO_OK;
}

int QXAudioChannelSetVolume(QXAudioChannel* channel, float volume)
{
    // Kept as given; the mixer clamps what it applies.
    return SetUnderLock(channel, &QXAudioChannelSlot::volume, volume);
}

int QXAudioChannelSetPan(QXAudioChannel* channel, float pan)
{
    // Kept as given; the mixer clamps what it applies.
    return SetUnderLock(channel, &QXAudioChannelSlot::pan, pan);
}

int QXAudioChannelSetPaused(QXAudioChannel* channel, bool paused)
{
    return SetUnderLock(channel, &QXAudioChannelSlot::paused, paused);
}

int QXAudioChannelGetPaused(QXAudioChannel* channel, bool* paused)
{
    if (!paused)
        return QX_AUDIO_ERR_INVALID_PARAM;
    *paused = false;
    QXAudioSystem* system = nullptr;
    QXAudioChannelSlot* slot = Resolve(channel, &system);
    if (!slot)
        return QX_AUDIO_ERR_INVALID_HANDLE;
    *paused = slot->paused; // only the game thread writes it
    return QX_AUDIO_OK;
}

int QXAudioChannelStop(QXAudioChannel* channel)
{
    QXAudioSystem* system = nullptr;
    QXAudioChannelSlot* slot = Resolve(channel, &system);
    if (!slot)
        return QX_AUDIO_ERR_INVALID_HANDLE;
    QXAudioLock(system);
    QXAudioRetireChannel(system, static_cast<int>(slot - system->channels));
    QXAudioUnlock(system);
    return QX_AUDIO_OK;
}

int QXAudioChannelIsPlaying(QXAudioChannel* channel, bool* playing)
{
    if (!playing)
        return QX_AUDIO_ERR_INVALID_PARAM;
    *playing = false;
    QXAudioSystem* system = nullptr;
    QXAudioChannelSlot* slot = Resolve(channel, &system);
    if (!slot)
        return QX_AUDIO_ERR_INVALID_HANDLE;
    QXAudioLock(system);
    *playing = !slot->finished; // the mixer sets it
    QXAudioUnlock(system);
    return QX_AUDIO_OK;
}
