// Quorvix 3x3 matrices: affine transforms of the plane (rotation, scale, translation).
// Depends on vector2.h.
//
// Row-major, m[row][column]. Vectors are columns multiplied on the right (p' = M p): the linear part is
// the upper-left 2x2 block, the translation is m[0][2], m[1][2], and the bottom row is (0, 0, 1).
// QXMtx33Concat(r, a, b) gives r = a b, which applies b first. Angles are radians unless the name ends
// in Deg; a positive angle turns counter-clockwise with y up. Every result may be the same object as an
// input.
#pragma once

#include "engine/math/vector2.h"

struct QXMtx33
{
    float m[3][3];
};

/// *pResult = identity.
void QXMtx33Identity(QXMtx33* pResult);
/// *pResult = transpose of *pMtx (in place when they are the same).
void QXMtx33Transpose(QXMtx33* pResult, const QXMtx33* pMtx);
/// *pResult = inverse of *pMtx; returns the determinant. When the squared determinant is below 1.0e-10
/// the matrix counts as singular: returns 0 and leaves *pResult untouched.
float QXMtx33Inverse(QXMtx33* pResult, const QXMtx33* pMtx);
/// *pResult = transpose of the inverse of *pMtx. A singular matrix (as for QXMtx33Inverse) leaves
/// *pResult untouched.
void QXMtx33InvTranspose(QXMtx33* pResult, const QXMtx33* pMtx);
/// *pResult = *pMtx0 * *pMtx1 (applies *pMtx1 first).
void QXMtx33Concat(QXMtx33* pResult, const QXMtx33* pMtx0, const QXMtx33* pMtx1);
/// Determinant of *pMtx.
float QXMtx33Determinant(const QXMtx33* pMtx);
/// Column index (0..2) of *pResult = (v.x, v.y, 1 for column 2 else 0).
void QXMtx33SetCol(QXMtx33* pResult, unsigned int index, const QXVec2* pVec);
/// Row index (0..2) of *pResult = (v.x, v.y, 1 for row 2 else 0).
void QXMtx33SetRow(QXMtx33* pResult, unsigned int index, const QXVec2* pVec);
/// *pResult = the first two entries of column index (0..2) of *pMtx.
void QXMtx33GetCol(QXVec2* pResult, const QXMtx33* pMtx, unsigned int index);
/// *pResult = the first two entries of row index (0..2) of *pMtx.
void QXMtx33GetRow(QXVec2* pResult, const QXMtx33* pMtx, unsigned int index);
/// *pResult = translation by (x, y).
void QXMtx33Trans(QXMtx33* pResult, float x, float y);
/// *pResult = *pMtx followed by a translation by (x, y): (x, y) added to the translation column.
void QXMtx33TransApply(QXMtx33* pResult, const QXMtx33* pMtx, float x, float y);
/// *pResult = scale by (x, y).
void QXMtx33Scale(QXMtx33* pResult, float x, float y);
/// *pResult = *pMtx followed by a scale by (x, y): row 0 times x, row 1 times y.
void QXMtx33ScaleApply(QXMtx33* pResult, const QXMtx33* pMtx, float x, float y);
/// *pResult = rotation by angle radians (sine and cosine in double precision).
void QXMtx33Rot(QXMtx33* pResult, float angle);
/// *pResult = rotation by angle degrees, converted with the factor 3.1415 / 180.
void QXMtx33RotDeg(QXMtx33* pResult, float angle);
/// *pResult = *pMtx applied to the point *pVec (translation included; the bottom row is not used).
void QXMtx33MultVec(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec);
/// *pResult = *pMtx applied to the direction *pVec (scale and rotation only, no translation).
void QXMtx33MultVecSR(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec);
/// QXMtx33MultVec on count points, results in the same order. pResult is pVec or does not overlap it.
void QXMtx33MultVecArray(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec, unsigned int count);
/// QXMtx33MultVecSR on count directions. pResult is pVec or does not overlap it.
void QXMtx33MultVecArraySR(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec, unsigned int count);
/// Kept for the engine's interface: the matrices built here need no re-orthogonalising; does nothing.
void QXMtx33Orthogonalize(QXMtx33* pMtx);
