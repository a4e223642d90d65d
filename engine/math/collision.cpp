// Quorvix 2D collision math. Swept tests compute their contact and reflection into locals and write the
// out parameters last, so those may alias any input.
#include "engine/math/collision.h"

#include <cmath>

namespace
{
// Below this a length or a denominator counts as zero (single precision 9.9999997e-06).
const float kEpsilon = 1.0e-5f;
const float kNoContact = -1.0f;

float root(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

float clamp(float x, float low, float high)
{
    return (x < low) ? low : ((x > high) ? high : x);
}

// Offset of a point from a rectangle's centre, and the rectangle's half sizes.
struct RectFrame
{
    QXVec2 d;
    float hw, hh;
};

RectFrame rectFrame(const QXVec2* pP, const QXVec2* pRect, float sizeX, float sizeY)
{
    RectFrame f;
    QXVec2Sub(&f.d, pP, pRect);
    f.hw = sizeX * 0.5f;
    f.hh = sizeY * 0.5f;
    return f;
}

bool insideRect(const RectFrame& f)
{
    return std::fabs(f.d.x) <= f.hw && std::fabs(f.d.y) <= f.hh;
}

// Inside the rectangle: the gap to the nearer edge (0 on an edge).
float innerGap(const RectFrame& f)
{
    const float ex = (f.d.x >= 0.0f) ? f.hw - f.d.x : f.d.x + f.hw;
    const float ey = (f.d.y >= 0.0f) ? f.hh - f.d.y : f.d.y + f.hh;
    return (ex < ey) ? ex : ey;
}

// Outside the rectangle: the distance to its nearest point.
float outerDistance(const RectFrame& f)
{
    const QXVec2 nearest = {clamp(f.d.x, -f.hw, f.hw), clamp(f.d.y, -f.hh, f.hh)};
    return QXVec2Distance(&f.d, &nearest);
}

// Is the point I on the line between the segment's ends (ends included)?
bool withinSegment(const QXLineSegment* pLS, const QXVec2& inter)
{
    QXVec2 along, offset;
    QXVec2Sub(&along, &pLS->mP1, &pLS->mP0);
    QXVec2Sub(&offset, &inter, &pLS->mP0);
    if (QXVec2DotProduct(&along, &offset) < 0.0f)
    {
        return false;
    }
    QXVec2Neg(&along, &along);
    QXVec2Sub(&offset, &inter, &pLS->mP1);
    return QXVec2DotProduct(&along, &offset) >= 0.0f;
}

// Where a point moving S -> E reaches the line N . X = c + offset: false when it moves parallel to the line
// or reaches it beyond an end of the segment; else the time and the position.
bool crossLine(const QXVec2* pStart, const QXVec2* pEnd, const QXLineSegment* pLS, float offset, float* pTime,
               QXVec2* pInter)
{
    QXVec2 v;
    QXVec2Sub(&v, pEnd, pStart);
    const float nv = QXVec2DotProduct(&pLS->mN, &v);
    if (std::fabs(nv) < kEpsilon)
    {
        return false;
    }
    const float t = (pLS->mNdotP0 - QXVec2DotProduct(&pLS->mN, pStart) + offset) / nv;
    QXVec2 inter;
    QXVec2ScaleAdd(&inter, &v, pStart, t);
    if (!withinSegment(pLS, inter) || t == kNoContact)
    {
        return false; // beyond an end, or (a circle starting over the line) a time that reads as none
    }
    *pTime = t;
    *pInter = inter;
    return true;
}

// Swept point against a circle: false for no contact; else the time (negative for a contact behind the
// start) and the contact point.
bool sweepCircle(const QXVec2* pStart, const QXVec2* pEnd, const QXVec2* pCenter, float radius, float* pTime,
                 QXVec2* pInter)
{
    QXVec2 v, u, toCenter;
    QXVec2Sub(&v, pEnd, pStart);
    const float length = QXVec2Length(&v);
    if (length < kEpsilon)
    {
        // No motion: nothing to sweep, and the direction below would be undefined.
        return false;
    }
    QXVec2Scale(&u, &v, 1.0f / length);
    QXVec2Sub(&toCenter, pCenter, pStart);
    const float s = QXVec2DotProduct(&u, &toCenter);
    const float distSq = QXVec2SquareDistance(pStart, pCenter);
    const float radiusSq = radius * radius;
    if (s < 0.0f && radiusSq > distSq)
    {
        return false; // starts inside and moves away from the centre
    }
    const float missSq = distSq - s * s;
    if (missSq > radiusSq)
    {
        return false; // the line of motion passes the circle
    }
    const float t = (s - root(radiusSq - missSq)) / length;
    QXVec2 inter, back, endToInter;
    QXVec2ScaleAdd(&inter, &v, pStart, t);
    QXVec2Sub(&back, pStart, pEnd);
    QXVec2Sub(&endToInter, &inter, pEnd);
    if (QXVec2DotProduct(&back, &endToInter) < 0.0f)
    {
        return false; // met beyond the end of the motion
    }
    if (t == kNoContact)
    {
        // A contact exactly one motion behind the start: its time would read as no contact, so it is none.
        return false;
    }
    *pTime = t;
    *pInter = inter;
    return true;
}

bool pointMeetsSegment(const QXVec2* pStart, const QXVec2* pEnd, const QXLineSegment* pLS, float* pTime,
                       QXVec2* pInter)
{
    const float ds = QXStaticPointToStaticLineSegment(pStart, pLS);
    const float de = QXStaticPointToStaticLineSegment(pEnd, pLS);
    if ((ds < 0.0f && de < 0.0f) || (ds > 0.0f && de > 0.0f))
    {
        return false; // both ends strictly on one side; an end on the line counts as crossing
    }
    return crossLine(pStart, pEnd, pLS, 0.0f, pTime, pInter);
}

bool circleMeetsSegment(const QXVec2* pStart, const QXVec2* pEnd, float radius, const QXLineSegment* pLS,
                        float* pTime, QXVec2* pInter)
{
    const float ds = QXStaticPointToStaticLineSegment(pStart, pLS);
    const float de = QXStaticPointToStaticLineSegment(pEnd, pLS);
    if ((ds < -radius && de < -radius) || (ds > radius && de > radius))
    {
        return false;
    }
    // The circle meets the line on the side it starts from.
    const float offset = (ds >= 0.0f) ? radius : -radius;
    return crossLine(pStart, pEnd, pLS, offset, pTime, pInter);
}

// Writes the contact, and for a contact after the start the remaining motion mirrored about the line.
void writeBounce(const QXVec2& end, const QXVec2& inter, float t, const QXLineSegment* pLS, QXVec2* pInter,
                 QXVec2* pReflect)
{
    QXVec2 w, r;
    QXVec2Sub(&w, &end, &inter);
    QXVec2ScaleAdd(&r, &pLS->mN, &w, -2.0f * QXVec2DotProduct(&pLS->mN, &w));
    *pInter = inter;
    if (t > 0.0f)
    {
        *pReflect = r;
    }
}

float reflectOnCircle(const QXVec2* pStart, const QXVec2* pEnd, const QXVec2* pCenter, float radius,
                      QXVec2* pInter, QXVec2* pReflect)
{
    const QXVec2 start = *pStart;
    const QXVec2 center = *pCenter;
    float t;
    QXVec2 inter;
    if (!sweepCircle(pStart, pEnd, pCenter, radius, &t, &inter))
    {
        return kNoContact;
    }
    *pInter = inter;
    if (t > 0.0f)
    {
        QXVec2 n, w, r;
        QXVec2Sub(&n, &inter, &center);
        QXVec2Normalize(&n, &n);
        QXVec2Sub(&w, &start, &inter);
        QXVec2ScaleSub(&r, &n, &w, 2.0f * QXVec2DotProduct(&w, &n));
        *pReflect = r;
    }
    return t;
}
} // namespace

float QXCalcDistPointToCircle(const QXVec2* pP, const QXVec2* pCenter, float radius)
{
    return QXVec2Distance(pP, pCenter) - radius;
}

float QXCalcDistPointToRect(const QXVec2* pP, const QXVec2* pRect, float sizeX, float sizeY)
{
    const RectFrame f = rectFrame(pP, pRect, sizeX, sizeY);
    return insideRect(f) ? -innerGap(f) : outerDistance(f);
}

float QXCalcDistPointToLineSeg(const QXVec2* pP, const QXVec2* pLS0, const QXVec2* pLS1)
{
    QXVec2 s, q;
    QXVec2Sub(&s, pLS1, pLS0);
    QXVec2Sub(&q, pP, pLS0);
    const float length = QXVec2Length(&s);
    if (length < kEpsilon)
    {
        return QXVec2Length(&q);
    }
    const float k = QXVec2DotProduct(&q, &s) / length;
    if (k <= 0.0f)
    {
        return QXVec2Length(&q);
    }
    if (k >= length)
    {
        return QXVec2Distance(pP, pLS1);
    }
    // The distance from the line as |q x s| / |s|: the difference q.q - k^2 cancels all the digits of two
    // large squares when the point lies close to a long segment.
    return std::fabs(QXVec2CrossProductMag(&q, &s)) / length;
}

float QXCalcDistPointToConvexPoly(const QXVec2* pP, const QXVec2* pVertices, unsigned int vertexCount)
{
    (void)pP;
    (void)pVertices;
    (void)vertexCount;
    return -1.0f;
}

float QXCalcDistCircleToCircle(const QXVec2* pCenter0, float radius0, const QXVec2* pCenter1, float radius1)
{
    return QXVec2Distance(pCenter0, pCenter1) - radius0 - radius1;
}

float QXCalcDistCircleToRect(const QXVec2* pCenter, float radius, const QXVec2* pRect, float sizeX,
                             float sizeY)
{
    return QXCalcDistPointToRect(pCenter, pRect, sizeX, sizeY) - radius;
}

float QXCalcDistRectToRect(const QXVec2* pRect0, float sizeX0, float sizeY0, const QXVec2* pRect1,
                           float sizeX1, float sizeY1, QXVec2* pNormal)
{
    QXVec2 d;
    QXVec2Sub(&d, pRect1, pRect0);
    if (std::fabs(d.x) >= (sizeX0 + sizeX1) * 0.5f || std::fabs(d.y) >= (sizeY0 + sizeY1) * 0.5f)
    {
        return 0.0f;
    }
    const float px = std::fabs(d.x) - sizeX0 * 0.5f - sizeX1 * 0.5f;
    const float py = std::fabs(d.y) - sizeY0 * 0.5f - sizeY1 * 0.5f;
    float depth;
    QXVec2 normal;
    if (py > px)
    {
        depth = py;
        QXVec2Set(&normal, 0.0f, (d.y >= 0.0f) ? -1.0f : 1.0f);
    }
    else
    {
        depth = px;
        QXVec2Set(&normal, (d.x < 0.0f) ? 1.0f : -1.0f, 0.0f);
    }
    if (pNormal)
    {
        *pNormal = normal;
    }
    return depth;
}

int QXTestPointToCircle(const QXVec2* pP, const QXVec2* pCenter, float radius)
{
    return (QXVec2Distance(pP, pCenter) <= radius) ? 1 : 0;
}

int QXTestPointToRect(const QXVec2* pP, const QXVec2* pRect, float sizeX, float sizeY)
{
    const RectFrame f = rectFrame(pP, pRect, sizeX, sizeY);
    return (-f.hw <= f.d.x && f.d.x <= f.hw && -f.hh <= f.d.y && f.d.y <= f.hh) ? 1 : 0;
}

int QXTestCircleToCircle(const QXVec2* pCenter0, float radius0, const QXVec2* pCenter1, float radius1)
{
    return (QXVec2Distance(pCenter0, pCenter1) <= radius0 + radius1) ? 1 : 0;
}

int QXTestCircleToRect(const QXVec2* pCenter, float radius, const QXVec2* pRect, float sizeX, float sizeY)
{
    const RectFrame f = rectFrame(pCenter, pRect, sizeX, sizeY);
    const float distance = insideRect(f) ? -innerGap(f) : outerDistance(f);
    return (radius > distance) ? 1 : 0;
}

int QXTestRectToRect(const QXVec2* pRect0, float sizeX0, float sizeY0, const QXVec2* pRect1, float sizeX1,
                     float sizeY1)
{
    QXVec2 d;
    QXVec2Sub(&d, pRect1, pRect0);
    return (std::fabs(d.x) <= (sizeX0 + sizeX1) * 0.5f && std::fabs(d.y) <= (sizeY0 + sizeY1) * 0.5f) ? 1 : 0;
}

float QXStaticPointToStaticLineSegment(const QXVec2* pP, const QXLineSegment* pLS)
{
    return QXVec2DotProduct(&pLS->mN, pP) - pLS->mNdotP0;
}

float QXAnimatedPointToStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd, const QXLineSegment* pLS,
                                         QXVec2* pInter)
{
    float t;
    return pointMeetsSegment(pStart, pEnd, pLS, &t, pInter) ? t : kNoContact;
}

float QXAnimatedCircleToStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                          const QXLineSegment* pLS, QXVec2* pInter)
{
    float t;
    return circleMeetsSegment(pStart, pEnd, radius, pLS, &t, pInter) ? t : kNoContact;
}

float QXReflectAnimatedPointOnStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd,
                                                const QXLineSegment* pLS, QXVec2* pInter, QXVec2* pReflect)
{
    const QXVec2 end = *pEnd;
    float t;
    QXVec2 inter;
    if (!pointMeetsSegment(pStart, pEnd, pLS, &t, &inter))
    {
        return kNoContact;
    }
    writeBounce(end, inter, t, pLS, pInter, pReflect);
    return t;
}

float QXReflectAnimatedCircleOnStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                                 const QXLineSegment* pLS, QXVec2* pInter, QXVec2* pReflect)
{
    const QXVec2 end = *pEnd;
    float t;
    QXVec2 inter;
    if (!circleMeetsSegment(pStart, pEnd, radius, pLS, &t, &inter))
    {
        return kNoContact;
    }
    writeBounce(end, inter, t, pLS, pInter, pReflect);
    return t;
}

float QXAnimatedPointToStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, const QXVec2* pCenter,
                                    float radius, QXVec2* pInter)
{
    float t;
    return sweepCircle(pStart, pEnd, pCenter, radius, &t, pInter) ? t : kNoContact;
}

float QXReflectAnimatedPointOnStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, const QXVec2* pCenter,
                                           float radius, QXVec2* pInter, QXVec2* pReflect)
{
    return reflectOnCircle(pStart, pEnd, pCenter, radius, pInter, pReflect);
}

float QXAnimatedCircleToStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                     const QXVec2* pCenter, float staticRadius, QXVec2* pInter)
{
    return QXAnimatedPointToStaticCircle(pStart, pEnd, pCenter, radius + staticRadius, pInter);
}

float QXReflectAnimatedCircleOnStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                            const QXVec2* pCenter, float staticRadius, QXVec2* pInter,
                                            QXVec2* pReflect)
{
    return reflectOnCircle(pStart, pEnd, pCenter, radius + staticRadius, pInter, pReflect);
}
