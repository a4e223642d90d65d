// Quorvix 3x3 matrices. Functions whose result may alias an input build the result in a local first.
#include "engine/math/matrix3.h"

#include <cassert>
#include <cmath>

namespace
{
// Below this squared determinant a matrix counts as singular: the float just below 1.0e-10f, so a
// determinant of 1.0e-5f (square 9.9999994e-11) is still inverted.
const float kSingularDetSq = 9.9999994e-11f;

// The nine cofactors of m, c[i][j] belonging to m[i][j], and the determinant along the first row.
float cofactors(const QXMtx33* pMtx, float c[3][3])
{
    const float(*m)[3] = pMtx->m;
    c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    // The middle cofactor of a row carries a minus sign, taken in here by swapping the two
    // products, so callers use c without a sign table.
    c[0][1] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    c[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    c[1][0] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    c[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    c[1][2] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    c[2][1] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
}

void setIdentity(QXMtx33* pResult)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            pResult->m[i][j] = (i == j) ? 1.0f : 0.0f;
        }
    }
}

// Turns column vectors from the x axis towards the y axis for a positive angle in radians: (1, 0)
// becomes (c, s). The third row and column stay those of the identity.
void rotation(QXMtx33* pResult, float angle)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    setIdentity(pResult);
    pResult->m[0][0] = c;
    pResult->m[0][1] = -s;
    pResult->m[1][0] = s;
    pResult->m[1][1] = c;
}
} // namespace

void QXMtx33Identity(QXMtx33* pResult)
{
    setIdentity(pResult);
}

// Built in a local because writing in place would overwrite m[j][i] before it is read for its
// mirror element.
void QXMtx33Transpose(QXMtx33* pResult, const QXMtx33* pMtx)
{
    QXMtx33 t;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            t.m[i][j] = pMtx->m[j][i];
        }
    }
    *pResult = t;
}

// Divides the transposed cofactors by the determinant and returns that determinant. A singular
// matrix gives 0 and leaves *pResult as it was, so check the return value before using the result.
float QXMtx33Inverse(QXMtx33* pResult, const QXMtx33* pMtx)
{
    float c[3][3];
    const float d = cofactors(pMtx, c);
    // Squaring lets one comparison cover negative determinants too, as mirroring matrices have. A
    // uniform scale of 0.01 has determinant 1e-4, square 1e-8, and is inverted; 0.001 gives 1e-6,
    // square 1e-12, and is refused.
    if (d * d < kSingularDetSq)
    {
        return 0.0f;
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            // All cofactors are already in c, so pResult may be pMtx itself.
            pResult->m[i][j] = c[j][i] / d;
        }
    }
    return d;
}

void QXMtx33InvTranspose(QXMtx33* pResult, const QXMtx33* pMtx)
{
    // The transpose of the adjugate is the cofactor matrix itself.
    float c[3][3];
    const float d = cofactors(pMtx, c);
    if (d * d < kSingularDetSq)
    {
        // Nothing is returned, so the caller gets no sign that *pResult kept its old contents.
        return;
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            pResult->m[i][j] = c[i][j] / d;
        }
    }
}

// The product pMtx0 * pMtx1: applied to a vector, pMtx1 acts first. With a translation by (5, 0)
// as pMtx0 and a scale by 2 as pMtx1, (1, 0) goes to (7, 0); swapped, it goes to (12, 0).
void QXMtx33Concat(QXMtx33* pResult, const QXMtx33* pMtx0, const QXMtx33* pMtx1)
{
    QXMtx33 r;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            r.m[i][j] = pMtx0->m[i][0] * pMtx1->m[0][j] + pMtx0->m[i][1] * pMtx1->m[1][j] +
                        pMtx0->m[i][2] * pMtx1->m[2][j];
        }
    }
    *pResult = r;
}

