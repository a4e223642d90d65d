#include "engine/system/frame_rate.h"

#include <SDL.h>

namespace
{
std::uint64_t SdlCounter()
{
    return SDL_GetPerformanceCounter();
}
std::uint64_t SdlFrequency()
{
    return SDL_GetPerformanceFrequency();
}

QXFrameRateCounterFn sCounter = SdlCounter;
QXFrameRateCounterFn sFrequency = SdlFrequency;
bool sFixedFrameTime = false;

std::uint32_t sFrameCount = 0;
double sMaxFrameRate = 0.0;
double sFrameRate = 0.0;
double sMinFrameTime = 0.0;
double sFrameTime = 0.0;
double sSecondsPerTick = 0.0;
std::uint64_t sCounterFrequency = 0;
std::uint64_t sFrameStart = 0;
std::uint64_t sFrameEnd = 0;

// Steps 1 to 3 of Init, shared with Reset.
void ResetFromMaxFrameRate()
{
    sFrameCount = 0;
    sFrameRate = sMaxFrameRate;
    sMinFrameTime = sMaxFrameRate != 0.0 ? 1.0 / sMaxFrameRate : 0.0;
    sFrameTime = sMinFrameTime;
}
} // namespace

void QXFrameRateControllerInit(unsigned int maxFrameRate)
{
    sMaxFrameRate = static_cast<double>(maxFrameRate);
    ResetFromMaxFrameRate();
    sFrameStart = sCounter();
}

void QXFrameRateControllerReset()
{
    ResetFromMaxFrameRate();
}

void QXFrameRateControllerStart()
{
    sCounterFrequency = sFrequency();
    sSecondsPerTick = 1.0 / static_cast<double>(sCounterFrequency);
    sFrameStart = sCounter();
}

void QXFrameRateControllerEnd()
{
    if (sFixedFrameTime)
    {
        sFrameTime = sMinFrameTime;
    }
    else
    {
        // An End without a Start would otherwise spin forever on a zero tick length.
        if (sSecondsPerTick == 0.0)
            sSecondsPerTick = 1.0 / static_cast<double>(sFrequency());
        // Spin, never sleep: the frame ends as close to the limit as the counter allows.
        do
        {
            sFrameEnd = sCounter();
            sFrameTime = static_cast<double>(sFrameEnd - sFrameStart) * sSecondsPerTick;
        } while (sFrameTime < sMinFrameTime);
    }
    sFrameRate = 1.0 / sFrameTime;
    ++sFrameCount;
}

double QXFrameRateControllerGetFrameTime()
{
    return sFrameTime;
}

std::uint32_t QXFrameRateControllerGetFrameCount()
{
    return sFrameCount;
}

double QXFrameRateControllerGetFrameRate()
{
    return sFrameRate;
}

void QXFrameRateControllerSetCounter(QXFrameRateCounterFn counter, QXFrameRateCounterFn frequency)
{
    sCounter = counter ? counter : SdlCounter;
    sFrequency = frequency ? frequency : SdlFrequency;
}

void QXFrameRateControllerSetFixedFrameTime(bool fixed)
{
    sFixedFrameTime = fixed;
}
