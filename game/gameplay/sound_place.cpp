/*
 * Turns the offset between source and listener into volume and pan, and works out how far cue
 * volumes must shrink so that their worst-case sum fits the headroom.
 */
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
    // At 640 units, 560 of the 1120 units of fall-off are used up, so left is 0.5 and the volume
    // 0.25.
    const float left =
        1.0f - std::max(0.0f, distance - kSoundFullDistance) / (kSoundHearingRange - kSoundFullDistance);
    place.volume = left * left;
    place.pan = std::clamp(dx / kSoundPanSpan, -1.0f, 1.0f);
    return place;
}

float PanLift(float pan)
{
    const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    if (p == 0.0f)
        return 1.0f; // the mixer's centre is exactly 1
    const float a = (p + 1.0f) * 0.785398163f;
    return std::sqrt(2.0f) * std::max(std::cos(a), std::sin(a));
}

float HeadroomScale(float fixedPeak, const float* loads, int count, float headroom)
{
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
        sum += std::max(0.0f, loads[i]);
    const float left = headroom - fixedPeak;
    if (fixedPeak + sum <= headroom)
        return 1.0f;
    // Past the test above, a positive left also means that sum is above zero.
    return left > 0.0f ? left / sum : 0.0f;
}
