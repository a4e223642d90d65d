// QXMtx33 functions: inversion (regular, diagonal, near-singular), products and their order, aliasing,
// rotation constants, building transforms and applying them to points and directions.
#include "engine/math/matrix3.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
const float kTol = 1.0e-5f; // single-precision rounding on entries of order 1..10

QXMtx33 make(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22)
{
    return QXMtx33{{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}};
}

void expectMtx(const QXMtx33& a, const QXMtx33& b, float tol = kTol)
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "at [" << i << "][" << j << "]";
        }
    }
}

void expectSame(const QXMtx33& a, const QXMtx33& b)
{
    expectMtx(a, b, 0.0f);
}

const QXMtx33 kIdentity = make(1, 0, 0, 0, 1, 0, 0, 0, 1);
// No symmetry and no zero entries, so a swapped cofactor or a transposed index shows.
const QXMtx33 kGeneral = make(2, -1, 3, 0.5f, 4, -2, 1, 1, 5);
const QXMtx33 kMarker = make(7, 7, 7, 7, 7, 7, 7, 7, 7);
} // namespace

TEST(Mtx33, Inverse)
{
    struct Case
    {
        const char* name;
        QXMtx33 m;
        float determinant; // 0 when the matrix counts as singular
        QXMtx33 inverse;   // ignored when singular
    };
    const Case cases[] = {
        {"identity", kIdentity, 1.0f, kIdentity},
        {"diagonal", make(2, 0, 0, 0, 4, 0, 0, 0, 1), 8.0f, make(0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 1)},
        // Determinant 1.0e-6: its square 1.0e-12 is below the threshold.
        {"near singular", make(1.0e-6f, 0, 0, 0, 1, 0, 0, 0, 1), 0.0f, kIdentity},
        // Determinant 1.0e-5: its square is the threshold 9.9999994e-11 itself, still inverted; the next
        // float below it is singular.
        {"on the threshold", make(1.0e-5f, 0, 0, 0, 1, 0, 0, 0, 1), 1.0e-5f,
         make(1.0e5f, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"just below the threshold", make(std::nextafter(1.0e-5f, 0.0f), 0, 0, 0, 1, 0, 0, 0, 1), 0.0f,
         kIdentity},
        // Determinant 1.0e-4: square 1.0e-8 is above it, still inverted.
        {"small but regular", make(1.0e-4f, 0, 0, 0, 1, 0, 0, 0, 1), 1.0e-4f,
         make(1.0e4f, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"rank 2", make(1, 2, 3, 2, 4, 6, 0, 0, 1), 0.0f, kIdentity},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QXMtx33 r = kMarker;
        EXPECT_NEAR(QXMtx33Inverse(&r, &c.m), c.determinant, 1.0e-9f);
        if (c.determinant == 0.0f)
        {
            expectSame(r, kMarker);
        }
        else
        {
            expectMtx(r, c.inverse, kTol * std::fmax(1.0f, std::fabs(c.inverse.m[0][0]))); // relative
        }
    }
}

TEST(Mtx33, InverseOfGeneralMatrixUndoesItAndMayOverwriteIt)
{
    QXMtx33 inv;
    const float d = QXMtx33Inverse(&inv, &kGeneral);
    EXPECT_NEAR(d, QXMtx33Determinant(&kGeneral), kTol);
    EXPECT_NEAR(d, 38.0f, kTol); // first-row cofactors 22, -4.5, -3.5: 2 * 22 + (-1) * (-4.5) + 3 * (-3.5)
    QXMtx33 product;
    QXMtx33Concat(&product, &kGeneral, &inv);
    expectMtx(product, kIdentity);
    QXMtx33Concat(&product, &inv, &kGeneral);
    expectMtx(product, kIdentity);

    QXMtx33 inPlace = kGeneral;
    EXPECT_NEAR(QXMtx33Inverse(&inPlace, &inPlace), d, kTol);
    expectMtx(inPlace, inv);
}

TEST(Mtx33, InvTransposeIsTheTransposedInverseAndLeavesSingularResultsAlone)
{
    QXMtx33 inv, expected, r;
    QXMtx33Inverse(&inv, &kGeneral);
    QXMtx33Transpose(&expected, &inv);
    QXMtx33InvTranspose(&r, &kGeneral);
    expectMtx(r, expected);

    r = kGeneral;
    QXMtx33InvTranspose(&r, &r);
    expectMtx(r, expected);

    // The same threshold as the inverse: a determinant of 1.0e-5 is inverted, then transposed.
    const QXMtx33 tiny = make(1.0e-5f, 1, 0, 0, 1, 0, 0, 0, 1);
    r = kMarker;
    QXMtx33InvTranspose(&r, &tiny);
    EXPECT_NEAR(r.m[0][0], 1.0e5f, 1.0f);
    EXPECT_NEAR(r.m[1][0], -1.0e5f, 1.0f) << "the inverse's [0][1], transposed";

    const QXMtx33 singular = make(1, 2, 3, 2, 4, 6, 0, 0, 1);
    r = kMarker;
    r.m[0][1] = 1.0f; // not symmetric, so a stray transpose would show
    const QXMtx33 before = r;
    QXMtx33InvTranspose(&r, &singular);
    expectSame(r, before);
}

TEST(Mtx33, TransposeInPlace)
{
    QXMtx33 r = kGeneral;
    QXMtx33Transpose(&r, &r);
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ(r.m[i][j], kGeneral.m[j][i]);
        }
    }
}

