// Pause menu: layout, hover and volume every frame; clicks on the items; drawing of the menu and of the
// win and lose screens.
#include "game/gameplay/pause_menu.h"

#include "game/game_state.h"
#include "game/gameplay/level_one.h"
#include "game/knob.h"
#include "game/objects/player.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"
#include "game/objects/win_obj.h"
#include "game/settings.h"
#include "game/world_view.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

namespace
{
const std::uint8_t kKeyLeftButton = 0x01;
const float kShownZ = 1.0f;
const float kLoseFadeStep = 0.01f;
const int kWinFadeFrames = 100;

// Hover is tested in this order; the first item under the cursor wins.
const std::size_t kHoverSlots[] = {kSlotMainMenuBtn, kSlotFullscreenBtn, kSlotVolumeBtn,
                                   kSlotExitBtn,     kSlotYes,           kSlotNo,
                                   kSlotConfirm,     kSlotResume};

QXVec2 Camera()
{
    QXVec2 c{0.0f, 0.0f};
    QXGfxGetCamPosition(&c.x, &c.y);
    return c;
}

void Place(GameObject* o, float x, float y)
{
    o->m_transform->m_position = {x, y};
}

void DrawAt(GameObject* o, QXVec2 p, float transparency)
{
    o->m_sprite->Draw(p.x, p.y, transparency);
}
} // namespace

float VolumeFromKnob(float d)
{
    return (-100.0f - d) / -500.0f;
}

float WinScreenTransparency(int countdown)
{
    if (countdown > kWinFadeFrames)
        return 1.0f - static_cast<float>(countdown - kWinFadeFrames) / kWinFadeFrames;
    return 1.0f;
}

void LevelOne::PauseMenuLayout()
{
    const QXVec2 c = Camera();
    Place(m_objects[kSlotPauseLayout], c.x, c.y);
    Place(m_objects[kSlotMainMenuBtn], c.x, c.y + kMainMenuBtnDY);
    Place(m_objects[kSlotFullscreenBtn], c.x + kFullscreenBtnDX, c.y + kFullscreenBtnDY);
    GameObject* knob = m_objects[kSlotVolumeBtn];
    knob->m_transform->m_position.y = c.y + kVolumeKnobDY;
    Place(m_objects[kSlotExitBtn], c.x, c.y + kExitBtnDY);
    Place(m_objects[kSlotResume], c.x, c.y + kResumeBtnDY);
    // The switch shows the mode the window is in.
    m_pauseFullScreen = QXSysIsFullScreen();
    m_objects[kSlotFullscreenBtn]->m_sprite->m_texOffset = {m_pauseFullScreen ? 0.5f : 0.0f, 0.0f};

    float& knobX = knob->m_transform->m_position.x;
    float d = knobX - c.x;

    const std::uint32_t none = static_cast<std::uint32_t>(m_objects.size());
    const QXVec2 m = CursorWorldPoint();
    for (std::size_t slot : kHoverSlots)
    {
        GameObject* item = m_objects[slot];
        if (item->IsHidden())
            continue;
        const QXVec2 p = item->m_transform->m_position;
        const SpriteBounds& b = item->m_sprite->m_bounds;
        item->m_collider->m_min = {p.x + b.minX, p.y + b.minY};
        item->m_collider->m_max = {p.x + b.maxX, p.y + b.maxY};
        const Collider& box = *item->m_collider;
        if (box.m_min.x < m.x && m.x < box.m_max.x && box.m_min.y < m.y && m.y < box.m_max.y)
        {
            m_hovered = static_cast<std::uint32_t>(slot);
            break;
        }
        m_hovered = none;
    }

    // Far past an end the camera has moved a room sideways and the knob is carried along; otherwise a
    // knob past an end stops there. Only a drag of the knob sets the volume (PauseMenuInput).
    if (d > kVolumeKnobMax)
    {
        m_hovered = none;
        knobX = d > kVolumeCarryMax ? knobX - kVolumeCarry : c.x + kVolumeKnobMax;
        d = knobX - c.x;
    }
    if (d < kVolumeKnobMin)
    {
        m_hovered = none;
        knobX = d < kVolumeCarryMin ? knobX + kVolumeCarry : c.x + kVolumeKnobMin;
    }
    for (GameObject* o : m_objects)
    {
        if (o && o->m_sound)
            QXAudioChannelSetVolume(o->m_sound->m_channel, gVolume);
    }
}

