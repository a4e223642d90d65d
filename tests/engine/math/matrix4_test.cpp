// Matrix4, Vector4 and Point4: construction defaults, products and their order, compound operators on
// themselves, approximate equality at its threshold, the four-component rules, and Print's exact text.
#include "engine/math/matrix4.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
const float kTol = 1.0e-5f; // single-precision rounding on values of order 1..100

// Distinct entries everywhere, so a transposed index or a swapped operand shows.
const Matrix4 kA(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
// Neither matrix is symmetric and the two don't commute, so operand order matters. Element [0][0]
// of kA * kB is 1*2 + 2*1 + 3*0 + 4*(-3) = -8, while kB * kA would give 2*1 + 0*5 - 1*9 + 3*13 =
// 32 there.
const Matrix4 kB(2, 0, -1, 3, 1, 1, 0, -2, 0, 4, 1, 1, -3, 0, 2, 1);

// kA * kB, worked out outside this code.
const Matrix4 kAB(-8, 14, 10, 6, -8, 34, 18, 18, -8, 54, 26, 30, -8, 74, 34, 42);

// Non-fatal checks, so one run reports every element that differs, with its index. A tolerance of
// 0 demands equal values, though +0 and -0 still match.
void expectMatrix(const Matrix4& a, const Matrix4& b, float tol = kTol)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tol) << "at [" << i << "][" << j << "]";
        }
    }
}

// Needs only members x, y, z and w, so it serves Vector4 and Point4 alike. The tolerance is fixed
// at kTol, which makes it blind to differences smaller than that.
template <typename T> void expect4(const T& v, float x, float y, float z, float w)
{
    EXPECT_NEAR(v.x, x, kTol);
    EXPECT_NEAR(v.y, y, kTol);
    EXPECT_NEAR(v.z, z, kTol);
    EXPECT_NEAR(v.w, w, kTol);
}

