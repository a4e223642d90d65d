// Quorvix 2D vectors: a two-float vector and the free functions over it.
// Depends on nothing but the C math library.
//
// Every function that produces a vector writes it through the result pointer given first; the result
// may be the same object as any input (inputs are read before the result is written). Lengths are in
// whatever unit the components are (world units in the game); angles are radians.
#pragma once

struct QXVec2
{
    float x, y;
};

/// Sets *pResult to (0, 0).
void QXVec2Zero(QXVec2* pResult);
/// Sets *pResult to (x, y).
void QXVec2Set(QXVec2* pResult, float x, float y);
/// *pResult = -*pVec.
void QXVec2Neg(QXVec2* pResult, const QXVec2* pVec);
/// *pResult = *pVec0 + *pVec1.
void QXVec2Add(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1);
/// *pResult = *pVec0 - *pVec1.
void QXVec2Sub(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1);
/// *pResult = *pVec scaled to length 1. A vector of length zero has no direction and gives (0, 0).
void QXVec2Normalize(QXVec2* pResult, const QXVec2* pVec);
/// *pResult = *pVec * s.
void QXVec2Scale(QXVec2* pResult, const QXVec2* pVec, float s);
/// *pResult = *pVec0 * s + *pVec1.
void QXVec2ScaleAdd(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1, float s);
/// *pResult = *pVec0 * s - *pVec1.
void QXVec2ScaleSub(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1, float s);
/// *pResult = the part of *pVec along *pOnto: (v . n) n with n = *pOnto normalised. Onto a zero-length
/// vector the projection is (0, 0).
void QXVec2Project(QXVec2* pResult, const QXVec2* pVec, const QXVec2* pOnto);
/// *pResult = the part of *pVec across *pOnto: v - (v . n) n with n = *pOnto normalised. Across a
/// zero-length vector it is *pVec itself.
void QXVec2ProjectPerp(QXVec2* pResult, const QXVec2* pVec, const QXVec2* pOnto);
/// *pResult = *pVec0 + (*pVec1 - *pVec0) * t; t is not limited to 0..1 (it extrapolates).
void QXVec2Lerp(QXVec2* pResult, const QXVec2* pVec0, const QXVec2* pVec1, float t);
/// Length of *pVec (square root taken in double precision).
float QXVec2Length(const QXVec2* pVec);
/// Squared length of *pVec.
float QXVec2SquareLength(const QXVec2* pVec);
/// Distance between the points *pVec0 and *pVec1.
float QXVec2Distance(const QXVec2* pVec0, const QXVec2* pVec1);
/// Squared distance between the points *pVec0 and *pVec1.
float QXVec2SquareDistance(const QXVec2* pVec0, const QXVec2* pVec1);
/// Dot product *pVec0 . *pVec1.
float QXVec2DotProduct(const QXVec2* pVec0, const QXVec2* pVec1);
/// z of the 3D cross product, a.x b.y - a.y b.x: positive when *pVec1 lies counter-clockwise of *pVec0.
float QXVec2CrossProductMag(const QXVec2* pVec0, const QXVec2* pVec1);
/// *pResult = (cos angle, sin angle); angle in radians, counter-clockwise from +x.
void QXVec2FromAngle(QXVec2* pResult, float angle);
