#include "game/gameplay/flashlight.h"

#include "game/gameplay/traps_switches.h"
#include "game/objects/assert_mesg.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/sprite.h"
#include "game/world_view.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <GL/glew.h>

#include <cmath>

const FlashlightLevel kFlashlightLevels[5] = {
    {97.2f, {-92.0f, 81.0f}, 0.0f, 0.0f},  {64.8f, {-78.0f, 123.0f}, 0.0f, 0.2f},
    {44.2f, {-64.0f, 158.0f}, 0.0f, 0.4f}, {30.8f, {-53.0f, 193.0f}, 0.0f, 0.6f},
    {21.0f, {-41.0f, 222.0f}, 0.0f, 0.8f},
};

namespace
{
const std::uint8_t kKeyLeftButton = 0x01;
const std::uint8_t kKeyQ = 0x51;
const std::uint8_t kKeyE = 0x45;

// Extra degrees on each side of the cone within which a target still counts as lit.
const float kConeMargin = 17.0f;

const std::uint32_t kMinLevel = 1;
const std::uint32_t kMaxLevel = 5;

// Half the mask quad's side, world units: turned anywhere about a player inside a room it still covers
// the whole 800 by 600 view.
const float kMaskHalf = 1250.0f;
// One mask frame of the five side by side.
const float kMaskFrameU = 0.2f;
const int kMaskFrames = 5;

} // namespace

Flashlight::Flashlight()
{
    m_transform = new Transform;

    QXGfxMeshStart();
    QXGfxTriAdd(-kMaskHalf, -kMaskHalf, 0x00FF00FF, 0.0f, 1.0f, kMaskHalf, -kMaskHalf, 0x00FFFF00,
                kMaskFrameU, 1.0f, -kMaskHalf, kMaskHalf, 0x0000FFFF, 0.0f, 0.0f);
    QXGfxTriAdd(kMaskHalf, -kMaskHalf, 0x00FFFFFF, kMaskFrameU, 1.0f, kMaskHalf, kMaskHalf, 0x00FFFFFF,
                kMaskFrameU, 0.0f, -kMaskHalf, kMaskHalf, 0x00FFFFFF, 0.0f, 0.0f);
    pMesh_ = QXGfxMeshEnd();
    QX_ASSERT_MESG(pMesh_, "Flashlight::Flashlight", "Mesg: Failed to create mesh!!");

    // The pictures' own pixels tell where each frame shows anything, whatever the pictures hold.
    pTex_ = QXGfxTextureLoadFindingShownBoxes("Data\\Sprites\\12345.png", kMaskFrames, shown_[0]);
    QX_ASSERT_MESG(pTex_, "Flashlight::Flashlight", "Mesg: Failed to create texture!!");
    pTex2_ = QXGfxTextureLoadFindingShownBoxes("Data\\Sprites\\BLACK.png", kMaskFrames, shown_[1]);
    QX_ASSERT_MESG(pTex2_, "Flashlight::Flashlight", "Mesg: Failed to create texture!!");
    pCurrentTex_ = pTex2_;
    // The test of what is lit matches the mask's first frame from the first switch-on.
    ApplyLevel();
}

Flashlight::~Flashlight()
{
    QXGfxTextureUnload(pTex_);
    QXGfxTextureUnload(pTex2_);
    pTex_ = pTex2_ = pCurrentTex_ = nullptr;
    QXGfxMeshFree(pMesh_);
    pMesh_ = nullptr;
}

void Flashlight::ApplyLevel()
{
    const FlashlightLevel& row = kFlashlightLevels[level_ - 1];
    coneAngle_ = row.coneAngle;
    coneLeft_ = row.coneLeft;
    reachExtra_ = row.reachExtra;
    frame_ = row.frame;
}

