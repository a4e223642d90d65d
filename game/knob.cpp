/*
 * Maps volumes to knob positions on two bars and turns a held cursor into knob movement. Follow
 * stores the grab offset when a hold begins and reuses it until a call with held false ends the
 * drag.
 */
#include "game/knob.h"

#include "game/gameplay/pause_menu.h"
#include "game/menu/menu.h"

#include <algorithm>

namespace
{
const float kMenuKnobZeroX = 30.0f; // the knob's x at silence
const float kMenuKnobUnitsPerVolume = 100.0f;

const float kPauseKnobZero = -100.0f; // where silence would stand, off the bar's left end
const float kPauseKnobUnitsPerVolume = 500.0f;
} // namespace

float VolumeWithin(float volume)
{
    return std::clamp(volume, 0.0f, 1.0f);
}

float MenuKnobX(float volume)
{
    return std::clamp(kMenuKnobZeroX + kMenuKnobUnitsPerVolume * volume, kKnobMinX, kKnobMaxX);
}

float MenuKnobVolume(float x)
{
    return VolumeWithin((x - kMenuKnobZeroX) / kMenuKnobUnitsPerVolume);
}

float PauseKnobOffset(float volume)
{
    return std::clamp(kPauseKnobZero + kPauseKnobUnitsPerVolume * volume, kVolumeKnobMin, kVolumeKnobMax);
}

KnobStep KnobDrag::Follow(bool held, float heldAtX, float cursorX, float minX, float maxX, float* knobX)
{
    KnobStep step;
    if (!held)
    {
        // Read before the flags are cleared, so a release reports settled once, and only after a
        // move.
        step.settled = m_holding && m_moved;
        m_holding = m_moved = false;
        return step;
    }
    if (!m_holding)
    {
        m_holding = true;
        m_grabOffset = *knobX - heldAtX;
    }
    // A knob at 80 grabbed at 85 has offset -5; with the cursor at 95 it goes to 90.
    const float x = std::clamp(cursorX + m_grabOffset, minX, maxX);
    if (x != *knobX)
    {
        *knobX = x;
        step.moved = m_moved = true;
    }
    return step;
}
