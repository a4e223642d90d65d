// Collision math: signed distances and their inside/outside cases, overlap tests on their boundaries,
// and the swept tests with contact, reflection, no-contact (out parameters untouched) and aliasing.
#include "engine/math/collision.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
const float kTol = 1.0e-5f; // single-precision rounding on world coordinates of order 1..10
const QXVec2 kUnwritten = {1234.0f, 5678.0f};

void expectVec(const QXVec2& v, const QXVec2& expected, float tol = kTol)
{
    EXPECT_NEAR(v.x, expected.x, tol);
    EXPECT_NEAR(v.y, expected.y, tol);
}

QXLineSegment segment(QXVec2 p0, QXVec2 p1, QXVec2 n)
{
    const float len = std::sqrt(n.x * n.x + n.y * n.y);
    const QXVec2 unit = {n.x / len, n.y / len};
    return QXLineSegment{p0, p1, unit, unit.x * p0.x + unit.y * p0.y};
}

// The x axis from -1 to 1, normal up; the same line two units up with its normal pointing down; and the
// diagonal from (0, 0) to (2, 2) with its normal to the upper left.
const QXLineSegment kFloor = segment({-1, 0}, {1, 0}, {0, 1});
const QXLineSegment kCeiling = segment({-1, 2}, {1, 2}, {0, -1});
const QXLineSegment kDiagonal = segment({0, 0}, {2, 2}, {-1, 1});
} // namespace

TEST(Collision, SignedDistances)
{
    // A 10 by 4 rectangle away from the origin, so a forgotten centre offset shows.
    const QXVec2 rc = {100.0f, 50.0f};
    struct Case
    {
        const char* name;
        QXVec2 p;
        float expected;
    };
    const Case rect[] = {
        {"centre", {100, 50}, -2.0f},
        {"inside, lower left", {96, 48.5f}, -0.5f},   // 1 from the left edge, 0.5 from the bottom
        {"inside, upper right", {104.5f, 51}, -0.5f}, // 0.5 from the right edge, 1 from the top
        {"on the top edge", {100, 52}, 0.0f},
        {"right of the right edge", {108, 50}, 3.0f},
        {"below the bottom edge", {99, 45}, 3.0f},
        {"off the top-right corner", {108, 56}, 5.0f},
        {"off the bottom-left corner", {92, 44}, 5.0f},
    };
    for (const Case& c : rect)
    {
        EXPECT_NEAR(QXCalcDistPointToRect(&c.p, &rc, 10.0f, 4.0f), c.expected, kTol) << c.name;
        EXPECT_NEAR(QXCalcDistCircleToRect(&c.p, 1.5f, &rc, 10.0f, 4.0f), c.expected - 1.5f, kTol) << c.name;
    }

    const QXVec2 a = {1.0f, 1.0f};
    const QXVec2 b = {5.0f, 1.0f};
    const Case seg[] = {
        {"beside the middle", {3, 4}, 3.0f},        {"on the segment", {2, 1}, 0.0f},
        {"before the start", {-2, 5}, 5.0f},        {"past the end", {8, -3}, 5.0f},
        {"on the line past the end", {7, 1}, 2.0f},
    };
    for (const Case& c : seg)
    {
        EXPECT_NEAR(QXCalcDistPointToLineSeg(&c.p, &a, &b), c.expected, kTol) << c.name;
    }
    const QXVec2 p = {4.0f, 5.0f};
    EXPECT_NEAR(QXCalcDistPointToLineSeg(&p, &a, &a), 5.0f, kTol) << "a segment of length 0 is its start";
    // Near a long segment the squares of the projection lose the offset: it must still measure 1.
    const QXVec2 far0 = {0.0f, 0.0f};
    const QXVec2 far1 = {10000.0f, 0.0f};
    const QXVec2 near = {5000.0f, 1.0f};
    EXPECT_NEAR(QXCalcDistPointToLineSeg(&near, &far0, &far1), 1.0f, 1.0e-4f);
    const QXVec2 slantEnd = {6000.0f, 8000.0f};
    const QXVec2 offSlant = {3000.0f - 0.8f * 2.5f, 4000.0f + 0.6f * 2.5f}; // 2.5 off the middle
    EXPECT_NEAR(QXCalcDistPointToLineSeg(&offSlant, &far0, &slantEnd), 2.5f, 1.0e-3f);

    const QXVec2 c0 = {2.0f, 3.0f};
    const QXVec2 outside = {5.0f, 7.0f};
    const QXVec2 inside = {2.0f, 4.0f};
    EXPECT_NEAR(QXCalcDistPointToCircle(&outside, &c0, 2.0f), 3.0f, kTol);
    EXPECT_NEAR(QXCalcDistPointToCircle(&inside, &c0, 2.0f), -1.0f, kTol);
    EXPECT_NEAR(QXCalcDistCircleToCircle(&c0, 2.0f, &outside, 1.0f), 2.0f, kTol);
    EXPECT_NEAR(QXCalcDistCircleToCircle(&c0, 2.0f, &inside, 1.0f), -2.0f, kTol);

    EXPECT_EQ(QXCalcDistPointToConvexPoly(&p, &a, 1), -1.0f);
}