void Flashlight::InputStep()
{
    if (QXInputCheckTriggered(kKeyLeftButton))
    {
        on_ = !on_;
        pCurrentTex_ = pCurrentTex_ == pTex_ ? pTex2_ : pTex_;
    }
    if (!on_)
        return;
    if (QXInputCheckReleased(kKeyQ))
    {
        if (level_ > kMinLevel)
            --level_;
        ApplyLevel();
    }
    if (QXInputCheckReleased(kKeyE))
    {
        if (level_ < kMaxLevel)
            ++level_;
        ApplyLevel();
    }
}

void Flashlight::LightOut()
{
    on_ = false;
    pCurrentTex_ = pTex2_;
}

void Flashlight::AimAndDrain(Player* player)
{
    const QXVec2 cursor = CursorWorldPoint();
    const QXVec2 p = player->m_transform->m_position;

    const float a = std::atan2(cursor.y - p.y, cursor.x - p.x);
    aim_ = a * 180.0f / kGamePi;
    if (aim_ < 0.0f)
        aim_ += 360.0f;

    const float c = std::cos(a);
    const float s = std::sin(a);
    QXMtx33& m = m_transform->m_matrix;
    m.m[0][0] = c;
    m.m[0][1] = -s;
    m.m[0][2] = p.x;
    m.m[1][0] = s;
    m.m[1][1] = c;
    m.m[1][2] = p.y;
    m.m[2][0] = 0.0f;
    m.m[2][1] = 0.0f;
    m.m[2][2] = 1.0f;

    // The charge stops at empty: the gauge never runs past its end, also on the stairs, where the input
    // step that puts an empty light out no longer runs; so the light goes out here.
    if (on_)
    {
        player->m_battery -= static_cast<float>(level_) * kLightDrainPerLevel;
        if (player->m_battery <= 0.0f)
        {
            player->m_battery = 0.0f;
            LightOut();
        }
    }
}

float Flashlight::Reach() const
{
    return std::sqrt(coneLeft_.y * coneLeft_.y + reachExtra_ * reachExtra_) + kLightReachBase;
}

bool Flashlight::LightTest(const GameObject* player, GameObject* target, std::int32_t* pending,
                           std::uint32_t count)
{
    bool lit = false;
    if (on_)
    {
        const QXVec2 p = player->m_transform->m_position;
        const QXVec2 t = target->m_transform->m_position;
        const float dx = t.x - p.x;
        const float dy = t.y - p.y;
        if (std::sqrt(dx * dx + dy * dy) <= Reach())
        {
            // The angle between the aim and the target, wrapped to -180..180: a cone aimed just above 0
            // degrees lights what lies just below 360.
            float off = AngleDeg(dx, dy) - aim_;
            if (off > 180.0f)
                off -= 360.0f;
            else if (off < -180.0f)
                off += 360.0f;
            lit = std::fabs(off) <= coneAngle_ / 2.0f + kConeMargin;
        }
    }

    if (IsEnemyType(target->m_type))
    {
        Enemy* enemy = static_cast<Enemy*>(target);
        enemy->m_speed = lit ? enemy->m_baseSpeed / static_cast<float>(level_ + 6) : enemy->m_baseSpeed;
        // Each enemy's own tint: red while this enemy is lit, whatever the others of its kind.
        enemy->m_sprite->m_tint =
            lit ? SpriteTint{1.0f, 0.0f, 0.0f, 1.0f} : SpriteTint{1.0f, 1.0f, 1.0f, 1.0f};
    }
    else if (lit && target->m_type == "Switch")
    {
        SwitchChargeStep(static_cast<Item*>(target), pending, count);
    }
    return lit;
}

