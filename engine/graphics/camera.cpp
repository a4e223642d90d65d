/*
 * Holds the camera position in two statics, from which the world window and the view matrix are
 * computed. Moving the camera refreshes the window at once, but the view is rebuilt only when
 * SetProjectionAndViewMatrices runs, so a move under the current render mode shows after the next
 * switch. Uploads pass through WriteMatrix, which transposes the row-major matrices for GL.
 */
#include "engine/graphics/camera.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/shader.h"
#include "engine/system/system.h"

#include <GL/glew.h>

float gQXWinMinX = 0.0f;
float gQXWinMaxX = 0.0f;
float gQXWinMinY = 0.0f;
float gQXWinMaxY = 0.0f;

static float sCamX = 0.0f;
static float sCamY = 0.0f;

// The orthographic depth terms for near 1 and far 1000, kept at their exact single-precision values.
static const float kProjectionZScale = -0.002002002f; // bits 0xBB033405
static const float kProjectionZOffset = -1.002002f;   // bits 0xBF80419A

void ComputeWinMinMax()
{
    // A camera at (100, 50) in an 800 by 600 window gives x from -300 to 500 and y from -250 to
    // 350.
    float halfWidth = static_cast<float>(QXGetWindowWidth()) * 0.5f;
    float halfHeight = static_cast<float>(QXGetWindowHeight()) * 0.5f;
    gQXWinMinX = sCamX - halfWidth;
    gQXWinMaxX = sCamX + halfWidth;
    gQXWinMinY = sCamY - halfHeight;
    gQXWinMaxY = sCamY + halfHeight;
}

void QXGfxSetCamPosition(float x, float y)
{
    sCamX = x;
    sCamY = y;
    ComputeWinMinMax();
}

void QXGfxGetCamPosition(float* x, float* y)
{
    *x = sCamX;
    *y = sCamY;
}

// A switch of render mode writes projection and view whatever the program was last given.
static void WriteMatrix(const char* uniformName, const Matrix4& m, bool always)
{
    // GL reads a uniform matrix column by column.
    Matrix4 columns = TransposeMatrix(m);
    QXGfxShaderWriteUniform(Shader::GetCurrentProgram(), uniformName, &columns.m[0][0], 16, always);
}

void QXGfxUploadMatrix(const char* uniformName, const Matrix4& m)
{
    WriteMatrix(uniformName, m, false);
}

Matrix4 QXGfxBuildViewMatrix(float scaleX, float scaleY)
{
    // Eye and target share x and y, so the view looks straight down z and never tilts.
    Matrix4 lookAt = BuildLookAtMatrix(Vector4(sCamX, sCamY, 60.0f, 1.0f), Vector4(sCamX, sCamY, 0.0f, 1.0f),
                                       Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    Matrix4 scale;
    scale.Identity();
    scale.m[0][0] = scaleX;
    scale.m[1][1] = scaleY;
    // The scale is applied after the camera translation, so it works about the camera: at scale 2
    // with the camera at x 100, world x 150 lands at (150 - 100) * 2 = 100.
    return scale * lookAt;
}

void SetProjectionAndViewMatrices()
{
    // Viewport and projection share these truncated sizes, so one scaled unit stays one pixel.
    // With width 800 and scale 1.5, a point 400 right of the camera becomes 600, and 600 * 2 /
    // 1200 = 1 is the right edge.
    int viewWidth = static_cast<int>(static_cast<float>(QXGetWindowWidth()) * gQXScaleX);
    int viewHeight = static_cast<int>(static_cast<float>(QXGetWindowHeight()) * gQXScaleY);

    Matrix4 projection;
    projection.Identity();
    projection.m[0][0] = 2.0f / static_cast<float>(viewWidth);
    projection.m[1][1] = 2.0f / static_cast<float>(viewHeight);
    // World z 0 has view z -60, which gives 0.12012 - 1.002002, about -0.882, inside the clip
    // range of -1 to 1.
    projection.m[2][2] = kProjectionZScale;
    projection.m[2][3] = kProjectionZOffset;
    WriteMatrix("uPMatrix", projection, true);

    glViewport(0, 0, viewWidth, viewHeight);
    CHECK_GL_ERROR();

    WriteMatrix("uVMatrix", QXGfxBuildViewMatrix(gQXScaleX, gQXScaleY), true);
    CHECK_GL_ERROR();
}

Matrix4 BuildBasisMatrix(Vector4& a, Vector4& b, Vector4& c)
{
    a.Normalize();
    b.Normalize();
    c.Normalize();
    Matrix4 basis;
    basis.Identity();
    const Vector4* columns[3] = {&a, &b, &c};
    for (int col = 0; col < 3; ++col)
    {
        basis.m[0][col] = columns[col]->x;
        basis.m[1][col] = columns[col]->y;
        basis.m[2][col] = columns[col]->z;
    }
    return basis;
}

Matrix4 BuildTranslationMatrix(const Vector4& t)
{
    Matrix4 translation;
    translation.Identity();
    translation.m[0][3] = t.x;
    translation.m[1][3] = t.y;
    translation.m[2][3] = t.z;
    return translation;
}

Matrix4 TransposeMatrix(const Matrix4& m)
{
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
            result.m[row][col] = m.m[col][row];
    }
    return result;
}

Matrix4 BuildLookAtMatrix(const Vector4& eye, const Vector4& target, const Vector4& up)
{
    // With w equal in eye and target, w cancels to 0 here and cannot distort the four-component
    // length.
    Vector4 forward = eye - target;
    forward.Normalize();
    Vector4 upward = up;
    upward.Normalize();
    Vector4 right = upward.Cross(forward);
    right.Normalize();
    // The transpose of an orthonormal basis is its inverse, which turns world axes into view axes.
    // This relies on up being perpendicular to forward, since upward is not rebuilt from the other
    // two.
    Matrix4 rotation = TransposeMatrix(BuildBasisMatrix(right, upward, forward));
    return rotation * BuildTranslationMatrix(-eye);
}

void QXGfxSetTransform3D(const float* m)
{
    Matrix4 world(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13],
                  m[14], m[15]);
    QXGfxUploadMatrix("uWorldMatrix", world);
}

void QXGfxSetPosition(float x, float y)
{
    Matrix4 world;
    world.Identity();
    world.m[0][3] = x;
    world.m[1][3] = y;
    QXGfxUploadMatrix("uWorldMatrix", world);
}

void QXGfxSetTransform(const QXMtx33* m)
{
    // The 2D translation moves from the third column to the fourth, because the third now belongs
    // to z.
    Matrix4 world(m->m[0][0], m->m[0][1], 0.0f, m->m[0][2], m->m[1][0], m->m[1][1], 0.0f, m->m[1][2], 0.0f,
                  0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    QXGfxUploadMatrix("uWorldMatrix", world);
}