// Runs print between the start and the end of a capture. The flush moves text still held in the
// stdio buffer to the captured stream before it is read back. GoogleTest allows one stdout capture
// at a time, so print must not start its own.
template <typename F> std::string printed(F print)
{
    testing::internal::CaptureStdout();
    print();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(Matrix4, ConstructionLaysOutRowsAndDefaultsToZero)
{
    const Matrix4 zero;
    expectMatrix(zero, Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0.0f);
    // The fourth argument belongs at [0][3] and the thirteenth at [3][0]; filling by columns would
    // swap the 4 and the 13.
    EXPECT_EQ(kA.m[0][3], 4.0f);
    EXPECT_EQ(kA.m[3][0], 13.0f);
    Matrix4 copy(kA);
    expectMatrix(copy, kA, 0.0f);
    copy = kB;
    expectMatrix(copy, kB, 0.0f);
    copy.Identity();
    // Zero has to clear the ones that Identity has just put on the diagonal.
    copy.Zero();
    expectMatrix(copy, zero, 0.0f);
}

TEST(Matrix4, ProductsAndTheirOrder)
{
    expectMatrix(kA * kB, kAB);
    Matrix4 identity;
    identity.Identity();
    expectMatrix(kA * identity, kA);
    expectMatrix(identity * kB, kB);

    // A translation sits in the fourth column: it moves points (w = 1) and leaves directions (w = 0).
    const Matrix4 move(1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1);
    // In x the row gives 1*1 + 10*1 = 11; with w = 0, as in the next check, the 10 drops out and x
    // stays 1.
    expect4(move * Point4(1, 2, 3, 1), 11, 22, 33, 1);
    expect4(move * Vector4(1, 2, 3, 0), 1, 2, 3, 0);
    // All four components take part.
    expect4(kA * Vector4(1, -1, 2, 0.5f), 7, 17, 27, 37);
    // The point's own w has to be used, not an assumed 1: the first row gives 1 - 2 + 6 + 4*0.5 =
    // 7, where w = 1 would give 9.
    expect4(kA * Point4(1, -1, 2, 0.5f), 7, 17, 27, 37);
}

TEST(Matrix4, CompoundOperatorsMayTakeThemselves)
{
    Matrix4 m = kA;
    m *= kB;
    expectMatrix(m, kAB);

    const Matrix4 square = kA * kA;
    m = kA;
    // Both operands are the storage being written, so the product must be complete before any
    // element is replaced. Element [0][0] becomes 90; if that were stored at once, [0][1] would
    // come out as 90*2 + 2*6 + 3*10 + 4*14 = 278 instead of 100.
    m *= m;
    expectMatrix(m, square);

    m = kA;
    m += m;
    expectMatrix(m, kA * 2.0f);
    m -= m;
    expectMatrix(m, Matrix4());

    m = kA;
    m += kB;
    expectMatrix(m, kA + kB);
    // 10 + 4, a check against a plain number, since the line before compares two operators that
    // could share a mistake.
    EXPECT_EQ(m.m[2][1], 14.0f);
    m -= kB;
    expectMatrix(m, kA);
    expectMatrix(kA - kB, Matrix4(-1, 2, 4, 1, 4, 5, 7, 10, 9, 6, 10, 11, 16, 14, 13, 15));
}

TEST(Matrix4, ScalarFactorsAndDivisors)
{
    // Factors and divisors here are powers of two, so the results are exact and can be compared
    // without a tolerance.
    Matrix4 m = kA * 0.5f;
    EXPECT_EQ(m.m[3][3], 8.0f);
    m *= 4.0f;
    EXPECT_EQ(m.m[1][2], 14.0f);
    // Zero tolerance holds because 0.25 is exactly 1/4; a divisor such as 3 has no exact
    // reciprocal and could differ in the last bit.
    expectMatrix(kA / 4.0f, kA * 0.25f, 0.0f);
    m = kA;
    m /= 2.0f;
    EXPECT_EQ(m.m[0][1], 1.0f);
}

TEST(Matrix4, EqualityIsWithinOneHundredThousandthExclusive)
{
    // Moving any one element of a zero matrix: 9.0e-6 still equal, 1.0e-5 not.
    for (int k = 0; k < 16; ++k)
    {
        SCOPED_TRACE(k);
        Matrix4 nearly, off;
        // k counts along the rows: k = 6 is element [1][2].
        nearly.m[k / 4][k % 4] = 9.0e-6f;
        off.m[k / 4][k % 4] = 1.0e-5f;
        // Both operators are asked about both matrices, so == and != must stay exact opposites on
        // either side of the threshold.
        EXPECT_TRUE(nearly == Matrix4());
        EXPECT_FALSE(nearly != Matrix4());
        EXPECT_FALSE(off == Matrix4());
        EXPECT_TRUE(off != Matrix4());
    }
}

TEST(Vector4, FourComponentArithmetic)
{
    const Vector4 a(1, 2, 3, 4);
    const Vector4 b(-2, 0.5f, 1, 2);
    // The default w is 0 here, a direction, whereas a default Point4 has w = 1.
    expect4(Vector4(), 0, 0, 0, 0);
    expect4(-a, -1, -2, -3, -4);
    expect4(a + b, -1, 2.5f, 4, 6);
    expect4(a - b, 3, 1.5f, 2, 2);
    expect4(a * 2.0f, 2, 4, 6, 8);
    expect4(a / 4.0f, 0.25f, 0.5f, 0.75f, 1);

    Vector4 v = a;
    v += b;
    expect4(v, -1, 2.5f, 4, 6);
    v -= b;
    expect4(v, 1, 2, 3, 4);
    v *= -1.0f;
    expect4(v, -1, -2, -3, -4);
    // Each compound step works on the result of the one before: (-1, -2, -3, -4) / -2 gives (0.5,
    // 1, 1.5, 2).
    v /= -2.0f;
    expect4(v, 0.5f, 1, 1.5f, 2);
    v.Zero();
    expect4(v, 0, 0, 0, 0);

    EXPECT_TRUE(Vector4(0, 0, 0, 9.0e-6f) == Vector4());
    EXPECT_TRUE(Vector4(0, 0, 0, 1.0e-5f) != Vector4()) << "w is compared too";
    EXPECT_TRUE(Vector4(1.0e-5f, 0, 0, 0) != Vector4());
}

TEST(Vector4, DotAndCrossUseThreeComponentsLengthUsesFour)
{
    // 1 + 2 + 3 = 6; counting w would add 81.
    EXPECT_NEAR(Vector4(1, 2, 3, 9).Dot(Vector4(1, 1, 1, 9)), 6.0f, kTol);
    // The root of 1 + 4 + 4 + 16 is 5; leaving w out would give 3.
    EXPECT_NEAR(Vector4(1, 2, 2, 4).Length(), 5.0f, kTol);
    EXPECT_NEAR(Vector4(1, 2, 2, 4).LengthSq(), 25.0f, kTol);
    // The inputs have w of 5 and 7, so a result w of 0 shows that neither is carried over.
    expect4(Vector4(1, 0, 0, 5).Cross(Vector4(0, 1, 0, 7)), 0, 0, 1, 0);
    expect4(Vector4(0, 1, 0, 0).Cross(Vector4(1, 0, 0, 0)), 0, 0, -1, 0);
    // x = 3*7 - 4*6 = -3, y = 4*5 - 2*7 = 6, z = 2*6 - 3*5 = -3.
    expect4(Vector4(2, 3, 4, 0).Cross(Vector4(5, 6, 7, 0)), -3, 6, -3, 0);
}

TEST(Vector4, NormalizeSkipsLengthsBelowTheThreshold)
{
    Vector4 v(3, 4, 0, 0);
    v.Normalize();
    expect4(v, 0.6f, 0.8f, 0, 0);
    v = Vector4(0, 0, 4, 3); // w counts in the length
    v.Normalize();
    expect4(v, 0, 0, 0.8f, 0.6f);
    v = Vector4(3.0e-5f, 4.0e-5f, 0, 0); // length 5.0e-5: above the threshold
    v.Normalize();
    expect4(v, 0.6f, 0.8f, 0, 0);

    // Length 0 and length 9.2e-6: left exactly as they were.
    const Vector4 tooShort[] = {Vector4(0, 0, 0, 0), Vector4(6.0e-6f, 0, 0, -7.0e-6f)};
    for (const Vector4& shortOne : tooShort)
    {
        v = shortOne;
        v.Normalize();
        // Exact comparison is needed: these components are all smaller than kTol, so expect4 would
        // also accept a vector that had been set to zero.
        EXPECT_EQ(v.x, shortOne.x);
        EXPECT_EQ(v.y, shortOne.y);
        EXPECT_EQ(v.z, shortOne.z);
        EXPECT_EQ(v.w, shortOne.w);
    }
}

TEST(Point4, PositionsAndDirections)
{
    expect4(Point4(), 0, 0, 0, 1);
    // The two w of 1 cancel, so the difference of two points is a direction that a translation
    // leaves alone.
    const Vector4 d = Point4(1, 2, 3, 1) - Point4(0, 0, 0, 1);
    expect4(d, 1, 2, 3, 0);
    expect4(Point4(1, 2, 3, 1) + Vector4(1, 1, 1, 0), 2, 3, 4, 1);
    expect4(Point4(1, 2, 3, 1) - Vector4(1, 1, 1, 0), 0, 1, 2, 1);
    // Negation takes in w as well, so the result has w = -1 and is no longer in the usual w = 1
    // form.
    expect4(-Point4(1, 2, 3, 1), -1, -2, -3, -1);

    Point4 p(1, 2, 3, 1);
    p += Vector4(0, 0, 1, 0);
    expect4(p, 1, 2, 4, 1);
    p -= Vector4(1, 2, 4, 0);
    expect4(p, 0, 0, 0, 1);
    // A w of 5 beforehand shows that Zero writes w = 1 and does not merely keep it.
    p = Point4(5, 5, 5, 5);
    p.Zero();
    expect4(p, 0, 0, 0, 1);

    EXPECT_TRUE(Point4(9.0e-6f, 0, 0, 1) == Point4());
    // The float nearest 1.00001 lies about 1.0014e-5 above 1, just past the threshold.
    EXPECT_TRUE(Point4(0, 0, 0, 1.00001f) != Point4());
}

TEST(Math4, PrintWritesTheExactText)
{
    Matrix4 identity;
    identity.Identity();
    EXPECT_EQ(printed([&] { identity.Print(); }), "--------------------------\n"
                                                  "1.000 0.000 0.000 0.000\n"
                                                  "0.000 1.000 0.000 0.000\n"
                                                  "0.000 0.000 1.000 0.000\n"
                                                  "0.000 0.000 0.000 1.000\n"
                                                  "--------------------------\n");
    // Rows in column order, and the field width pads short numbers.
    EXPECT_EQ(printed([&] { Matrix4(1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, -1.5f, 12.25f, 0, 100).Print(); }),
              "--------------------------\n"
              "1.000 2.000 3.000 4.000\n"
              "0.000 0.000 0.000 0.000\n"
              "0.000 0.000 0.000 0.000\n"
              "-1.500 12.250 0.000 100.000\n"
              "--------------------------\n");
    // The float nearest 0.0005 is slightly above it, so three decimals round up to 0.001.
    EXPECT_EQ(printed([] { Vector4(1, -2.5f, 0.0005f, 0).Print(); }), "1.000, -2.500, 0.001, 0.000\n");
    EXPECT_EQ(printed([] { Point4().Print(); }), "0.000, 0.000, 0.000, 1.000\n");
}
