// Quorvix scalar math. The trigonometric wrappers compute in double precision and round to float.
#include "engine/math/scalar.h"

#include <cmath>

float QXDegToRad(float angle)
{
    return angle * 0.017453292f;
}

float QXRadToDeg(float angle)
{
    return angle * 57.295784f;
}

float QXSin(float angle)
{
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

float QXCos(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

float QXTan(float angle)
{
    return static_cast<float>(std::tan(static_cast<double>(angle)));
}

float QXASin(float x)
{
    // An x outside -1..1 gives NaN, so a ratio that rounding may push past 1 needs QXClamp first.
    return static_cast<float>(std::asin(static_cast<double>(x)));
}

float QXACos(float x)
{
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

float QXATan(float x)
{
    return static_cast<float>(std::atan(static_cast<double>(x)));
}

unsigned int QXIsPowOf2(unsigned int x)
{
    // x & (x - 1) clears the lowest set bit: 8 leaves 0, 12 leaves 8. Zero would pass too, hence
    // its own test.
    return (x != 0 && (x & (x - 1)) == 0) ? 1u : 0u;
}

unsigned int QXNextPowOf2(unsigned int x)
{
    // Smear the highest set bit into every lower bit, then step past it.
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

unsigned int QXLogBase2(unsigned int x)
{
    const unsigned int half = x >> 1;
    if (half == 0)
    {
        return 0;
    }
    unsigned int k = 1;
    // Counts the bits of half: x = 20 gives half = 10 and k = 4. Halving first keeps the shift at
    // 31 or less; a shift by 32 would be undefined.
    while ((half >> k) != 0)
    {
        ++k;
    }
    return k;
}

float QXClamp(float x, float low, float high)
{
    if (x < low)
    {
        return low;
    }
    if (x > high)
    {
        return high;
    }
    return x;
}

float QXWrap(float x, float low, float high)
{
    if (x < low)
    {
        // In 0..10, 12 becomes 2 but 25 becomes 15, still outside. Both ends stay as they are.
        return x + (high - low);
    }
    if (x > high)
    {
        return x - (high - low);
    }
    return x;
}

float QXMin(float a, float b)
{
    return (a < b) ? a : b;
}

float QXMax(float a, float b)
{
    return (b > a) ? b : a;
}

int QXInRange(float x, float low, float high)
{
    return (low <= x && x <= high) ? 1 : 0;
}
