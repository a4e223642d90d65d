// Quorvix homogeneous 3D types. Every operator is defined here, out of line, so that each one exists as a
// named function of the engine.
#include "engine/math/matrix4.h"

#include <cmath>
#include <cstdio>

namespace
{
// Components closer than this compare equal (single precision 9.9999997e-06).
const float kEqualTolerance = 1.0e-5f;

// The tolerance is absolute, not relative. From 128 upwards neighbouring floats lie more than
// 1.0e-5 apart, so there only identical values match. A NaN on either side, or two equal
// infinities (their difference is NaN), compares unequal.
bool near(float a, float b)
{
    return std::fabs(a - b) < kEqualTolerance;
}
} // namespace

// ---- Vector4 ----

Vector4::Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}

Vector4::Vector4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

Vector4::Vector4(const Vector4& rhs) : x(rhs.x), y(rhs.y), z(rhs.z), w(rhs.w) {}

Vector4& Vector4::operator=(const Vector4& rhs)
{
    x = rhs.x;
    y = rhs.y;
    z = rhs.z;
    w = rhs.w;
    return *this;
}

Vector4 Vector4::operator-() const
{
    return Vector4(-x, -y, -z, -w);
}

Vector4 Vector4::operator+(const Vector4& rhs) const
{
    return Vector4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}

Vector4 Vector4::operator-(const Vector4& rhs) const
{
    return Vector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

// The sum is complete in a temporary before any member is written, so rhs may be this same vector.
Vector4& Vector4::operator+=(const Vector4& rhs)
{
    return *this = *this + rhs;
}

Vector4& Vector4::operator-=(const Vector4& rhs)
{
    return *this = *this - rhs;
}

Vector4 Vector4::operator*(float rhs) const
{
    return Vector4(x * rhs, y * rhs, z * rhs, w * rhs);
}

Vector4& Vector4::operator*=(float rhs)
{
    return *this = *this * rhs;
}

Vector4 Vector4::operator/(float rhs) const
{
    // One division, then four multiplications: the reciprocal is rounded first, so a result can
    // differ in its last bit from x / rhs. Nothing stops a zero rhs: (1, 0, 0, 0) / 0 gives an
    // infinite x and NaN for the rest, since 0 times infinity is NaN.
    return *this * (1.0f / rhs);
}

Vector4& Vector4::operator/=(float rhs)
{
    return *this = *this / rhs;
}

// Not transitive: x values 0, 0.000008 and 0.000016 match their neighbours, yet the first and last
// differ. Do not use it to group or key values.
bool Vector4::operator==(const Vector4& rhs) const
{
    return near(x, rhs.x) && near(y, rhs.y) && near(z, rhs.z) && near(w, rhs.w);
}

bool Vector4::operator!=(const Vector4& rhs) const
{
    return !(*this == rhs);
}

float Vector4::Dot(const Vector4& rhs) const
{
    // Leaving out w means v.Dot(v) equals LengthSq() only while w is 0: for (1, 2, 2, 1) this
    // gives 9 and LengthSq gives 10.
    return x * rhs.x + y * rhs.y + z * rhs.z;
}

Vector4 Vector4::Cross(const Vector4& rhs) const
{
    // Order matters, as swapping the operands negates the result. (1, 0, 0) x (0, 1, 0) gives z =
    // 1 * 1 - 0 * 0 = 1; parallel inputs give zero.
    return Vector4(y * rhs.z - z * rhs.y, z * rhs.x - x * rhs.z, x * rhs.y - y * rhs.x, 0.0f);
}

float Vector4::Length() const
{
    // Only the root is taken in double; LengthSq has already summed in float, so components beyond
    // about 1.8e19 overflow there to an infinite length.
    return static_cast<float>(std::sqrt(static_cast<double>(LengthSq())));
}

float Vector4::LengthSq() const
{
    return x * x + y * y + z * z + w * w;
}

void Vector4::Normalize()
{
    // Taken once, before any component changes; recomputing it between the divisions would measure
    // a half-scaled vector. (3, 0, 4, 0) has length 5 and becomes (0.6, 0, 0.8, 0).
    const float length = Length();
    // Keeps the divisions away from zero, so callers cannot assume unit length afterwards:
    // (0.000005, 0, 0, 0) stays as it is. A NaN length fails both tests and goes on to the
    // divisions.
    if (length > -kEqualTolerance && length < kEqualTolerance)
    {
        return;
    }
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

void Vector4::Zero()
{
    x = y = z = w = 0.0f;
}

void Vector4::Print() const
{
    std::printf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w);
}

// ---- Point4 ----

Point4::Point4() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}

