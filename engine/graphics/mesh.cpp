#include "engine/graphics/mesh.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/shader.h"

#include <GL/glew.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <vector>

namespace
{
struct StagingVertex
{
    float x, y, z;
    unsigned int color;
    float u, v;
};

StagingVertex sStaging[QX_GFX_STAGING_CAPACITY];
unsigned int sStagedCount = 0;
// One refusal line per mesh, not one per dropped vertex.
bool sOverflowReported = false;

const GLenum kDrawModes[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};

void EmptyStaging()
{
    sStagedCount = 0;
    sOverflowReported = false;
}

bool StagingHasRoom(unsigned int vertices)
{
    if (sStagedCount + vertices <= QX_GFX_STAGING_CAPACITY)
        return true;
    if (!sOverflowReported)
    {
        std::printf("Mesh staging buffer full (%u vertices): further vertices of this mesh are dropped\n",
                    QX_GFX_STAGING_CAPACITY);
        sOverflowReported = true;
    }
    return false;
}

void Stage(float x, float y, unsigned int color, float u, float v)
{
    sStaging[sStagedCount++] = StagingVertex{x, y, 0.0f, color, u, v};
}

float Channel(unsigned int color, int shift)
{
    return static_cast<float>((color >> shift) & 0xFFu) / 255.0f;
}

void UploadArray(GLuint buffer, const std::vector<float>& data)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFinish();
}

// Vertex attribute arrays enabled, by location, and the buffer each reads, as the layer's last draw left
// them: each change of the arrays makes the driver check them anew, so a draw enables only what it adds,
// disables only what it no longer reads and points an array only at a buffer it does not read already
// (consecutive draws of a shared mesh change nothing). Unknown at each frame's start and after a mesh is
// freed (GL detaches a deleted buffer, and may give its name to the next).
constexpr int kArrayLocations = 3;
unsigned int sEnabledArrays = 0;
bool sEnabledKnown = false;
GLuint sArrayBuffers[kArrayLocations] = {0, 0, 0};

// One array a draw reads: buffer (or client memory when buffer is 0) at location (-1: the program has no
// such attribute, nothing to bind).
struct ArraySource
{
    int location;
    GLuint buffer;
    const float* client;
    int components;
};

void SetArrays(std::initializer_list<ArraySource> sources)
{
    unsigned int wanted = 0;
    bool bound = false;
    for (const ArraySource& s : sources)
    {
        if (s.location < 0 || s.location >= kArrayLocations)
            continue;
        const GLuint location = static_cast<GLuint>(s.location);
        wanted |= 1u << location;
        // Client memory may differ from draw to draw whatever its address; a buffer's contents stay its own.
        if (!sEnabledKnown || s.buffer == 0 || sArrayBuffers[location] != s.buffer)
        {
            glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
            glVertexAttribPointer(location, s.components, GL_FLOAT, GL_FALSE, 0, s.client);
            sArrayBuffers[location] = s.buffer;
            bound = true;
        }
        if (!sEnabledKnown || !(sEnabledArrays & (1u << location)))
            glEnableVertexAttribArray(location);
    }
    for (int location = 0; location < kArrayLocations; ++location)
    {
        const unsigned int bit = 1u << location;
        if ((wanted & bit) == 0 && (!sEnabledKnown || (sEnabledArrays & bit) != 0))
            glDisableVertexAttribArray(static_cast<GLuint>(location));
        if ((wanted & bit) == 0)
            sArrayBuffers[location] = 0;
    }
    sEnabledArrays = wanted;
    sEnabledKnown = true;
    if (bound)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Client memory is gone after its draw: no array may be left reading it.
void DisableArrays()
{
    SetArrays({});
}

int AttributeOf(GLuint program, const char* name)
{
    return QXGfxShaderAttribLocation(program, name);
}

// Draws count vertices from client arrays (3 position floats, 4 colour floats each) through the colour
// program; in any other render mode nothing is drawn.
void DrawImmediate(GLenum primitive, const float* positions, const float* colors, GLsizei count)
{
    if (QXGfxGetRenderMode() != 1)
        return;
    const GLuint program = Shader::GetCurrentProgram();
    SetArrays({{AttributeOf(program, "aPosition"), 0, positions, 3},
               {AttributeOf(program, "aColor"), 0, colors, 4}});
    QXGfxShaderUse(program);
    glDrawArrays(primitive, 0, count);
    DisableArrays();
}

void PushColor(std::vector<float>& colors, unsigned int c)
{
    colors.insert(colors.end(), {Channel(c, 16), Channel(c, 8), Channel(c, 0), Channel(c, 24)});
}
} // namespace

void QXGfxReset()
{
    EmptyStaging();
}

void QXGfxMeshStart() {}

void QXGfxTriAdd(float x0, float y0, unsigned int c0, float u0, float v0, float x1, float y1, unsigned int c1,
                 float u1, float v1, float x2, float y2, unsigned int c2, float u2, float v2)
{
    // A mesh keeps only whole triangles: one that does not fit is dropped entirely.
    if (!StagingHasRoom(3))
        return;
    Stage(x0, y0, c0, u0, v0);
    Stage(x1, y1, c1, u1, v1);
    Stage(x2, y2, c2, u2, v2);
}