TEST(Mtx33, ConcatAppliesTheSecondOperandFirstAndMayOverwriteEither)
{
    QXMtx33 t, rot, tr;
    QXMtx33Trans(&t, 5.0f, 7.0f);
    QXMtx33Rot(&rot, 3.14159265f / 2.0f);
    QXMtx33Concat(&tr, &t, &rot); // rotate, then translate
    const QXVec2 x = {1.0f, 0.0f};
    QXVec2 p;
    QXMtx33MultVec(&p, &tr, &x);
    EXPECT_NEAR(p.x, 5.0f, kTol);
    EXPECT_NEAR(p.y, 8.0f, kTol);

    QXMtx33 other = make(1, 2, 0, -3, 0.5f, 4, 0, 0, 1);
    QXMtx33 separate;
    QXMtx33Concat(&separate, &kGeneral, &other);
    QXMtx33 first = kGeneral;
    QXMtx33Concat(&first, &first, &other);
    expectSame(first, separate);
    QXMtx33 second = other;
    QXMtx33Concat(&second, &kGeneral, &second);
    expectSame(second, separate);
    QXMtx33 both = kGeneral, square;
    QXMtx33Concat(&square, &kGeneral, &kGeneral);
    QXMtx33Concat(&both, &both, &both);
    expectSame(both, square);
}

TEST(Mtx33, Rotations)
{
    QXMtx33 r;
    QXMtx33Rot(&r, 3.14159265f / 2.0f);
    const QXVec2 x = {1.0f, 0.0f};
    QXVec2 p;
    QXMtx33MultVec(&p, &r, &x);
    EXPECT_NEAR(p.x, 0.0f, kTol);
    EXPECT_NEAR(p.y, 1.0f, kTol);
    EXPECT_EQ(r.m[2][0], 0.0f);
    EXPECT_EQ(r.m[2][2], 1.0f);

    // Degrees go through 3.1415 / 180, so a half turn is 3.1415 radians and leaves sin(3.1415f) =
    // 9.26574e-5 behind (one float step either way in the angle moves it by 2.4e-7).
    QXMtx33RotDeg(&r, 180.0f);
    EXPECT_NEAR(r.m[1][0], 9.26574e-5f, 1.0e-9f);
    EXPECT_NEAR(r.m[0][1], -9.26574e-5f, 1.0e-9f);
    EXPECT_NEAR(r.m[0][0], -1.0f, 1.0e-7f);
    QXMtx33RotDeg(&r, 90.0f);
    QXMtx33MultVec(&p, &r, &x);
    EXPECT_NEAR(p.y, 1.0f, 1.0e-7f);
    EXPECT_GT(p.x, 1.0e-5f) << "a quarter turn of 3.1415 / 2 falls short of the y axis";
}

