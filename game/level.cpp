// Level's construction and the steps every state's Load and Unload share.
#include "game/level.h"

#include "game/objects/game_object.h"

#include "engine/audio/audio.h"

namespace
{
const int kSoundChannels = 32;
} // namespace

Level::Level()
    : m_objects(), m_slotCount(128), m_selected(0), m_soundSystem(nullptr), m_fullScreen(true), m_fade(0.0f)
{
}

Level::~Level() = default;

void Level::OpenSoundSystem()
{
    // Only the creation and the driver count are examined: without either the state runs silently.
    m_soundSystem = nullptr;
    if (QXAudioSystemCreate(&m_soundSystem) == QX_AUDIO_OK)
    {
        int drivers = 0;
        QXAudioSystemGetNumDrivers(m_soundSystem, &drivers);
        if (drivers != 0)
            QXAudioSystemInit(m_soundSystem, kSoundChannels, QX_AUDIO_INIT_NORMAL);
    }
}

void Level::DestroyObjects()
{
    const std::size_t slots = m_slotCount < m_objects.size() ? m_slotCount : m_objects.size();
    for (std::size_t i = slots; i < m_objects.size(); ++i)
        delete m_objects[i];
    for (std::size_t i = 0; i < slots; ++i)
        delete m_objects[i];
    m_objects.clear();
}

void Level::CloseSoundSystem()
{
    QXAudioSystemClose(m_soundSystem);
    QXAudioSystemRelease(m_soundSystem);
    m_soundSystem = nullptr;
}