void Flashlight::DrawMask(float x, float y)
{
    QXGfxSetRenderMode(2);
    QXGfxSetPosition(x, y);
    QXGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The offset picks the level's frame of the five masks; the black mask looks the same at any offset.
    QXGfxTextureSet(pCurrentTex_, frame_, 0.0f);
    QXGfxSetTransparency(1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Replaces the position's world matrix with the one turned towards the cursor.
    QXGfxSetTransform(&m_transform->m_matrix);
    QXGfxMeshDraw(pMesh_, 3);
}

bool Flashlight::DarkenUnder() const
{
    const QXMtx33& m = m_transform->m_matrix;
    const float det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    if (!std::isfinite(det) || std::fabs(det) < 1e-6f)
        return false;
    // The quad's corner from a world point: the matrix's inverse applied to the point less the translation.
    const float i00 = m.m[1][1] / det, i01 = -m.m[0][1] / det;
    const float i10 = -m.m[1][0] / det, i11 = m.m[0][0] / det;
    const float tx = m.m[0][2], ty = m.m[1][2];
    const float winX[2] = {gQXWinMinX, gQXWinMaxX};
    const float winY[2] = {gQXWinMinY, gQXWinMaxY};
    for (float wx : winX)
        for (float wy : winY)
        {
            const float lx = i00 * (wx - tx) + i01 * (wy - ty);
            const float ly = i10 * (wx - tx) + i11 * (wy - ty);
            if (!(std::fabs(lx) <= kMaskHalf && std::fabs(ly) <= kMaskHalf))
                return false;
        }
    // As the quad's vertices give them: u from 0 to one frame over x -1250 to 1250, v from 1 to 0 over y.
    const float ku = kMaskFrameU / (2.0f * kMaskHalf);
    const float kv = 1.0f / (2.0f * kMaskHalf);
    const float uRow[3] = {i00 * ku, i01 * ku, (kMaskHalf - i00 * tx - i01 * ty) * ku};
    const float vRow[3] = {-i10 * kv, -i11 * kv, (kMaskHalf + i10 * tx + i11 * ty) * kv};
    return QXGfxDarkenByMask(pCurrentTex_, frame_, 0.0f, uRow, vRow);
}

void Flashlight::ClipToShown(float margin) const
{
    if (!pCurrentTex_ || (pCurrentTex_ != pTex_ && pCurrentTex_ != pTex2_))
        return;
    const long frame = std::lround(frame_ / kMaskFrameU);
    if (frame < 0 || frame >= kMaskFrames || std::fabs(frame_ - static_cast<float>(frame) * kMaskFrameU) > 1e-4f)
        return;
    const QXMtx33& m = m_transform->m_matrix;
    const float ax = m.m[0][0];
    const float ay = m.m[1][0];
    // Only a turn (no scale, no shear) keeps the box where the mask's quad puts it.
    if (std::fabs(ax * ax + ay * ay - 1.0f) > 1e-3f || m.m[0][1] != -ay || m.m[1][1] != ax)
        return;
    const QXGfxShownBox& box = shown_[pCurrentTex_ == pTex_ ? 0 : 1][frame];
    if (box.empty)
    {
        QXGfxClipToBox(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // The quad's u runs from frame_ to frame_ + 0.2 over x -1250 to 1250; v from 1 to 0 over y.
    const float unitsPerU = 2.0f * kMaskHalf / kMaskFrameU;
    const float x0 = -kMaskHalf + (box.u0 - frame_) * unitsPerU - margin;
    const float x1 = -kMaskHalf + (box.u1 - frame_) * unitsPerU + margin;
    const float y0 = kMaskHalf - box.v1 * 2.0f * kMaskHalf - margin;
    const float y1 = kMaskHalf - box.v0 * 2.0f * kMaskHalf + margin;
    // The hull's edges from texture coordinates into the quad's: u = (x + 1250) / 12500 + frame_,
    // v = (1250 - y) / 2500; each moved out by the margin.
    float edges[QXGfxShownBox::kMaxEdges][3];
    for (int i = 0; i < box.edgeCount; ++i)
    {
        const float a = box.edges[i][0] / unitsPerU;
        const float b = -box.edges[i][1] / (2.0f * kMaskHalf);
        const float c = box.edges[i][0] * (kMaskHalf / unitsPerU + frame_) + box.edges[i][1] * 0.5f + box.edges[i][2];
        edges[i][0] = a;
        edges[i][1] = b;
        edges[i][2] = c + margin * std::sqrt(a * a + b * b);
    }
    QXGfxClipToBox(m.m[0][2], m.m[1][2], ax, ay, x0, y0, x1, y1, edges, box.edgeCount);
}
