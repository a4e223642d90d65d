// Sprite: a two-triangle quad centred on its object, with a texture, a tint and a sprite-sheet offset,
// and the one draw routine every picture of the game goes through.
// Depends on the graphics layer: meshes, textures, render modes and shader uniforms, world position.
//
// A sprite made by its constructor owns its mesh and its texture and releases both when destroyed. A
// shared sprite (ShareOf, for the copies of a template) draws the same mesh and texture with a tint and
// a frame of its own and releases neither; the sprite it came from must outlive it (see game_object.h).
// Sizes and positions are world units.
#pragma once

struct QXGfxVertexList;
struct QXGfxTexture;

/// One texture coordinate pair; u = 0 is the left edge of the image, v = 0 the top edge.
struct TexCoord
{
    float u;
    float v;
};

/// The quad's extent around the object's centre, world units.
struct SpriteBounds
{
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
};

/// Colour multiplied into every pixel by the texture shader.
struct SpriteTint
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

/// Added to the texture coordinates by the shader; selects a frame of a sprite sheet.
struct TexOffset
{
    float u = 0.0f;
    float v = 0.0f;
};

class Sprite
{
  public:
    /// Builds a width by height quad, t1..t6 for the vertices (-w/2, -h/2), (w/2, -h/2), (-w/2, h/2) and
    /// (w/2, -h/2), (w/2, h/2), (-w/2, h/2). Ends the process with the assertion report when the mesh
    /// cannot be made. No texture until LoadTexture.
    Sprite(float width, float height, TexCoord t1, TexCoord t2, TexCoord t3, TexCoord t4, TexCoord t5,
           TexCoord t6);
    /// A new sprite with source's mesh, texture, bounds, tint and offset, which source keeps owning: the
    /// copy's tint and offset are its own from then on. The caller owns the new sprite; source must
    /// outlive it.
    static Sprite* ShareOf(const Sprite& source);
    /// Releases the texture and the mesh when it owns them (not a shared sprite).
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// m_ptex = the texture loaded from path ("Data\Sprites\..."); a missing file gives what the texture
    /// loader gives. The sprite owns it; a texture loaded earlier is released first. Only for a sprite
    /// made by the constructor, never a shared one.
    void LoadTexture(const char* path);
    /// False for a sprite made by ShareOf: its mesh and texture belong to another sprite.
    bool OwnsResources() const { return m_ownsResources; }
    /// Whether the quad shows its whole texture once, upright, u 0 to 1 from left to right and v 1 to 0
    /// from bottom to top (as MakeSprite(width, height) makes it): each texel then covers its own part of
    /// the quad.
    bool ShowsWholeTexture() const { return m_wholeTexture; }
    /// Draws the quad centred on world (x, y); transparency multiplies every pixel's alpha (1 unchanged,
    /// 0 invisible). Texture program, position, tint, texture and offset, transparency, then the mesh;
    /// nothing at all when the clip planes in force cut the whole quad away (QXGfxClipExcludes).
    void Draw(float x, float y, float transparency);
    /// Draws another mesh (model space in world units, the caller keeps it) at world (x, y) with this
    /// sprite's texture, offset and tint, as Draw draws its own quad but without the clip test.
    void DrawMesh(QXGfxVertexList* mesh, float x, float y, float transparency);

    QXGfxVertexList* m_pmesh = nullptr;
    QXGfxTexture* m_ptex = nullptr;
    SpriteBounds m_bounds;
    SpriteTint m_tint;
    TexOffset m_texOffset;

    /// Whether drawing with this transparency covers what lies under the quad: an opaque texture at full
    /// tint alpha and transparency.
    bool ShowsOpaque(float transparency) const;

  private:
    Sprite() = default;
    bool m_ownsResources = true;
    bool m_wholeTexture = false;
};

/// New width by height sprite whose quad spans u 0..uSpan and v 0..vSpan of its texture: (1, 1) is the
/// whole texture, 1/N one frame of a sheet N frames across. The caller owns the sprite.
Sprite* MakeSprite(float width, float height, float uSpan = 1.0f, float vSpan = 1.0f);
