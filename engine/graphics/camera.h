// Quorvix camera, projection and world transforms: the camera position (the world point at the window
// centre), the world window it shows, and the three matrices of the vertex shaders (uPMatrix, uVMatrix,
// uWorldMatrix). One world unit is one pixel of the design-size window, y up. Depends on graphics.h
// (render mode, window size), the system layer's full-screen scale factors and the math library.
//
// Matrix4 values are row-major with vectors as columns; every upload hands GL the transposed memory order
// (upload call told not to transpose). The world-matrix setters write into the program of the current
// render mode at once (nothing in mode 0): select the render mode first, then the world matrix.
#pragma once

#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"

/// World window, world units: camera x - W / 2 and camera x + W / 2.
extern float gQXWinMinX;
extern float gQXWinMaxX;
/// World window, world units: camera y - H / 2 and camera y + H / 2.
extern float gQXWinMinY;
extern float gQXWinMaxY;

/// Stores the camera (world units) and recomputes the world window; uploads nothing (the view reaches the
/// shaders at the next render-mode switch).
void QXGfxSetCamPosition(float x, float y);

/// Writes the camera position (world units) through the two pointers.
void QXGfxGetCamPosition(float* x, float* y);

/// World matrix = translation by (x, y, 0) world units, into the current program.
void QXGfxSetPosition(float x, float y);

/// World matrix from a 2D affine transform: rows (m00, m01, 0, m02), (m10, m11, 0, m12), (0, 0, 1, 0),
/// (0, 0, 0, 1); the bottom row of m is not used.
void QXGfxSetTransform(const QXMtx33* m);

/// World matrix = the given 16 floats, row-major (a Matrix4).
void QXGfxSetTransform3D(const float* m);

/// World window from the camera and the window size of graphics.h.
void ComputeWinMinMax();

/// Uploads projection and view into the current program and sets the full-screen-scaled viewport
/// (0, 0, trunc(W * gQXScaleX), trunc(H * gQXScaleY)). Called on every switch to render mode 1 or 2.
void SetProjectionAndViewMatrices();

/// Right-handed look-at: rows r, u, f of the view basis times the translation by -eye.
Matrix4 BuildLookAtMatrix(const Vector4& eye, const Vector4& target, const Vector4& up);

/// Identity with a, b, c (each normalised in place, four-component length, 1.0e-5 guard) written into
/// the first three columns of the upper 3x3 block.
Matrix4 BuildBasisMatrix(Vector4& a, Vector4& b, Vector4& c);

/// Identity with t.x, t.y, t.z in the fourth column.
Matrix4 BuildTranslationMatrix(const Vector4& t);

/// The transpose of m.
Matrix4 TransposeMatrix(const Matrix4& m);

/// The camera's look-at view (eye 60 units above the camera) combined with the scale (scaleX, scaleY, 1):
/// SetProjectionAndViewMatrices uses (gQXScaleX, gQXScaleY); text drawn in a widened viewport uses a third
/// of that.
Matrix4 QXGfxBuildViewMatrix(float scaleX, float scaleY);

/// Uploads a row-major matrix into the named mat4 uniform of the current program (nothing in mode 0,
/// nor when the layer last wrote the same matrix there).
void QXGfxUploadMatrix(const char* uniformName, const Matrix4& m);