TEST(Collision, RectToRectDepthAndNormal)
{
    struct Case
    {
        const char* name;
        QXVec2 c1;
        float expected;
        QXVec2 normal; // kUnwritten when the rectangles are apart
    };
    // Two 10 by 10 squares, the first at (0, 0).
    const Case cases[] = {
        {"x overlap 2, y overlap 9", {8, 1}, -2.0f, {-1, 0}},
        {"second on the left", {-8, 1}, -2.0f, {1, 0}},
        {"y overlap 2, second above", {1, 8}, -2.0f, {0, -1}},
        {"y overlap 2, second below", {1, -8}, -2.0f, {0, 1}},
        {"equal overlaps choose x", {7, 7}, -3.0f, {-1, 0}},
        {"concentric", {0, 0}, -10.0f, {-1, 0}},
        {"touching in x", {10, 0}, 0.0f, kUnwritten},
        {"apart in y", {0, -12}, 0.0f, kUnwritten},
    };
    const QXVec2 c0 = {0.0f, 0.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QXVec2 normal = kUnwritten;
        EXPECT_NEAR(QXCalcDistRectToRect(&c0, 10.0f, 10.0f, &c.c1, 10.0f, 10.0f, &normal), c.expected, kTol);
        expectVec(normal, c.normal, 0.0f);
        EXPECT_NEAR(QXCalcDistRectToRect(&c0, 10.0f, 10.0f, &c.c1, 10.0f, 10.0f, nullptr), c.expected, kTol);
    }
    // Different sizes: the half sizes of both count.
    const QXVec2 c1 = {5.0f, 0.0f};
    EXPECT_NEAR(QXCalcDistRectToRect(&c0, 4.0f, 20.0f, &c1, 8.0f, 2.0f, nullptr), -1.0f, kTol);
}

