#include "game/gameplay/sound_place.h"

#include <algorithm>
#include <cmath>

SoundPlace PlaceSound(QXVec2 source, QXVec2 listener)
{
    const float dx = source.x - listener.x;
    const float dy = source.y - listener.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    SoundPlace place;
    if (!(distance < kSoundHearingRange)) // also a position that is not a number
        return place;
    const float left =
        1.0f - std::max(0.0f, distance - kSoundFullDistance) / (kSoundHearingRange - kSoundFullDistance);
    place.volume = left * left;
    place.pan = std::clamp(dx / kSoundPanSpan, -1.0f, 1.0f);
    return place;
}