void QXGfxVertexAdd(float x, float y, unsigned int c, float u, float v)
{
    if (!StagingHasRoom(1))
        return;
    Stage(x, y, c, u, v);
}

QXGfxVertexList* QXGfxMeshEnd()
{
    QXGfxVertexList* mesh = new QXGfxVertexList;
    mesh->pBufferNames = new unsigned int[3];
    mesh->vertexCount = sStagedCount;
    glGenBuffers(3, mesh->pBufferNames);

    std::vector<float> positions, colors, texCoords;
    positions.reserve(sStagedCount * 3);
    colors.reserve(sStagedCount * 4);
    texCoords.reserve(sStagedCount * 2);
    for (unsigned int i = 0; i < sStagedCount; ++i)
    {
        const StagingVertex& v = sStaging[i];
        positions.insert(positions.end(), {v.x, v.y, v.z});
        PushColor(colors, v.color);
        texCoords.insert(texCoords.end(), {v.u, v.v});
    }
    UploadArray(mesh->pBufferNames[0], positions);
    UploadArray(mesh->pBufferNames[1], colors);
    UploadArray(mesh->pBufferNames[2], texCoords);
    CHECK_GL_ERROR();

    EmptyStaging();
    return mesh;
}

void QXGfxMeshForgetArrays()
{
    sEnabledKnown = false;
}

void QXGfxMeshDraw(QXGfxVertexList* mesh, unsigned int mode)
{
    QXGfxClearPending();
    if (mode > 3)
    {
        std::printf("Mesh Draw Mode %u is invalid!\n", mode);
        return;
    }
    const unsigned int renderMode = QXGfxGetRenderMode();
    const GLuint program = Shader::GetCurrentProgram();
    const ArraySource position{AttributeOf(program, "aPosition"), mesh->pBufferNames[0], nullptr, 3};
    if (renderMode == 1)
        SetArrays({position, {AttributeOf(program, "aColor"), mesh->pBufferNames[1], nullptr, 4}});
    else if (renderMode == 2)
        SetArrays(
            {position, {AttributeOf(program, "aTextureCoordinate"), mesh->pBufferNames[2], nullptr, 2}});
    else
        SetArrays({position});
    QXGfxShaderUse(program);
    if (renderMode == 1 || renderMode == 2)
        glDrawArrays(kDrawModes[mode], 0, static_cast<GLsizei>(mesh->vertexCount));
}

namespace
{
// Whether the texture program, as its uniforms were last written, gives every fragment what the copy
// program gives: no texture offset, no blend colour (a weight of 0 leaves a finite colour out exactly).
bool TextureProgramCopies(GLuint program)
{
    const float* tint = QXGfxShaderUniformValue(program, "uTintColor");
    const float* fade = QXGfxShaderUniformValue(program, "uTransparencyValue");
    const float* offset = QXGfxShaderUniformValue(program, "uTextureOffset");
    const float* blend = QXGfxShaderUniformValue(program, "uBlendColor");
    if (!tint || !fade || !offset || !blend)
        return false;
    return offset[0] == 0.0f && offset[1] == 0.0f && blend[3] == 0.0f && std::isfinite(blend[0]) &&
           std::isfinite(blend[1]) && std::isfinite(blend[2]);
}
void CopyUniform(GLuint from, GLuint to, const char* name, int count)
{
    if (const float* values = QXGfxShaderUniformValue(from, name))
        QXGfxShaderWriteUniform(to, name, values, count);
}
} // namespace

void QXGfxMeshDrawCopy(QXGfxVertexList* mesh)
{
    const GLuint texture = QXGfxShaderProgram(2);
    const float* tint = QXGfxShaderUniformValue(texture, "uTintColor");
    const float* fade = QXGfxShaderUniformValue(texture, "uTransparencyValue");
    const bool tinted = !tint || !fade || tint[0] != 1.0f || tint[1] != 1.0f || tint[2] != 1.0f ||
                        tint[3] != 1.0f || fade[0] != 1.0f;
    const GLuint copy = QXGfxCopyProgram(tinted);
    if (QXGfxGetRenderMode() != 2 || copy == 0 || !TextureProgramCopies(texture))
    {
        QXGfxMeshDraw(mesh, 3);
        return;
    }
    QXGfxClearPending();
    // The copy program stays in use after the draw: the next copy draw needs no switch.
    QXGfxShaderUse(copy);
    // The texture program's camera, world position, texture unit, tint and fade as of this draw, and while a
    // mask is in force the mask's.
    for (const char* name : {"uPMatrix", "uVMatrix", "uWorldMatrix"})
        CopyUniform(texture, copy, name, 16);
    CopyUniform(texture, copy, "uTintColor", 4);
    CopyUniform(texture, copy, "uTransparencyValue", 1);
    QXGfxShaderWriteUniformInt(copy, "uTexture", QXGfxShaderUniformIntValue(texture, "uTexture"));
    if (QXGfxDarkenInForce())
    {
        QXGfxShaderWriteUniformInt(copy, "uMask", QXGfxShaderUniformIntValue(texture, "uMask"));
        CopyUniform(texture, copy, "uMaskU", 3);
        CopyUniform(texture, copy, "uMaskV", 3);
    }
    SetArrays({{AttributeOf(copy, "aPosition"), mesh->pBufferNames[0], nullptr, 3},
               {AttributeOf(copy, "aTextureCoordinate"), mesh->pBufferNames[2], nullptr, 2}});
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh->vertexCount));
}

