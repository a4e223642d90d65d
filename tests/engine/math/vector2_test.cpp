// QXVec2 functions: values, aliasing of the result with either input, and vectors without a direction.
#include "engine/math/vector2.h"

#include <gtest/gtest.h>

namespace
{
const float kTol = 1.0e-6f; // single-precision rounding on values of order 1..10

void expectVec(const QXVec2& v, float x, float y, float tol = kTol)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
}

// Every two-input vector producer, bound to a fixed scalar where it takes one, so a single table covers
// the values and the aliasing of each.
using BinaryOp = void (*)(QXVec2*, const QXVec2*, const QXVec2*);
struct BinaryCase
{
    const char* name;
    BinaryOp op;
    QXVec2 expected; // for a = (3, 4), b = (-1, 2)
};

void scaleAdd2(QXVec2* r, const QXVec2* a, const QXVec2* b)
{
    QXVec2ScaleAdd(r, a, b, 2.0f);
}
void scaleSub2(QXVec2* r, const QXVec2* a, const QXVec2* b)
{
    QXVec2ScaleSub(r, a, b, 2.0f);
}
void lerp2(QXVec2* r, const QXVec2* a, const QXVec2* b)
{
    QXVec2Lerp(r, a, b, 2.0f); // extrapolates past b
}
void project(QXVec2* r, const QXVec2* a, const QXVec2* b)
{
    QXVec2Project(r, a, b);
}
void projectPerp(QXVec2* r, const QXVec2* a, const QXVec2* b)
{
    QXVec2ProjectPerp(r, a, b);
}

const BinaryCase kBinary[] = {
    {"Add", QXVec2Add, {2.0f, 6.0f}},
    {"Sub", QXVec2Sub, {4.0f, 2.0f}},
    {"ScaleAdd", scaleAdd2, {5.0f, 10.0f}},
    {"ScaleSub", scaleSub2, {7.0f, 6.0f}},
    {"Lerp", lerp2, {-5.0f, 0.0f}},
    // (3, 4) . (-1, 2) / 5 = 1 along n = (-1, 2) / sqrt 5.
    {"Project", project, {-1.0f, 2.0f}},
    {"ProjectPerp", projectPerp, {4.0f, 2.0f}},
};
} // namespace

TEST(Vec2, BinaryOpsGiveTheirValuesAndMayOverwriteEitherInput)
{
    const QXVec2 a = {3.0f, 4.0f};
    const QXVec2 b = {-1.0f, 2.0f};
    for (const BinaryCase& c : kBinary)
    {
        SCOPED_TRACE(c.name);
        QXVec2 separate;
        c.op(&separate, &a, &b);
        expectVec(separate, c.expected.x, c.expected.y);

        QXVec2 first = a;
        c.op(&first, &first, &b);
        expectVec(first, c.expected.x, c.expected.y);

        QXVec2 second = b;
        c.op(&second, &a, &second);
        expectVec(second, c.expected.x, c.expected.y);
    }
}

TEST(Vec2, UnaryProducersInPlace)
{
    QXVec2 v = {3.0f, -4.0f};
    QXVec2Neg(&v, &v);
    expectVec(v, -3.0f, 4.0f);
    QXVec2Scale(&v, &v, -0.5f);
    expectVec(v, 1.5f, -2.0f);
    QXVec2Normalize(&v, &v);
    expectVec(v, 0.6f, -0.8f);
    QXVec2Set(&v, 7.0f, 8.0f);
    expectVec(v, 7.0f, 8.0f);
    QXVec2Zero(&v);
    expectVec(v, 0.0f, 0.0f);
}

TEST(Vec2, ScalarResults)
{
    const QXVec2 a = {3.0f, 4.0f};
    const QXVec2 b = {0.0f, 8.0f};
    EXPECT_NEAR(QXVec2Length(&a), 5.0f, kTol);
    EXPECT_NEAR(QXVec2SquareLength(&a), 25.0f, kTol);
    EXPECT_NEAR(QXVec2Distance(&a, &b), 5.0f, kTol);
    EXPECT_NEAR(QXVec2SquareDistance(&a, &b), 25.0f, kTol);
    EXPECT_NEAR(QXVec2DotProduct(&a, &b), 32.0f, kTol);

    const QXVec2 x = {1.0f, 0.0f};
    const QXVec2 y = {0.0f, 1.0f};
    EXPECT_NEAR(QXVec2CrossProductMag(&x, &y), 1.0f, kTol) << "y lies counter-clockwise of x";
    EXPECT_NEAR(QXVec2CrossProductMag(&y, &x), -1.0f, kTol);
}

TEST(Vec2, FromAngleIsCounterClockwiseFromX)
{
    QXVec2 v;
    QXVec2FromAngle(&v, 3.14159265f / 2.0f);
    expectVec(v, 0.0f, 1.0f);
    QXVec2FromAngle(&v, -3.14159265f / 2.0f);
    expectVec(v, 0.0f, -1.0f);
}

TEST(Vec2, VectorsWithoutDirectionGiveFiniteResults)
{
    // Zero, and so short that its squared length underflows to 0.
    const QXVec2 kNoDirection[] = {{0.0f, 0.0f}, {1.0e-30f, -1.0e-30f}};
    const QXVec2 v = {3.0f, 4.0f};
    for (const QXVec2& zero : kNoDirection)
    {
        SCOPED_TRACE(zero.x);
        QXVec2 r = {9.0f, 9.0f};
        QXVec2Normalize(&r, &zero);
        expectVec(r, 0.0f, 0.0f);
        QXVec2Project(&r, &v, &zero);
        expectVec(r, 0.0f, 0.0f);
        QXVec2ProjectPerp(&r, &v, &zero);
        expectVec(r, 3.0f, 4.0f);
    }
    // A short direction whose squared length is still above 0 normalises as usual.
    const QXVec2 tiny = {3.0e-20f, 4.0e-20f};
    QXVec2 r;
    QXVec2Normalize(&r, &tiny);
    expectVec(r, 0.6f, 0.8f, 1.0e-5f); // the squared length is subnormal: fewer bits
}