TEST(Collision, OverlapTestsOnTheirBoundaries)
{
    const QXVec2 o = {0.0f, 0.0f};
    const QXVec2 onCircle = {3.0f, 4.0f};
    const QXVec2 pastCircle = {3.0f, 4.001f};
    EXPECT_EQ(QXTestPointToCircle(&onCircle, &o, 5.0f), 1);
    EXPECT_EQ(QXTestPointToCircle(&pastCircle, &o, 5.0f), 0);
    EXPECT_EQ(QXTestCircleToCircle(&o, 2.0f, &onCircle, 3.0f), 1) << "touching counts";
    EXPECT_EQ(QXTestCircleToCircle(&o, 2.0f, &pastCircle, 3.0f), 0);

    const QXVec2 rc = {10.0f, 20.0f}; // a 10 by 4 rectangle
    struct Case
    {
        const char* name;
        QXVec2 p;
        float radius;
        int pointIn, circleIn; // the point alone, the circle centred on it
    };
    const Case cases[] = {
        {"centre", {10, 20}, 1, 1, 1},
        {"corner", {15, 22}, 1, 1, 1},
        {"on the left edge", {5, 21}, 1, 1, 1},
        {"just outside the left edge", {4.99f, 21}, 1, 0, 1},
        {"circle touching the right edge", {16, 20}, 1, 0, 0},
        {"circle just over the right edge", {15.99f, 20}, 1, 0, 1},
        {"circle touching the corner diagonally", {15.75f, 23}, 1.25f, 0, 0}, // 0.75, 1 from the corner
        {"circle over the corner", {15.75f, 23}, 1.26f, 0, 1},
        {"outside the bottom edge", {10, 17.9f}, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QXTestPointToRect(&c.p, &rc, 10.0f, 4.0f), c.pointIn);
        EXPECT_EQ(QXTestCircleToRect(&c.p, c.radius, &rc, 10.0f, 4.0f), c.circleIn);
    }

    const QXVec2 r0 = {0.0f, 0.0f};
    const QXVec2 above5 = {0.0f, 5.0f};
    const QXVec2 above2 = {0.0f, 2.0f};
    const QXVec2 right10 = {10.0f, 0.0f};
    EXPECT_EQ(QXTestRectToRect(&r0, 10.0f, 2.0f, &above5, 10.0f, 2.0f), 0);
    EXPECT_EQ(QXTestRectToRect(&r0, 10.0f, 2.0f, &above2, 10.0f, 2.0f), 1) << "touching counts";
    EXPECT_EQ(QXTestRectToRect(&r0, 10.0f, 2.0f, &right10, 10.0f, 2.0f), 1) << "touching counts";
    EXPECT_EQ(QXTestRectToRect(&r0, 10.0f, 2.0f, &right10, 9.9f, 2.0f), 0);
}

TEST(Collision, StaticPointAgainstSegmentLine)
{
    const QXVec2 up = {5.0f, 3.0f};
    EXPECT_NEAR(QXStaticPointToStaticLineSegment(&up, &kFloor), 3.0f, kTol);
    EXPECT_NEAR(QXStaticPointToStaticLineSegment(&up, &kCeiling), -1.0f, kTol);
    EXPECT_NEAR(QXStaticPointToStaticLineSegment(&up, &kDiagonal), -std::sqrt(2.0f), kTol);
}

