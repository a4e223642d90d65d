#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "game/objects/assert_mesg.h"

#include <GL/glew.h>

namespace
{
// Colour of every quad vertex; only the colour program would show it.
const unsigned kQuadColour = 0xFF0000FF;
// Draw mode of QXGfxMeshDraw for triangles.
const unsigned kTriangles = 3;
// Render mode of the texture program.
const unsigned kTextureMode = 2;
} // namespace

Sprite::Sprite(float width, float height, TexCoord t1, TexCoord t2, TexCoord t3, TexCoord t4, TexCoord t5,
               TexCoord t6)
{
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    m_bounds = {-hw, -hh, hw, hh};

    QXGfxMeshStart();
    QXGfxTriAdd(-hw, -hh, kQuadColour, t1.u, t1.v, //
                hw, -hh, kQuadColour, t2.u, t2.v,  //
                -hw, hh, kQuadColour, t3.u, t3.v);
    QXGfxTriAdd(hw, -hh, kQuadColour, t4.u, t4.v, //
                hw, hh, kQuadColour, t5.u, t5.v,  //
                -hw, hh, kQuadColour, t6.u, t6.v);
    m_pmesh = QXGfxMeshEnd();
    QX_ASSERT_MESG(m_pmesh, "Sprite::Sprite", "Mesg: Failed to create mesh!!");

    const auto is = [](TexCoord t, float u, float v) { return t.u == u && t.v == v; };
    m_wholeTexture = is(t1, 0.0f, 1.0f) && is(t2, 1.0f, 1.0f) && is(t3, 0.0f, 0.0f) && is(t4, 1.0f, 1.0f) &&
                     is(t5, 1.0f, 0.0f) && is(t6, 0.0f, 0.0f);
}

Sprite* Sprite::ShareOf(const Sprite& source)
{
    Sprite* shared = new Sprite;
    shared->m_pmesh = source.m_pmesh;
    shared->m_ptex = source.m_ptex;
    shared->m_bounds = source.m_bounds;
    shared->m_tint = source.m_tint;
    shared->m_texOffset = source.m_texOffset;
    shared->m_ownsResources = false;
    shared->m_wholeTexture = source.m_wholeTexture;
    return shared;
}

Sprite::~Sprite()
{
    if (!m_ownsResources)
        return;
    QXGfxTextureUnload(m_ptex);
    QXGfxMeshFree(m_pmesh);
}

void Sprite::LoadTexture(const char* path)
{
    // Loading a second picture into one sprite must not strand the first on the GPU.
    QXGfxTextureUnload(m_ptex);
    m_ptex = QXGfxTextureLoad(path);
}

void Sprite::Draw(float x, float y, float transparency)
{
    // A quad the clip planes would cut away whole costs no draw at all.
    if (QXGfxClipExcludes(x + m_bounds.minX, y + m_bounds.minY, x + m_bounds.maxX, y + m_bounds.maxY))
        return;
    // Under an opaque picture that covers the whole window the frame's clear could never show.
    if (ShowsOpaque(transparency) && !QXGfxClipInForce() && x + m_bounds.minX <= gQXWinMinX &&
        x + m_bounds.maxX >= gQXWinMaxX && y + m_bounds.minY <= gQXWinMinY && y + m_bounds.maxY >= gQXWinMaxY)
        QXGfxDropPendingClear();
    DrawMesh(m_pmesh, x, y, transparency);
}

bool Sprite::ShowsOpaque(float transparency) const
{
    return m_ptex && m_ptex->opaque && transparency >= 1.0f && m_tint.a >= 1.0f;
}

void Sprite::DrawMesh(QXGfxVertexList* mesh, float x, float y, float transparency)
{
    QXGfxSetRenderMode(kTextureMode);
    QXGfxSetPosition(x, y);
    QXGfxSetTintColor(m_tint.r, m_tint.g, m_tint.b, m_tint.a);
    if (m_ptex)
        QXGfxTextureSet(m_ptex, m_texOffset.u, m_texOffset.v);
    else
        glBindTexture(GL_TEXTURE_2D, 0);
    QXGfxSetTransparency(transparency);
    // Drawn at full opacity an opaque picture hides what is under it: blending would only return its
    // own colours.
    const bool opaque = ShowsOpaque(transparency);
    const bool unblend = opaque && glIsEnabled(GL_BLEND);
    if (unblend)
        glDisable(GL_BLEND);
    // The lean program gives a picture its texels through the tint and fade alone, as the texture program
    // does with no offset or blend colour, and in fewer operations a pixel.
    if (m_ptex)
        QXGfxMeshDrawCopy(mesh);
    else
        QXGfxMeshDraw(mesh, kTriangles);
    if (unblend)
        glEnable(GL_BLEND);
}

Sprite* MakeSprite(float width, float height, float uSpan, float vSpan)
{
    // Full texture: v runs from 1 at the bottom of the quad to 0 at its top.
    return new Sprite(width, height, {0.0f, vSpan}, {uSpan, vSpan}, {0.0f, 0.0f}, {uSpan, vSpan},
                      {uSpan, 0.0f}, {0.0f, 0.0f});
}