float QXMtx33Determinant(const QXMtx33* pMtx)
{
    const float(*m)[3] = pMtx->m;
    // The middle term is subtracted because its minor is unsigned here, unlike c[0][1] in
    // cofactors.
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void QXMtx33SetCol(QXMtx33* pResult, unsigned int index, const QXVec2* pVec)
{
    assert(index < 3);
    pResult->m[0][index] = pVec->x;
    pResult->m[1][index] = pVec->y;
    // Keeps the bottom row at 0, 0, 1 once all three columns are set, which QXMtx33MultVec relies
    // on.
    pResult->m[2][index] = (index == 2) ? 1.0f : 0.0f;
}

void QXMtx33SetRow(QXMtx33* pResult, unsigned int index, const QXVec2* pVec)
{
    assert(index < 3);
    pResult->m[index][0] = pVec->x;
    pResult->m[index][1] = pVec->y;
    // For rows 0 and 1 this clears the translation element, so set a translation after the rows.
    pResult->m[index][2] = (index == 2) ? 1.0f : 0.0f;
}

void QXMtx33GetCol(QXVec2* pResult, const QXMtx33* pMtx, unsigned int index)
{
    assert(index < 3);
    pResult->x = pMtx->m[0][index];
    pResult->y = pMtx->m[1][index];
}

void QXMtx33GetRow(QXVec2* pResult, const QXMtx33* pMtx, unsigned int index)
{
    assert(index < 3);
    pResult->x = pMtx->m[index][0];
    pResult->y = pMtx->m[index][1];
}

void QXMtx33Trans(QXMtx33* pResult, float x, float y)
{
    setIdentity(pResult);
    pResult->m[0][2] = x;
    pResult->m[1][2] = y;
}

void QXMtx33TransApply(QXMtx33* pResult, const QXMtx33* pMtx, float x, float y)
{
    *pResult = *pMtx;
    // Equals a translation multiplied from the left, provided the bottom row of pMtx is 0, 0, 1:
    // the shift comes after pMtx and is not scaled or turned by it.
    pResult->m[0][2] += x;
    pResult->m[1][2] += y;
}

void QXMtx33Scale(QXMtx33* pResult, float x, float y)
{
    setIdentity(pResult);
    pResult->m[0][0] = x;
    pResult->m[1][1] = y;
}

void QXMtx33ScaleApply(QXMtx33* pResult, const QXMtx33* pMtx, float x, float y)
{
    *pResult = *pMtx;
    // Whole rows are scaled, translation included: an x translation of 5 with x = 2 becomes 10, as
    // the scale acts after pMtx.
    for (int j = 0; j < 3; ++j)
    {
        pResult->m[0][j] *= x;
        pResult->m[1][j] *= y;
    }
}

void QXMtx33Rot(QXMtx33* pResult, float angle)
{
    rotation(pResult, angle);
}

void QXMtx33RotDeg(QXMtx33* pResult, float angle)
{
    // The engine's degree factor is 3.1415 / 180 as one single-precision constant, not pi / 180: a half
    // turn becomes 3.1415 radians and rotations built here keep that small offset.
    const float degToRad = 3.1415f / 180.0f;
    // For 90 degrees the cosine comes out near 4.6e-5 instead of 0.
    rotation(pResult, angle * degToRad);
}

void QXMtx33MultVec(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec)
{
    const float(*m)[3] = pMtx->m;
    // Both components are copied first, since pResult may be pVec and x is written before y is
    // computed.
    const float x = pVec->x;
    const float y = pVec->y;
    pResult->x = m[0][0] * x + m[0][1] * y + m[0][2];
    pResult->y = m[1][0] * x + m[1][1] * y + m[1][2];
}

// Leaves the translation column out, as suits directions and offsets rather than positions.
void QXMtx33MultVecSR(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec)
{
    const float(*m)[3] = pMtx->m;
    const float x = pVec->x;
    const float y = pVec->y;
    pResult->x = m[0][0] * x + m[0][1] * y;
    pResult->y = m[1][0] * x + m[1][1] * y;
}

void QXMtx33MultVecArray(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
    {
        // Each element is finished before the next is read, so the arrays may be the same one, but
        // a result starting partway into the input would overwrite vectors not yet read.
        QXMtx33MultVec(pResult + i, pMtx, pVec + i);
    }
}

void QXMtx33MultVecArraySR(QXVec2* pResult, const QXMtx33* pMtx, const QXVec2* pVec, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
    {
        QXMtx33MultVecSR(pResult + i, pMtx, pVec + i);
    }
}

void QXMtx33Orthogonalize(QXMtx33* pMtx)
{
    (void)pMtx;
}
