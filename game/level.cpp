#include "game/level.h"

Level::Level()
    : m_objects(), m_slotCount(128), m_selected(0), m_soundSystem(nullptr), m_fullScreen(true), m_fade(0.0f)
{
}

Level::~Level() = default;
