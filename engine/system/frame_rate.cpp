#include "engine/system/frame_rate.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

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

void ThreadSleep(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

QXFrameRateCounterFn sCounter = SdlCounter;
QXFrameRateCounterFn sFrequency = SdlFrequency;
QXFrameRateSleepFn sSleep = ThreadSleep;
bool sFixedFrameTime = false;

// The spin stretch: how long before the frame's end the wait stops sleeping. Sleeps on this host wake
// 0.07 to 0.19 ms late (medians to 99th percentile; a loaded machine now and then over 1 ms), so the
// stretch starts wide, jumps to cover the latest wake plus a margin and narrows slowly when wakes come
// sooner. A wake later than the stretch makes that one frame long; the spin keeps every frame from
// ending early whatever the sleep does.
const double kSpinStretchStart = 2e-3;
const double kSpinStretchMin = 0.25e-3;
const double kSpinStretchMax = 4e-3;
const double kWakeMargin = 0.15e-3;
const double kNarrowingShare = 1.0 / 32.0;
double sSpinStretch = kSpinStretchStart;

std::uint32_t sFrameCount = 0;
double sMaxFrameRate = 0.0;
double sFrameRate = 0.0;
double sMinFrameTime = 0.0;
double sFrameTime = 0.0;
double sSecondsPerTick = 0.0;
std::uint64_t sCounterFrequency = 0;
std::uint64_t sFrameStart = 0;
std::uint64_t sFrameEnd = 0;
QXFrameRateWait sLastWait;

// Steps 1 to 3 of Init, shared with Reset.
void ResetFromMaxFrameRate()
{
    sFrameCount = 0;
    sFrameRate = sMaxFrameRate;
    sMinFrameTime = sMaxFrameRate != 0.0 ? 1.0 / sMaxFrameRate : 0.0;
    sFrameTime = sMinFrameTime;
}

// Widens the stretch at once to the latest wake's lateness plus the margin, narrows it a little per sleep.
void FollowWake(double lateSeconds)
{
    double wanted = std::max(lateSeconds, 0.0) + kWakeMargin;
    if (wanted > sSpinStretch)
        sSpinStretch = wanted;
    else
        sSpinStretch += (wanted - sSpinStretch) * kNarrowingShare;
    sSpinStretch = std::clamp(sSpinStretch, kSpinStretchMin, kSpinStretchMax);
}

double TicksToSeconds(std::uint64_t ticks)
{
    return static_cast<double>(ticks) * sSecondsPerTick;
}

// Sleeps while more than the stretch is left, then spins on the counter up to the minimum frame time.
void WaitForFrameEnd()
{
    double requested = 0.0;
    std::uint64_t sleptAt = 0;
    sFrameEnd = sCounter();
    sFrameTime = TicksToSeconds(sFrameEnd - sFrameStart);
    sLastWait = QXFrameRateWait{};
    sLastWait.work = sFrameTime;
    while (sFrameTime < sMinFrameTime)
    {
        double left = sMinFrameTime - sFrameTime;
        if (left > sSpinStretch)
        {
            requested = left - sSpinStretch;
            sleptAt = sFrameEnd;
            sSleep(requested);
        }
        sFrameEnd = sCounter();
        sFrameTime = TicksToSeconds(sFrameEnd - sFrameStart);
        if (requested > 0.0)
        {
            sLastWait.slept = true;
            sLastWait.wokeAt = sFrameTime;
            sLastWait.lateness = TicksToSeconds(sFrameEnd - sleptAt) - requested;
            FollowWake(sLastWait.lateness);
            requested = 0.0;
        }
    }
}
} // namespace

void QXFrameRateControllerInit(unsigned int maxFrameRate)
{
    sMaxFrameRate = static_cast<double>(maxFrameRate);
    ResetFromMaxFrameRate();
    sSpinStretch = kSpinStretchStart;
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
        sLastWait = QXFrameRateWait{};
    }
    else
    {
        // An End without a Start would otherwise spin forever on a zero tick length.
        if (sSecondsPerTick == 0.0)
            sSecondsPerTick = 1.0 / static_cast<double>(sFrequency());
        WaitForFrameEnd();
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

void QXFrameRateControllerSetSleep(QXFrameRateSleepFn sleep)
{
    sSleep = sleep ? sleep : ThreadSleep;
}

QXFrameRateWait QXFrameRateControllerGetLastWait()
{
    return sLastWait;
}

double QXFrameRateControllerGetSpinStretch()
{
    return sSpinStretch;
}

void QXFrameRateControllerSetFixedFrameTime(bool fixed)
{
    sFixedFrameTime = fixed;
}