Point4::Point4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

Point4::Point4(const Point4& rhs) : x(rhs.x), y(rhs.y), z(rhs.z), w(rhs.w) {}

Point4& Point4::operator=(const Point4& rhs)
{
    x = rhs.x;
    y = rhs.y;
    z = rhs.z;
    w = rhs.w;
    return *this;
}

Point4 Point4::operator-() const
{
    // Because w flips too, -(1, 2, 3, 1) is (-1, -2, -3, -1), which after dividing by w still
    // stands for the position (1, 2, 3).
    return Point4(-x, -y, -z, -w);
}

Vector4 Point4::operator-(const Point4& rhs) const
{
    // The two w values of 1 cancel to 0, which is what makes a Matrix4 product ignore its
    // translation column for the result.
    return Vector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

Point4 Point4::operator+(const Vector4& rhs) const
{
    // A direction's w of 0 keeps the point's w at 1. A vector with another w shifts it, and
    // nothing here divides by w to restore it.
    return Point4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}

Point4 Point4::operator-(const Vector4& rhs) const
{
    return Point4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

Point4& Point4::operator+=(const Vector4& rhs)
{
    return *this = *this + rhs;
}

Point4& Point4::operator-=(const Vector4& rhs)
{
    return *this = *this - rhs;
}

bool Point4::operator==(const Point4& rhs) const
{
    // Raw components are compared without dividing by w, so (2, 0, 0, 2) and (1, 0, 0, 1) are
    // unequal although both stand for the same position.
    return near(x, rhs.x) && near(y, rhs.y) && near(z, rhs.z) && near(w, rhs.w);
}

bool Point4::operator!=(const Point4& rhs) const
{
    return !(*this == rhs);
}

void Point4::Zero()
{
    x = y = z = 0.0f;
    w = 1.0f;
}

void Point4::Print() const
{
    std::printf("%5.3f, %5.3f, %5.3f, %5.3f\n", x, y, z, w);
}

// ---- Matrix4 ----

Matrix4::Matrix4()
{
    Zero();
}

Matrix4::Matrix4(float mm00, float mm01, float mm02, float mm03, float mm10, float mm11, float mm12,
                 float mm13, float mm20, float mm21, float mm22, float mm23, float mm30, float mm31,
                 float mm32, float mm33)
{
    // The last argument of each row is its translation entry: a translation by (5, 6, 7) passes
    // them as mm03, mm13 and mm23.
    m[0][0] = mm00, m[0][1] = mm01, m[0][2] = mm02, m[0][3] = mm03;
    m[1][0] = mm10, m[1][1] = mm11, m[1][2] = mm12, m[1][3] = mm13;
    m[2][0] = mm20, m[2][1] = mm21, m[2][2] = mm22, m[2][3] = mm23;
    m[3][0] = mm30, m[3][1] = mm31, m[3][2] = mm32, m[3][3] = mm33;
}

// The elements are still uninitialised when the assignment runs; that works because operator= only
// writes them.
Matrix4::Matrix4(const Matrix4& rhs)
{
    *this = rhs;
}

Matrix4& Matrix4::operator=(const Matrix4& rhs)
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[i][j] = rhs.m[i][j];
        }
    }
    return *this;
}