TEST(Mtx33, AppliedTranslationAndScaleActAfterTheMatrix)
{
    QXMtx33 rot, r, step, expected;
    QXMtx33Rot(&rot, 0.7f);

    QXMtx33TransApply(&r, &rot, 5.0f, 7.0f);
    QXMtx33Trans(&step, 5.0f, 7.0f);
    QXMtx33Concat(&expected, &step, &rot);
    expectMtx(r, expected);
    EXPECT_EQ(r.m[0][0], rot.m[0][0]);
    EXPECT_EQ(r.m[1][0], rot.m[1][0]);

    // On a matrix that already translates, the scale reaches the translation too.
    QXMtx33 moved;
    QXMtx33TransApply(&moved, &rot, 2.0f, -3.0f);
    QXMtx33ScaleApply(&r, &moved, 2.0f, 0.5f);
    QXMtx33Scale(&step, 2.0f, 0.5f);
    QXMtx33Concat(&expected, &step, &moved);
    expectMtx(r, expected);

    QXMtx33ScaleApply(&moved, &moved, 2.0f, 0.5f);
    expectMtx(moved, expected);
}

TEST(Mtx33, PointsIncludeTheTranslationDirectionsDoNot)
{
    QXMtx33 rot, m;
    QXMtx33Rot(&rot, 3.14159265f / 2.0f);
    QXMtx33TransApply(&m, &rot, 5.0f, 7.0f);
    m.m[2][0] = 100.0f; // the bottom row is not used
    QXVec2 v = {1.0f, 2.0f};
    QXVec2 p, d;
    QXMtx33MultVec(&p, &m, &v);
    QXMtx33MultVecSR(&d, &m, &v);
    EXPECT_NEAR(p.x, 3.0f, kTol);
    EXPECT_NEAR(p.y, 8.0f, kTol);
    EXPECT_NEAR(d.x, -2.0f, kTol);
    EXPECT_NEAR(d.y, 1.0f, kTol);

    QXMtx33MultVec(&v, &m, &v);
    EXPECT_NEAR(v.x, 3.0f, kTol);
    EXPECT_NEAR(v.y, 8.0f, kTol);

    QXVec2 arr[3] = {{1, 2}, {0, 0}, {-1, 1}};
    QXVec2 out[3];
    QXMtx33MultVecArray(out, &m, arr, 3);
    QXMtx33MultVecArraySR(arr, &m, arr, 3); // in place
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[i].x - 5.0f, arr[i].x, kTol);
        EXPECT_NEAR(out[i].y - 7.0f, arr[i].y, kTol);
    }
    EXPECT_NEAR(arr[2].x, -1.0f, kTol);
    EXPECT_NEAR(arr[2].y, -1.0f, kTol);
}

TEST(Mtx33, RowsAndColumns)
{
    QXMtx33 m = kMarker;
    const QXVec2 v = {3.0f, 4.0f};
    QXMtx33SetCol(&m, 2, &v);
    EXPECT_EQ(m.m[0][2], 3.0f);
    EXPECT_EQ(m.m[1][2], 4.0f);
    EXPECT_EQ(m.m[2][2], 1.0f);
    QXMtx33SetCol(&m, 0, &v);
    EXPECT_EQ(m.m[2][0], 0.0f);
    EXPECT_EQ(m.m[2][1], 7.0f) << "other columns stay";

    m = kMarker;
    QXMtx33SetRow(&m, 0, &v);
    EXPECT_EQ(m.m[0][0], 3.0f);
    EXPECT_EQ(m.m[0][1], 4.0f);
    EXPECT_EQ(m.m[0][2], 0.0f);
    QXMtx33SetRow(&m, 2, &v);
    EXPECT_EQ(m.m[2][2], 1.0f);
    EXPECT_EQ(m.m[1][0], 7.0f) << "other rows stay";

    QXVec2 g;
    QXMtx33GetCol(&g, &kGeneral, 1);
    EXPECT_EQ(g.x, -1.0f);
    EXPECT_EQ(g.y, 4.0f);
    QXMtx33GetRow(&g, &kGeneral, 1);
    EXPECT_EQ(g.x, 0.5f);
    EXPECT_EQ(g.y, 4.0f);
}