TEST(Collision, SweptAgainstSegment)
{
    struct Case
    {
        const char* name;
        const QXLineSegment* seg;
        QXVec2 s, e;
        float radius; // 0: the point tests
        float t;      // -1: no contact
        QXVec2 inter, reflect;
    };
    const Case cases[] = {
        {"point crossing the middle", &kFloor, {0, -1}, {0, 1}, 0, 0.5f, {0, 0}, {0, -1}},
        {"point ending on the line", &kFloor, {0, -1}, {0, 0}, 0, 1.0f, {0, 0}, {0, 0}},
        {"point starting on the line", &kFloor, {0, 0}, {0, 1}, 0, 0.0f, {0, 0}, kUnwritten},
        {"point crossing at an end", &kFloor, {1, -1}, {1, 1}, 0, 0.5f, {1, 0}, {0, -1}},
        {"point crossing beyond an end", &kFloor, {2, -1}, {2, 1}, 0, -1.0f, kUnwritten, kUnwritten},
        {"point crossing before the start",
         &kFloor,
         {-1.01f, 1},
         {-1.01f, -1},
         0,
         -1.0f,
         kUnwritten,
         kUnwritten},
        {"point on one side", &kFloor, {0, 1}, {0, 3}, 0, -1.0f, kUnwritten, kUnwritten},
        {"point moving along the line", &kFloor, {-1, 0}, {1, 0}, 0, -1.0f, kUnwritten, kUnwritten},
        {"point nearly parallel", &kFloor, {-1, 1.0e-6f}, {1, -1.0e-6f}, 0, -1.0f, kUnwritten, kUnwritten},
        {"point through a line off the origin", &kCeiling, {0.5f, 0}, {0.5f, 4}, 0, 0.5f, {0.5f, 2}, {0, -2}},
        {"point through a slanted line", &kDiagonal, {2, 0}, {0, 2}, 0, 0.5f, {1, 1}, {1, -1}},
        {"circle from above", &kFloor, {0, 3}, {0, -1}, 1, 0.5f, {0, 1}, {0, 2}},
        {"circle from below", &kFloor, {0, -3}, {0, 1}, 1, 0.5f, {0, -1}, {0, -2}},
        {"circle stopping within reach", &kFloor, {0, 2}, {0, 0.5f}, 1, 2.0f / 3.0f, {0, 1}, {0, 0.5f}},
        {"circle staying out of reach", &kFloor, {0, 2}, {0, 1.5f}, 1, -1.0f, kUnwritten, kUnwritten},
        // Already within reach: the contact lies behind the start, so no bounce is written.
        {"circle starting within reach", &kFloor, {0, 0.5f}, {0, -2}, 1, -0.2f, {0, 1}, kUnwritten},
        // The same contact exactly one motion behind: a time of -1 is no contact and writes nothing.
        {"circle within reach, contact one motion behind",
         &kFloor,
         {0, 0.5f},
         {0, 0},
         1,
         -1.0f,
         kUnwritten,
         kUnwritten},
        {"circle through a line off the origin",
         &kCeiling,
         {0, -1},
         {0, 3},
         0.5f,
         0.625f,
         {0, 1.5f},
         {0, -1.5f}},
        {"circle beside the segment", &kFloor, {3, 3}, {3, -1}, 1, -1.0f, kUnwritten, kUnwritten},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QXVec2 inter = kUnwritten;
        QXVec2 rInter = kUnwritten;
        QXVec2 reflect = kUnwritten;
        float t, rt;
        if (c.radius == 0.0f)
        {
            t = QXAnimatedPointToStaticLineSegment(&c.s, &c.e, c.seg, &inter);
            rt = QXReflectAnimatedPointOnStaticLineSegment(&c.s, &c.e, c.seg, &rInter, &reflect);
        }
        else
        {
            t = QXAnimatedCircleToStaticLineSegment(&c.s, &c.e, c.radius, c.seg, &inter);
            rt = QXReflectAnimatedCircleOnStaticLineSegment(&c.s, &c.e, c.radius, c.seg, &rInter, &reflect);
        }
        EXPECT_NEAR(t, c.t, kTol);
        EXPECT_EQ(rt, t);
        expectVec(inter, c.inter);
        expectVec(rInter, c.inter);
        expectVec(reflect, c.reflect);
    }
}

