// Quorvix scalar math: angle conversion, float trigonometry, power-of-two helpers, clamping and ranges.
// Depends on nothing but the C math library. No state.
#pragma once

/// Degrees to radians (times 0.017453292).
float QXDegToRad(float angle);
/// Radians to degrees (times 57.295784).
float QXRadToDeg(float angle);
/// Sine of angle radians, computed in double precision.
float QXSin(float angle);
/// Cosine of angle radians, computed in double precision.
float QXCos(float angle);
/// Tangent of angle radians, computed in double precision.
float QXTan(float angle);
/// Arc sine in radians, computed in double precision.
float QXASin(float x);
/// Arc cosine in radians, computed in double precision.
float QXACos(float x);
/// Arc tangent in radians, computed in double precision.
float QXATan(float x);
/// 1 when x is a power of two, else 0 (0 for x = 0).
unsigned int QXIsPowOf2(unsigned int x);
/// The smallest power of two strictly greater than x; 0 for x of 2^31 and above (overflow).
unsigned int QXNextPowOf2(unsigned int x);
/// Integer part of log2 x; 0 for x below 2.
unsigned int QXLogBase2(unsigned int x);
/// low when x < low, high when x > high, else x.
float QXClamp(float x, float low, float high);
/// Wraps x once into low..high: adds or subtracts the width when x lies outside (only once).
float QXWrap(float x, float low, float high);
/// The smaller of a and b (b when equal).
float QXMin(float a, float b);
/// The larger of a and b (a when equal).
float QXMax(float a, float b);
/// 1 when low <= x <= high, else 0.
int QXInRange(float x, float low, float high);