void QXGfxMeshFree(QXGfxVertexList* mesh)
{
    if (!mesh)
        return;
    if (mesh->pBufferNames)
    {
        QXGfxMeshForgetArrays();
        glDeleteBuffers(3, mesh->pBufferNames);
        delete[] mesh->pBufferNames;
    }
    delete mesh;
}

void QXGfxTriListInitialize(QXGfxVertexList* mesh)
{
    mesh->pBufferNames = new (std::nothrow) unsigned int[3]();
}

void QXGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0, float x1, float y1,
               float z1, float r1, float g1, float b1, float a1)
{
    const float positions[6] = {x0, y0, z0, x1, y1, z1};
    const float colors[8] = {r0, g0, b0, a0, r1, g1, b1, a1};
    QXGfxClearPending();
    DrawImmediate(GL_LINES, positions, colors, 2);
}

void QXGfxAxis(float scale)
{
    QXGfxSphere(0.0f, 0.0f, 0.0f, 0.1f * scale, 0xFF808080u, 0xFFFFFFFFu, 8);
    const float length = 0.8f * scale;
    QXGfxLine(0, 0, 0, 1, 0, 0, 1, length, 0, 0, 1, 0, 0, 1);
    QXGfxLine(0, 0, 0, 0, 1, 0, 1, 0, length, 0, 0, 1, 0, 1);
    QXGfxLine(0, 0, 0, 0, 0, 1, 1, 0, 0, length, 0, 0, 1, 1);
}

unsigned int QXGfxColInterp(unsigned int c0, unsigned int c1, float t)
{
    // A NaN t compares false both ways and would pass a clamp unchanged; it counts as 0 (colour 0).
    t = (t > 0.0f) ? std::min(t, 1.0f) : 0.0f;
    unsigned int result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        float from = static_cast<float>((c0 >> shift) & 0xFFu);
        float to = static_cast<float>((c1 >> shift) & 0xFFu);
        int channel = std::clamp(static_cast<int>(from + (to - from) * t), 0, 255);
        result |= static_cast<unsigned int>(channel) << shift;
    }
    return result;
}

void QXGfxPoint(float x, float y, float z, unsigned int c)
{
    const float positions[3] = {x, y, z};
    std::vector<float> colors;
    PushColor(colors, c);
    DrawImmediate(GL_POINTS, positions, colors.data(), 1);
}

void QXGfxTri(float x0, float y0, float z0, unsigned int c0, float x1, float y1, float z1, unsigned int c1,
              float x2, float y2, float z2, unsigned int c2)
{
    const float positions[9] = {x0, y0, z0, x1, y1, z1, x2, y2, z2};
    std::vector<float> colors;
    for (unsigned int c : {c0, c1, c2})
        PushColor(colors, c);
    DrawImmediate(GL_TRIANGLES, positions, colors.data(), 3);
}

void QXGfxQuad(float x0, float y0, float z0, unsigned int c0, float x1, float y1, float z1, unsigned int c1,
               float x2, float y2, float z2, unsigned int c2, float x3, float y3, float z3, unsigned int c3)
{
    const float positions[12] = {x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3};
    std::vector<float> colors;
    for (unsigned int c : {c0, c1, c2, c3})
        PushColor(colors, c);
    DrawImmediate(GL_TRIANGLE_FAN, positions, colors.data(), 4);
}

void QXGfxBox(float x, float y, float z, float ex, float ey, float ez, unsigned int cUpper,
              unsigned int cLower)
{
    // Corner i: bit 0 picks +x, bit 1 +y (upper), bit 2 +z.
    float corners[8][3];
    for (int i = 0; i < 8; ++i)
    {
        corners[i][0] = x + ((i & 1) ? ex : -ex);
        corners[i][1] = y + ((i & 2) ? ey : -ey);
        corners[i][2] = z + ((i & 4) ? ez : -ez);
    }
    std::vector<float> positions, colors;
    for (int a = 0; a < 8; ++a)
    {
        for (int bit = 1; bit < 8; bit <<= 1)
        {
            if (a & bit)
                continue;
            for (int end : {a, a | bit})
            {
                positions.insert(positions.end(), corners[end], corners[end] + 3);
                PushColor(colors, (end & 2) ? cUpper : cLower);
            }
        }
    }
    DrawImmediate(GL_LINES, positions.data(), colors.data(), static_cast<GLsizei>(positions.size() / 3));
}

void QXGfxSphere(float, float, float, float, unsigned int, unsigned int, unsigned int) {}

void QXGfxCone() {}