void LevelOne::PauseMenuInput()
{
    // The hover comes from the previous Update: a click acts on what was under the cursor then.
    if (QXInputCheckTriggered(kKeyLeftButton))
    {
        switch (m_hovered)
        {
        case kSlotMainMenuBtn:
            gNextState = Menu;
            break;
        case kSlotFullscreenBtn:
            // From the mode the window is in, whatever switched it last; the layout shows the result.
            m_pauseFullScreen = SwitchWindowMode();
            break;
        case kSlotExitBtn:
        {
            const QXVec2 e = m_objects[kSlotExitBtn]->m_transform->m_position;
            Place(m_objects[kSlotYes], e.x - kConfirmDX, e.y + kConfirmDY);
            Place(m_objects[kSlotNo], e.x + kConfirmDX, e.y + kConfirmDY);
            Place(m_objects[kSlotConfirm], e.x, e.y + kConfirmDY);
            for (std::size_t slot : {kSlotYes, kSlotNo, kSlotConfirm})
                m_objects[slot]->m_transform->SetZ(kShownZ);
            break;
        }
        case kSlotYes:
            gNextState = Quit;
            break;
        case kSlotNo:
            for (std::size_t slot : {kSlotYes, kSlotNo, kSlotConfirm})
                m_objects[slot]->m_transform->SetZ(kHiddenZ);
            break;
        case kSlotResume:
            m_paused = false;
            break;
        default:
            break;
        }
    }

    // The knob moves sideways as far as the cursor does while held, within its bar: a fast drag past an
    // end stops it there and never reads as the camera's move by a room. The volume follows the knob;
    // the choice is kept once the knob is let go.
    const float c = Camera().x;
    float& knobX = m_objects[kSlotVolumeBtn]->m_transform->m_position.x;
    const KnobStep step =
        m_volumeDrag.Follow(QXInputCheckCurr(kKeyLeftButton) && m_hovered == kSlotVolumeBtn,
                            PreviousCursorWorldPoint().x, CursorWorldPoint().x, c + kVolumeKnobMin,
                            c + kVolumeKnobMax, &knobX);
    KeepKnobVolume(step, VolumeFromKnob(knobX - c));
}

void LevelOne::DrawPauseMenu()
{
    for (std::size_t slot :
         {kSlotPauseLayout, kSlotMainMenuBtn, kSlotFullscreenBtn, kSlotVolumeBtn, kSlotExitBtn})
        DrawAt(m_objects[slot], m_objects[slot]->m_transform->m_position, 1.0f);
    for (std::size_t slot : {kSlotYes, kSlotNo, kSlotConfirm})
    {
        if (!m_objects[slot]->IsHidden())
            DrawAt(m_objects[slot], m_objects[slot]->m_transform->m_position, 1.0f);
    }
    DrawAt(m_objects[kSlotResume], m_objects[kSlotResume]->m_transform->m_position, 1.0f);
}

void LevelOne::DrawWinScreen()
{
    GameObject* screen = m_objects[kSlotWinScreen];
    const QXVec2 c = Camera();
    Place(screen, c.x, c.y);
    DrawAt(screen, c, WinScreenTransparency(GetStairs()->m_countdown));
}

void LevelOne::DrawLoseScreen()
{
    GameObject* screen = m_objects[kSlotLoseScreen];
    const QXVec2 c = Camera();
    Place(screen, c.x, c.y);
    Player* player = GetPlayer();
    if (player->m_loseFade < 1.0f)
    {
        // The first frame of the screen: the death sound, once per death.
        if (player->m_loseFade < kLoseFadeStep)
            player->m_sounds[2]->Play();
        player->m_loseFade += kLoseFadeStep;
        DrawAt(screen, c, player->m_loseFade);
    }
    else
    {
        DrawAt(screen, c, 1.0f);
    }
}