TEST(Collision, SweptAgainstCircle)
{
    struct Case
    {
        const char* name;
        QXVec2 s, e, centre;
        float radius;
        float t; // -1: no contact; other negative times are contacts behind the start
        QXVec2 inter, reflect;
    };
    const Case cases[] = {
        {"head on", {-5, 0}, {5, 0}, {0, 0}, 1, 0.4f, {-1, 0}, {-4, 0}},
        {"centre off the origin", {10, 0}, {10, 20}, {10, 10}, 2, 0.4f, {10, 8}, {0, -8}},
        // Meets at (-0.8, 0.6): the travelled (4.2, 0) mirrored about the tangent there, length kept.
        {"glancing", {-5, 0.6f}, {5, 0.6f}, {0, 0}, 1, 0.42f, {-0.8f, 0.6f}, {-1.176f, 4.032f}},
        {"ending on the circle", {-5, 0}, {-1, 0}, {0, 0}, 1, 1.0f, {-1, 0}, {-4, 0}},
        {"stopping short", {-5, 0}, {-3, 0}, {0, 0}, 1, -1.0f, kUnwritten, kUnwritten},
        {"passing by", {-5, 2}, {5, 2}, {0, 0}, 1, -1.0f, kUnwritten, kUnwritten},
        // Outside moving away: the line of motion meets the circle behind the start.
        {"moving away", {2, 0}, {6, 0}, {0, 0}, 1, -0.75f, {-1, 0}, kUnwritten},
        // The same, met exactly one motion behind the start: -1 is no contact and writes nothing.
        {"moving away, contact one motion behind", {2, 0}, {5, 0}, {0, 0}, 1, -1.0f, kUnwritten, kUnwritten},
        {"inside moving away", {0.5f, 0}, {5, 0}, {0, 0}, 1, -1.0f, kUnwritten, kUnwritten},
        // Inside moving towards the centre: entry point (1, 0) behind the start.
        {"inside moving inwards", {0.5f, 0}, {-5, 0}, {0, 0}, 1, -0.5f / 5.5f, {1, 0}, kUnwritten},
        {"not moving", {-5, 0}, {-5, 0}, {0, 0}, 1, -1.0f, kUnwritten, kUnwritten},
        {"not moving inside", {0.5f, 0}, {0.5f, 0}, {0, 0}, 1, -1.0f, kUnwritten, kUnwritten},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QXVec2 inter = kUnwritten;
        EXPECT_NEAR(QXAnimatedPointToStaticCircle(&c.s, &c.e, &c.centre, c.radius, &inter), c.t, kTol);
        expectVec(inter, c.inter);

        QXVec2 reflect = kUnwritten;
        inter = kUnwritten;
        EXPECT_NEAR(QXReflectAnimatedPointOnStaticCircle(&c.s, &c.e, &c.centre, c.radius, &inter, &reflect),
                    c.t, kTol);
        expectVec(inter, c.inter);
        expectVec(reflect, c.reflect);

        // The circle forms use the sum of the two radii.
        inter = kUnwritten;
        EXPECT_NEAR(
            QXAnimatedCircleToStaticCircle(&c.s, &c.e, 0.25f * c.radius, &c.centre, 0.75f * c.radius, &inter),
            c.t, kTol);
        expectVec(inter, c.inter);
        reflect = kUnwritten;
        inter = kUnwritten;
        EXPECT_NEAR(QXReflectAnimatedCircleOnStaticCircle(&c.s, &c.e, 0.25f * c.radius, &c.centre,
                                                          0.75f * c.radius, &inter, &reflect),
                    c.t, kTol);
        expectVec(inter, c.inter);
        expectVec(reflect, c.reflect);
    }
}

TEST(Collision, SweptOutputsMayOverwriteTheirInputs)
{
    // Contact into the start, bounce into the end: both are read before either is written.
    QXVec2 s = {0.0f, -1.0f};
    QXVec2 e = {0.0f, 1.0f};
    EXPECT_NEAR(QXReflectAnimatedPointOnStaticLineSegment(&s, &e, &kFloor, &s, &e), 0.5f, kTol);
    expectVec(s, {0, 0});
    expectVec(e, {0, -1});

    s = {0.0f, 3.0f};
    e = {0.0f, -1.0f};
    EXPECT_NEAR(QXReflectAnimatedCircleOnStaticLineSegment(&s, &e, 1.0f, &kFloor, &e, &s), 0.5f, kTol);
    expectVec(e, {0, 1});
    expectVec(s, {0, 2});

    s = {-5.0f, 0.0f};
    e = {5.0f, 0.0f};
    QXVec2 centre = {0.0f, 0.0f};
    EXPECT_NEAR(QXReflectAnimatedPointOnStaticCircle(&s, &e, &centre, 1.0f, &s, &centre), 0.4f, kTol);
    expectVec(s, {-1, 0});
    expectVec(centre, {-4, 0});

    s = {-5.0f, 0.0f};
    e = {5.0f, 0.0f};
    EXPECT_NEAR(QXAnimatedPointToStaticCircle(&s, &e, &e, 1.0f, &e), 0.9f,
                kTol); // the circle sits at the end
    expectVec(e, {4, 0});
}
