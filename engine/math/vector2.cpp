// Quorvix 2D vectors. Each function copies what it reads into locals before writing the result, so the
// result may alias any input.
#include "engine/math/vector2.h"

#include <cmath>

void QXVec2Zero(QXVec2* pResult)
{
    pResult->x = 0.0f;
    pResult->y = 0.0f;
}

void QXVec2Set(QXVec2* pResult, float x, float y)
{
    pResult->x = x;
    pResult->y = y;
}

void QXVec2Neg(QXVec2* pResult, const QXVec2* pVec)
{
    pResult->x = -pVec->x;
    pResult->y = -pVec->y;
}

void QXVec2Add(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1)
{
    const float x = pVec0->x + pVec1->x;
    const float y = pVec0->y + pVec1->y;
    pResult->x = x;
    pResult->y = y;
}

void QXVec2Sub(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1)
{
    const float x = pVec0->x - pVec1->x;
    const float y = pVec0->y - pVec1->y;
    pResult->x = x;
    pResult->y = y;
}

// A length so small that its reciprocal overflows (zero included) has no usable direction; scaling by an
// infinite factor would turn the components into infinities and not-a-numbers.
static bool unitFactor(const QXVec2* pVec, float* pFactor)
{
    // Length 0 gives an infinite factor, which the test below rejects. That also covers tiny
    // vectors such as (1.0e-30, 0), whose squares underflow to 0 in float. A NaN length is
    // rejected too.
    const float factor = 1.0f / QXVec2Length(pVec);
    if (!std::isfinite(factor))
    {
        return false;
    }
    *pFactor = factor;
    return true;
}

void QXVec2Normalize(QXVec2* pResult, const QXVec2* pVec)
{
    // Set only when unitFactor returns true, so it must not be read on the failure path.
    float factor;
    if (!unitFactor(pVec, &factor))
    {
        QXVec2Zero(pResult);
        return;
    }
    QXVec2Scale(pResult, pVec, factor);
}

void QXVec2Scale(QXVec2* pResult, const QXVec2* pVec, float s)
{
    // Works in place without locals because each output component depends only on the same input
    // component.
    pResult->x = pVec->x * s;
    pResult->y = pVec->y * s;
}

void QXVec2ScaleAdd(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1, float s)
{
    const float x = pVec0->x * s + pVec1->x;
    const float y = pVec0->y * s + pVec1->y;
    pResult->x = x;
    pResult->y = y;
}

void QXVec2ScaleSub(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1, float s)
{
    const float x = pVec0->x * s - pVec1->x;
    const float y = pVec0->y * s - pVec1->y;
    pResult->x = x;
    pResult->y = y;
}

void QXVec2Project(QXVec2* pResult, const QXVec2* pVec, const QXVec2* pOnto)
{
    float factor;
    if (!unitFactor(pOnto, &factor))
    {
        QXVec2Zero(pResult);
        return;
    }
    QXVec2 n;
    QXVec2Scale(&n, pOnto, factor);
    // The dot product is evaluated before QXVec2Scale writes, and n is a local copy, so pResult
    // may be pVec or pOnto. For v = (3, 4) onto (2, 0), n is (1, 0), the dot product 3 and the
    // result (3, 0).
    QXVec2Scale(pResult, &n, QXVec2DotProduct(pVec, &n));
}

void QXVec2ProjectPerp(QXVec2* pResult, const QXVec2* pVec, const QXVec2* pOnto)
{
    float factor;
    if (!unitFactor(pOnto, &factor))
    {
        *pResult = *pVec;
        return;
    }
    QXVec2 n;
    QXVec2Scale(&n, pOnto, factor);
    const float along = QXVec2DotProduct(pVec, &n);
    // Removes the part QXVec2Project would return: (3, 4) across (2, 0) leaves (3 - 3, 4 - 0) =
    // (0, 4). Both components are computed before either is written, as pResult may be pVec.
    const float x = pVec->x - n.x * along;
    const float y = pVec->y - n.y * along;
    pResult->x = x;
    pResult->y = y;
}

void QXVec2Lerp(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1, float t)
{
    // t = 0 returns *pVec0 for finite inputs, but t = 1 can miss *pVec1 by a rounding error,
    // because the difference is rounded before it is added back.
    const float x = pVec0->x + (pVec1->x - pVec0->x) * t;
    const float y = pVec0->y + (pVec1->y - pVec0->y) * t;
    pResult->x = x;
    pResult->y = y;
}

float QXVec2Length(const QXVec2* pVec)
{
    return static_cast<float>(std::sqrt(static_cast<double>(QXVec2SquareLength(pVec))));
}

float QXVec2SquareLength(const QXVec2* pVec)
{
    return pVec->x * pVec->x + pVec->y * pVec->y;
}

float QXVec2Distance(const QXVec2* pVec0, const QXVec2* pVec1)
{
    return static_cast<float>(std::sqrt(static_cast<double>(QXVec2SquareDistance(pVec0, pVec1))));
}

float QXVec2SquareDistance(const QXVec2* pVec0, const QXVec2* pVec1)
{
    const float dx = pVec0->x - pVec1->x;
    const float dy = pVec0->y - pVec1->y;
    return dx * dx + dy * dy;
}

float QXVec2DotProduct(const QXVec2* pVec0, const QXVec2* pVec1)
{
    return pVec0->x * pVec1->x + pVec0->y * pVec1->y;
}

float QXVec2CrossProductMag(const QXVec2* pVec0, const QXVec2* pVec1)
{
    // (1, 0) and (0, 1) give 1 * 1 - 0 * 0 = 1; swapping them gives -1. Parallel or zero vectors
    // give 0, up to rounding.
    return pVec0->x * pVec1->y - pVec0->y * pVec1->x;
}

void QXVec2FromAngle(QXVec2* pResult, float angle)
{
    // The float angle is itself rounded, so a quarter turn gives an x of about -4.4e-8, not
    // exactly 0.
    pResult->x = static_cast<float>(std::cos(static_cast<double>(angle)));
    pResult->y = static_cast<float>(std::sin(static_cast<double>(angle)));
}
