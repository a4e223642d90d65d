// Quorvix homogeneous 3D types: Vector4 (a direction, w normally 0), Point4 (a position, w normally 1)
// and Matrix4 (4x4, row-major, m[row][column]; vectors are columns multiplied on the right and a
// translation sits in the fourth column). The graphics layer builds its view and projection from them.
// Depends on nothing but the C library (Print writes to stdout).
//
// Plain value types with public members. Equality is approximate: every component must differ by less
// than 1.0e-5 (a difference of exactly 1.0e-5 is unequal). All arithmetic is single precision.
#pragma once

struct Vector4
{
    float x, y, z, w;

    /// (0, 0, 0, 0).
    Vector4();
    Vector4(float xx, float yy, float zz, float ww);
    Vector4(const Vector4& rhs);
    Vector4& operator=(const Vector4& rhs);

    /// All four components negated.
    Vector4 operator-() const;
    Vector4 operator+(const Vector4& rhs) const;
    Vector4 operator-(const Vector4& rhs) const;
    Vector4& operator+=(const Vector4& rhs);
    Vector4& operator-=(const Vector4& rhs);
    /// All four components times rhs.
    Vector4 operator*(float rhs) const;
    Vector4& operator*=(float rhs);
    /// All four components times 1 / rhs.
    Vector4 operator/(float rhs) const;
    Vector4& operator/=(float rhs);
    bool operator==(const Vector4& rhs) const;
    bool operator!=(const Vector4& rhs) const;

    /// Three-component dot product (w is not used).
    float Dot(const Vector4& rhs) const;
    /// Three-component cross product this x rhs, with w = 0.
    Vector4 Cross(const Vector4& rhs) const;
    /// Length over all four components (square root in double precision).
    float Length() const;
    /// Squared length over all four components.
    float LengthSq() const;
    /// Divides all four components by Length(); a length within 1.0e-5 of 0 leaves the vector unchanged.
    void Normalize();
    /// Sets (0, 0, 0, 0).
    void Zero();
    /// Writes "x, y, z, w" with three decimals and a newline to the console.
    void Print() const;
};

struct Point4
{
    float x, y, z, w;

    /// (0, 0, 0, 1).
    Point4();
    Point4(float xx, float yy, float zz, float ww);
    Point4(const Point4& rhs);
    Point4& operator=(const Point4& rhs);

    /// All four components negated (w becomes -1 for a point).
    Point4 operator-() const;
    /// Component-wise difference as a direction (w = 0 for two points).
    Vector4 operator-(const Point4& rhs) const;
    Point4 operator+(const Vector4& rhs) const;
    Point4 operator-(const Vector4& rhs) const;
    Point4& operator+=(const Vector4& rhs);
    Point4& operator-=(const Vector4& rhs);
    bool operator==(const Point4& rhs) const;
    bool operator!=(const Point4& rhs) const;

    /// Sets (0, 0, 0, 1).
    void Zero();
    /// Writes "x, y, z, w" with three decimals and a newline to the console.
    void Print() const;
};

struct Matrix4
{
    float m[4][4];

    /// All 16 elements 0 (not the identity).
    Matrix4();
    /// The elements in row-major order.
    Matrix4(float mm00, float mm01, float mm02, float mm03, float mm10, float mm11, float mm12, float mm13,
            float mm20, float mm21, float mm22, float mm23, float mm30, float mm31, float mm32, float mm33);
    Matrix4(const Matrix4& rhs);
    Matrix4& operator=(const Matrix4& rhs);

    /// M (x, y, z, w) over all four components.
    Vector4 operator*(const Vector4& rhs) const;
    /// M (x, y, z, w) over all four components.
    Point4 operator*(const Point4& rhs) const;
    Matrix4 operator+(const Matrix4& rhs) const;
    Matrix4 operator-(const Matrix4& rhs) const;
    /// Matrix product this * rhs.
    Matrix4 operator*(const Matrix4& rhs) const;
    /// The compound forms compute into a temporary first, so rhs may be *this.
    Matrix4& operator+=(const Matrix4& rhs);
    Matrix4& operator-=(const Matrix4& rhs);
    Matrix4& operator*=(const Matrix4& rhs);
    /// Every element times rhs.
    Matrix4 operator*(float rhs) const;
    Matrix4& operator*=(float rhs);
    /// Every element times 1 / rhs.
    Matrix4 operator/(float rhs) const;
    Matrix4& operator/=(float rhs);
    bool operator==(const Matrix4& rhs) const;
    bool operator!=(const Matrix4& rhs) const;

    /// Sets every element to 0.
    void Zero();
    /// Sets the identity.
    void Identity();
    /// Writes the four rows, three decimals each, between two dashed lines to the console.
    void Print() const;
};
