// Flashlight: the darkness mask over the room and the light's cone. One huge textured quad centred on
// the player and turned towards the cursor: black with a transparent cone when on, black when off, both
// with a dim halo round the player that shows where they stand (seen only: what is lit is the cone's test).
// Five levels, from a wide short cone to a narrow long one; the light drains the player's battery, slows
// and reddens the enemies it falls on and charges light switches.
// Depends on input (mouse button, Q, E, cursor), the graphics layer (meshes, textures, render state,
// world transforms), the camera and the full-screen scale, the player, enemies and switches.
//
// Ownership: the flashlight owns its mask mesh and its two mask textures and releases each once, in its
// destructor. It lives in slot 21 of the gameplay table from Load to Unload, so a restart keeps its level.
#pragma once

#include "game/objects/game_object.h"

#include "engine/graphics/texture.h"

#include <cstdint>

struct QXGfxVertexList;
struct QXGfxTexture;
class Player;

/// One row of the light levels: what changes when the level changes.
struct FlashlightLevel
{
    float coneAngle;  // full opening of the cone, degrees
    QXVec2 coneLeft;  // left far corner of the cone, world units; y is the cone's length
    float reachExtra; // enters the reach with coneLeft.y; 0 in every row
    float frame;      // texture u offset of the level's mask frame
};

/// The five rows, for levels 1 to 5 at index 0 to 4.
extern const FlashlightLevel kFlashlightLevels[5];

/// World units a lit target may be beyond the cone's length.
constexpr float kLightReachBase = 190.0f;
/// Battery charge drained per frame and per light level while the light is on (1.0 is a full battery).
constexpr float kLightDrainPerLevel = 0.0003f;

class Flashlight : public GameObject
{
  public:
    /// Level 1 with its row applied (cone 97.2 degrees, reach 271, frame 0), off, aim 0; a transform at
    /// (0, 0); the 2500 by 2500 mask quad spanning one mask frame; "Data\Sprites\12345.png" and
    /// "Data\Sprites\BLACK.png". Ends the process with the assertion report when the mesh or a texture
    /// cannot be made.
    Flashlight();
    /// Releases both textures and the mesh, then the object part.
    ~Flashlight() override;
    Flashlight(const Flashlight&) = delete;
    Flashlight& operator=(const Flashlight&) = delete;

    /// HandleInput while the battery is above 0: the left button switches the light; while on, releasing
    /// Q lowers and releasing E raises the level (1 to 5) and applies its row, changed or not.
    void InputStep();
    /// HandleInput while the battery is 0 or less: off, the unlit mask.
    void LightOut();
    /// Update, after the player has moved: aim (degrees, 0 to below 360) towards the cursor's world
    /// point, the mask's matrix on the player turned by the aim, and the battery drain while on; the
    /// charge stops at 0, and the light goes out there.
    void AimAndDrain(Player* player);
    /// Whether target lies in the light: on, within the reach (world units) of the player, and within
    /// half the cone plus 17 degrees of the aim, the angle wrapped at 0/360. Lit enemies slow down by
    /// level + 6 and turn red, unlit ones go back to their base speed and white; a lit switch charges
    /// against pending (count entries; null when there is no list).
    bool LightTest(const GameObject* player, GameObject* target, std::int32_t* pending, std::uint32_t count);
    /// Draws the mask (texture program, blending) at world (x, y), turned by the matrix of the last aim.
    void DrawMask(float x, float y);
    /// Darkens the pictures drawn from now on (until QXGfxDarkenOff) as DrawMask, drawn over them now,
    /// would: the current mask picture and frame where the last aim's matrix lays the quad. Returns false,
    /// darkening nothing, when that cannot stand in for the mask's own pass: a matrix that cannot be
    /// inverted, a quad that leaves part of the view uncovered, or a picture QXGfxDarkenByMask refuses;
    /// DrawMask is needed then.
    bool DarkenUnder() const;
    /// Limits the following draws (until QXGfxClipOff) to what the mask drawn now leaves visible: the
    /// shown box of its frame, found when the mask pictures were loaded, turned by the last aim. Outside
    /// it the mask is opaque black, so the clear colour black left there is what the mask would leave.
    /// Limits nothing when the box is not known (an offset between frames, no aim matrix yet). margin:
    /// world units left beyond the box on every side; the mask takes a wider one than what lies under it
    /// (kClipUnderMask, kClipMask), so that where the clipper's cut of the quad's diagonal may leave a
    /// pixel out, nothing lies under the mask's edge and black shows either way.
    void ClipToShown(float margin) const;
    static constexpr float kClipUnderMask = 2.0f;
    static constexpr float kClipMask = 4.0f;

    /// Reach of the light now, world units: |coneLeft.y| (with the extra) + 190.
    float Reach() const;

    std::uint32_t level_ = 1;     // light level 1 to 5
    bool on_ = false;             // switched on
    float aim_ = 0.0f;            // degrees, counter-clockwise from +x, 0 to below 360
    float coneAngle_ = 122.0f;    // full opening of the cone, degrees
    QXVec2 coneLeft_{0.0f, 0.0f}; // left far corner of the cone, world units
    float reachExtra_ = 0.0f;     // with coneLeft_.y gives the reach
    float frame_ = 0.0f;          // texture u offset of the mask frame
    QXGfxVertexList* pMesh_ = nullptr;
    QXGfxTexture* pTex_ = nullptr;        // five masks side by side
    QXGfxTexture* pTex2_ = nullptr;       // the unlit mask
    QXGfxTexture* pCurrentTex_ = nullptr; // pTex_ when on, pTex2_ when off; not owned

  private:
    /// The row of level_ into the cone, reach and frame.
    void ApplyLevel();

    /// Per mask picture (pTex_, pTex2_), the shown box of each of its five frames.
    QXGfxShownBox shown_[2][5];
};
