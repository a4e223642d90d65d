// Scalar helpers: the listed values, the bounds of each comparison, and the integer helpers over their
// whole edge range (0, 1, powers of two and their neighbours, the top bit).
#include "engine/math/scalar.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Scalar, AngleConversionUsesSinglePrecisionFactors)
{
    EXPECT_EQ(QXDegToRad(180.0f), 3.1415927f); // single-precision pi, exactly
    EXPECT_NEAR(QXDegToRad(90.0f), 1.5707964f, 1.0e-7f);
    // Neighbouring floats near 180 are about 1.5e-5 apart, so this tolerance allows a single step
    // of rounding.
    EXPECT_NEAR(QXRadToDeg(3.1415927f), 180.0f, 2.0e-5f);
    // Pins the factor itself: 57.295784 is one float step above the float nearest 180/pi, so a
    // factor rounded afresh would fail here.
    EXPECT_EQ(QXRadToDeg(1.0f), 57.295784f);
}

TEST(Scalar, TrigonometryWrappers)
{
    struct Case
    {
        const char* name;
        // Taking the address requires each wrapper to be a real function from float to float; a
        // macro would not compile here.
        float (*f)(float);
        float x, expected;
    };
    const Case cases[] = {
        {"sin", QXSin, 3.1415927f / 6.0f, 0.5f},     {"cos", QXCos, 3.1415927f / 3.0f, 0.5f},
        {"tan", QXTan, 3.1415927f / 4.0f, 1.0f},     {"asin", QXASin, 0.5f, 0.5235988f},
        {"acos", QXACos, -1.0f, 3.1415927f},         {"atan", QXATan, -1.0f, -0.7853982f},
        {"sin of -pi/2", QXSin, -1.5707964f, -1.0f},
    };
    for (const Case& c : cases)
    {
        // The tolerance also absorbs the rounding of inputs such as pi/6.
        EXPECT_NEAR(c.f(c.x), c.expected, 1.0e-6f) << c.name;
    }
}

TEST(Scalar, PowerOfTwoHelpers)
{
    struct Case
    {
        unsigned int x;
        unsigned int isPow, next, log;
    };
    // The next power is strictly greater than x, so 4 gives 8, not 4. The logarithm rounds down:
    // 1023 gives 9, as 512 <= 1023 < 1024. Zero and one both give logarithm 0, so that result
    // alone can't tell them apart.
    const Case cases[] = {
        {0, 0, 1, 0},
        {1, 1, 2, 0},
        {2, 1, 4, 1},
        {3, 0, 4, 1},
        {4, 1, 8, 2},
        {5, 0, 8, 2},
        {6, 0, 8, 2},
        {7, 0, 8, 2},
        {1023, 0, 1024, 9},
        {1024, 1, 2048, 10},
        {1025, 0, 2048, 10},
        {0x7FFFFFFFu, 0, 0x80000000u, 30},
        {0x80000000u, 1, 0, 31}, // the next power does not fit: overflows to 0
        {0xFFFFFFFFu, 0, 0, 31},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        // Compared as a number: the answer must be exactly 0 or 1, not just non-zero.
        EXPECT_EQ(QXIsPowOf2(c.x), c.isPow);
        EXPECT_EQ(QXNextPowOf2(c.x), c.next);
        EXPECT_EQ(QXLogBase2(c.x), c.log);
    }
}

TEST(Scalar, ClampWrapAndRange)
{
    struct Case
    {
        float x, low, high;
        float clamp, wrap;
        int inRange;
    };
    // Wrapping shifts x by the width of the range once at most: 370 becomes 10, but 730 becomes
    // 370 and is still outside. Both bounds count as inside, so 360 stays 360 and does not turn
    // into 0.
    const Case cases[] = {
        {5.0f, 0.0f, 3.0f, 3.0f, 2.0f, 0},         {-1.0f, 0.0f, 3.0f, 0.0f, 2.0f, 0},
        {3.0f, 0.0f, 3.0f, 3.0f, 3.0f, 1},         {0.0f, 0.0f, 3.0f, 0.0f, 0.0f, 1},
        {1.5f, 0.0f, 3.0f, 1.5f, 1.5f, 1},         {370.0f, 0.0f, 360.0f, 360.0f, 10.0f, 0},
        {730.0f, 0.0f, 360.0f, 360.0f, 370.0f, 0}, {-10.0f, 0.0f, 360.0f, 0.0f, 350.0f, 0},
        {360.0f, 0.0f, 360.0f, 360.0f, 360.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(QXClamp(c.x, c.low, c.high), c.clamp);
        EXPECT_EQ(QXWrap(c.x, c.low, c.high), c.wrap);
        EXPECT_EQ(QXInRange(c.x, c.low, c.high), c.inRange);
    }
}

TEST(Scalar, TiesReturnTheDocumentedArgument)
{
    EXPECT_EQ(QXMin(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(QXMin(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(QXMax(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(QXMax(2.0f, 1.0f), 2.0f);
    // +0 and -0 compare equal, so the sign shows which argument came back.
    EXPECT_TRUE(std::signbit(QXMin(0.0f, -0.0f))) << "QXMin returns the second on a tie";
    EXPECT_FALSE(std::signbit(QXMax(0.0f, -0.0f))) << "QXMax returns the first on a tie";
    // With the zeros swapped the negative one comes back, so the choice goes by position and not
    // by sign.
    EXPECT_TRUE(std::signbit(QXMax(-0.0f, 0.0f)));
    EXPECT_TRUE(std::signbit(QXClamp(-0.0f, 0.0f, 3.0f))) << "x on a bound is returned itself";
}