Vector4 Matrix4::operator*(const Vector4& rhs) const
{
    // rhs.w weighs the fourth column: with w = 1 the translation is added in full, with w = 0 it
    // drops out, so directions only turn and scale.
    return Vector4(m[0][0] * rhs.x + m[0][1] * rhs.y + m[0][2] * rhs.z + m[0][3] * rhs.w,
                   m[1][0] * rhs.x + m[1][1] * rhs.y + m[1][2] * rhs.z + m[1][3] * rhs.w,
                   m[2][0] * rhs.x + m[2][1] * rhs.y + m[2][2] * rhs.z + m[2][3] * rhs.w,
                   m[3][0] * rhs.x + m[3][1] * rhs.y + m[3][2] * rhs.z + m[3][3] * rhs.w);
}

Point4 Matrix4::operator*(const Point4& rhs) const
{
    // Borrows the vector product so the arithmetic exists once. The resulting w is kept as
    // computed; when the bottom row is not (0, 0, 0, 1), a caller wanting a position must divide
    // by it.
    const Vector4 r = *this * Vector4(rhs.x, rhs.y, rhs.z, rhs.w);
    return Point4(r.x, r.y, r.z, r.w);
}

Matrix4 Matrix4::operator+(const Matrix4& rhs) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][j] + rhs.m[i][j];
        }
    }
    return r;
}

Matrix4 Matrix4::operator-(const Matrix4& rhs) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][j] - rhs.m[i][j];
        }
    }
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& rhs) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Row i of this matrix meets column j of rhs, so the product applies rhs first. With T
            // a translation by 5 in x and S a scale by 2, T * S takes x = 1 to 2 + 5 = 7, while S
            // * T takes it to 2 * (1 + 5) = 12.
            r.m[i][j] =
                m[i][0] * rhs.m[0][j] + m[i][1] * rhs.m[1][j] + m[i][2] * rhs.m[2][j] + m[i][3] * rhs.m[3][j];
        }
    }
    return r;
}

Matrix4& Matrix4::operator+=(const Matrix4& rhs)
{
    return *this = *this + rhs;
}

Matrix4& Matrix4::operator-=(const Matrix4& rhs)
{
    return *this = *this - rhs;
}

Matrix4& Matrix4::operator*=(const Matrix4& rhs)
{
    // rhs goes on the right, so the newly multiplied transform acts on vectors before the ones
    // already held.
    return *this = *this * rhs;
}

Matrix4 Matrix4::operator*(float rhs) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            r.m[i][j] = m[i][j] * rhs;
        }
    }
    return r;
}

Matrix4& Matrix4::operator*=(float rhs)
{
    return *this = *this * rhs;
}

Matrix4 Matrix4::operator/(float rhs) const
{
    return *this * (1.0f / rhs);
}

Matrix4& Matrix4::operator/=(float rhs)
{
    return *this = *this / rhs;
}

bool Matrix4::operator==(const Matrix4& rhs) const
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            if (!near(m[i][j], rhs.m[i][j]))
            {
                return false;
            }
        }
    }
    return true;
}

bool Matrix4::operator!=(const Matrix4& rhs) const
{
    return !(*this == rhs);
}

void Matrix4::Zero()
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[i][j] = 0.0f;
        }
    }
}

void Matrix4::Identity()
{
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            m[i][j] = (i == j) ? 1.0f : 0.0f;
        }
    }
}

void Matrix4::Print() const
{
    std::printf("--------------------------\n");
    for (int i = 0; i < 4; ++i)
    {
        // Three decimals are coarser than the equality tolerance: matrices that differ by 0.0001
        // can print alike and still compare unequal.
        std::printf("%5.3f %5.3f %5.3f %5.3f\n", m[i][0], m[i][1], m[i][2], m[i][3]);
    }
    std::printf("--------------------------\n");
}
