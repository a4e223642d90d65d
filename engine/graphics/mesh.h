// Quorvix meshes and immediate primitives. Vertices are staged in one global buffer of 24,576 vertices,
// then closed into a mesh of three GPU buffers (positions, colours, texture coordinates) drawn in the
// current render mode of graphics.h. Immediate primitives draw from client memory through the colour
// program and never touch the staging buffer. Depends on graphics.h and GLEW/OpenGL.
//
// Only one mesh can be under construction at a time. The caller owns the record QXGfxMeshEnd returns and
// gives it back exactly once with QXGfxMeshFree. Single-threaded, on the thread that holds the context.
#pragma once

/// Mesh record: three GL buffer names and the number of vertices in each buffer.
struct QXGfxVertexList
{
    /// Owned by the record: [0] positions (3 floats), [1] colours (4 floats), [2] texture coordinates (2).
    unsigned int* pBufferNames;
    /// Vertices in each buffer.
    unsigned int vertexCount;
};

/// Staging buffer capacity in vertices (8,192 triangles).
constexpr unsigned int QX_GFX_STAGING_CAPACITY = 24576;

/// Opens a mesh; does not empty the staging buffer (vertices staged since the last close still count).
void QXGfxMeshStart();

/// Stages one triangle: per vertex x, y (model space, world units; z = 0), colour 0xAARRGGBB, u, v.
/// A triangle that no longer fits is dropped with one console line per mesh.
void QXGfxTriAdd(float x0, float y0, unsigned int c0, float u0, float v0, float x1, float y1, unsigned int c1,
                 float u1, float v1, float x2, float y2, unsigned int c2, float u2, float v2);

/// Stages one vertex (z = 0); dropped with one console line per mesh when the buffer is full.
void QXGfxVertexAdd(float x, float y, unsigned int c, float u, float v);

/// Closes the staged vertices into a new mesh (possibly of 0 vertices) and empties the staging buffer.
/// The caller owns the result (QXGfxMeshFree).
QXGfxVertexList* QXGfxMeshEnd();

/// Draws the mesh in the current render mode: 0 points, 1 lines, 2 line strip, 3 triangles; above 3 prints
/// "Mesh Draw Mode %u is invalid!" and draws nothing. Sets no uniform.
void QXGfxMeshDraw(QXGfxVertexList* mesh, unsigned int mode);

/// Forgets which vertex attribute arrays the layer's draws left enabled, so that the next draw sets each
/// one itself; QXGfxStart calls it, for code that draws with GL calls of its own between the layer's
/// draws of two frames (such code calls it too before the layer draws again in the same frame).
void QXGfxMeshForgetArrays();

/// Draws the mesh's triangles as QXGfxMeshDraw does in render mode 2, through the copy program (each
/// fragment its texel through the tint and fade, darkened as the texture program darkens while a mask is in
/// force) when the texture program's uniforms would give the same (no offset, no blend colour): the same
/// pixels for less work, for meshes whose texture coordinates lie within 0..1. Otherwise, and outside mode
/// 2, QXGfxMeshDraw. The copy program stays in use; the texture program's next draw puts it back.
void QXGfxMeshDrawCopy(QXGfxVertexList* mesh);

/// Deletes the mesh's GL buffers and frees the record; null is ignored.
void QXGfxMeshFree(QXGfxVertexList* mesh);

/// Gives the record a new array of three buffer names, all 0 (null when memory runs out); the vertex
/// count is left as it was.
void QXGfxTriListInitialize(QXGfxVertexList* mesh);

/// One line through the world transform in force, colours 0..1; drawn only in render mode 1.
void QXGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0, float x1, float y1,
               float z1, float r1, float g1, float b1, float a1);

/// Three lines from the origin, 0.8 * scale long: +x red, +y green, +z blue.
void QXGfxAxis(float scale);

/// Per channel c0 + (c1 - c0) * t with t limited to 0..1 (a NaN t counts as 0), truncated and limited to
/// 0..255; 0xAARRGGBB.
unsigned int QXGfxColInterp(unsigned int c0, unsigned int c1, float t);

/// One point (world transform in force, colour 0xAARRGGBB); drawn only in render mode 1.
void QXGfxPoint(float x, float y, float z, unsigned int c);

/// One filled triangle, a colour per corner; drawn only in render mode 1.
void QXGfxTri(float x0, float y0, float z0, unsigned int c0, float x1, float y1, float z1, unsigned int c1,
              float x2, float y2, float z2, unsigned int c2);

/// One filled quad with corners in order around its edge, a colour per corner; drawn only in mode 1.
void QXGfxQuad(float x0, float y0, float z0, unsigned int c0, float x1, float y1, float z1, unsigned int c1,
               float x2, float y2, float z2, unsigned int c2, float x3, float y3, float z3, unsigned int c3);

/// The twelve edges of the box centre +- extents (half sizes); corners above the centre (y) in cUpper,
/// below in cLower; drawn only in render mode 1.
void QXGfxBox(float x, float y, float z, float ex, float ey, float ez, unsigned int cUpper,
              unsigned int cLower);

/// Draws nothing (slices limited to 4..32 are accepted for the interface's sake); QXGfxAxis calls it.
void QXGfxSphere(float x, float y, float z, float radius, unsigned int c0, unsigned int c1,
                 unsigned int slices);

/// Does nothing.
void QXGfxCone();
