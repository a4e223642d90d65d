// The look-at, basis, translation and transpose builders of the camera, without a GL context.
#include "engine/graphics/camera.h"

#include <gtest/gtest.h>

namespace
{
const float kTolerance = 1e-6f;

Point4 Apply(const Matrix4& m, float x, float y, float z)
{
    return m * Point4(x, y, z, 1);
}

void ExpectPoint(const Point4& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, kTolerance);
    EXPECT_NEAR(p.y, y, kTolerance);
    EXPECT_NEAR(p.z, z, kTolerance);
    EXPECT_NEAR(p.w, 1.0f, kTolerance);
}
} // namespace

TEST(LookAt, CameraViewIsATranslationByMinusEye)
{
    Matrix4 view = BuildLookAtMatrix(Vector4(100, 50, 60, 1), Vector4(100, 50, 0, 1), Vector4(0, 1, 0, 0));
    Matrix4 expected(1, 0, 0, -100, 0, 1, 0, -50, 0, 0, 1, -60, 0, 0, 0, 1);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(view.m[r][c], expected.m[r][c], kTolerance) << r << "," << c;
    }
}

TEST(LookAt, LooksDownMinusZFromAnyDirection)
{
    // From +x towards the origin with y up: the target is 5 units in front (view z = -5), +y stays up and
    // +z (towards the viewer's left) becomes -x.
    Matrix4 view = BuildLookAtMatrix(Vector4(5, 0, 0, 1), Vector4(0, 0, 0, 1), Vector4(0, 2, 0, 0));
    ExpectPoint(Apply(view, 0, 0, 0), 0, 0, -5);
    ExpectPoint(Apply(view, 5, 1, 0), 0, 1, 0);
    ExpectPoint(Apply(view, 5, 0, 1), -1, 0, 0);
}

TEST(BasisMatrix, NormalisesInPlaceIntoColumns)
{
    Vector4 a(2, 0, 0, 0), b(0, 0, 3, 0), c(0, 0, 0, 0);
    Matrix4 basis = BuildBasisMatrix(a, b, c);
    EXPECT_EQ(a, Vector4(1, 0, 0, 0));
    EXPECT_EQ(b, Vector4(0, 0, 1, 0));
    EXPECT_EQ(c, Vector4(0, 0, 0, 0)) << "a zero vector is left alone";
    Matrix4 expected(1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(basis, expected);
}

TEST(TranslationAndTranspose, Builders)
{
    Matrix4 t = BuildTranslationMatrix(Vector4(1, 2, 3, 9));
    EXPECT_EQ(t, Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
    Matrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(TransposeMatrix(m), Matrix4(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16));
}
