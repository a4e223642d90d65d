// The menu's frames: HandleInput acts on the object the previous Update found under the mouse (a click,
// Enter, Space or Escape) and drags the volume knob, Update finds the hovered object, highlights it and
// applies the volume, Draw runs the splash and the fades, then the notice of a refused level. Screens
// change only by showing and hiding objects of the table.
#include "game/level.h"
#include "game/menu/menu.h"
#include "game/menu/menu_notice.h"

#include "game/game_state.h"
#include "game/knob.h"
#include "game/objects/game_object.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/settings.h"
#include "game/world_view.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <GL/glew.h>

namespace
{
// Virtual-key codes of the four activation keys.
const std::uint8_t kKeyLeftButton = 0x01;
const std::uint8_t kKeyEnter = 0x0D;
const std::uint8_t kKeyEscape = 0x1B;
const std::uint8_t kKeySpace = 0x20;

// Splash and fade step per drawn object (the splash: per frame).
const float kFadeStep = 0.01f;
// Written by an activation during the splash: past 2, so the next Draw ends it.
const float kSkipSplash = 2.1f;

const MenuObject kMainButtons[] = {kMenuPlay, kMenuExit, kMenuOptions, kMenuHowToPlay, kMenuCredits};
const MenuObject kOptionsScreen[] = {kMenuVolumeKnob, kMenuOptionsPanel, kMenuClose, kMenuFullScreen};
const MenuObject kConfirmation[] = {kMenuYes, kMenuNo, kMenuConfirm};

bool Activated()
{
    return QXInputCheckTriggered(kKeyLeftButton) || QXInputCheckTriggered(kKeyEnter) ||
           QXInputCheckTriggered(kKeySpace) || QXInputCheckTriggered(kKeyEscape);
}

void SetShown(GameObject* object, bool shown)
{
    object->GetTransform()->SetZ(shown ? 1.0f : kHiddenZ);
}

template <std::size_t N>
void SetShown(std::vector<GameObject*>& objects, const MenuObject (&which)[N], bool shown)
{
    for (MenuObject i : which)
        SetShown(objects[i], shown);
}

void SetTint(GameObject* object, const float (&rgba)[4])
{
    object->GetSprite()->m_tint = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

QXVec2& Position(GameObject* object)
{
    return object->GetTransform()->m_position;
}

void DrawObject(GameObject* object, float transparency)
{
    const QXVec2& at = Position(object);
    object->GetSprite()->Draw(at.x, at.y, transparency);
}
} // namespace

void Level::HandleInput()
{
    if (Activated())
    {
        if (gFadeMode == Splash)
        {
            m_fade = kSkipSplash;
        }
        else
        {
            const std::int32_t s = m_selected;
            // The buttons that click: Play, Exit, Options, Close and the knob.
            if (s == kMenuVolumeKnob || (s >= kMenuPlay && s <= kMenuClose))
                m_objects[kMenuPlay]->m_sound->Play();

            switch (s)
            {
            case kMenuPlay:
                gFadeMode = FadeOut; // Draw requests the level once the menu has faded out
                break;
            case kMenuExit:
            {
                const QXVec2 exit = Position(m_objects[kMenuExit]);
                SetShown(m_objects, kConfirmation, true);
                Position(m_objects[kMenuYes]) = {exit.x - 100.0f, exit.y + 30.0f};
                Position(m_objects[kMenuNo]) = {exit.x + 100.0f, exit.y + 30.0f};
                Position(m_objects[kMenuConfirm]) = {exit.x, exit.y + 30.0f};
                break;
            }
            case kMenuOptions:
                SetShown(m_objects, kMainButtons, false);
                SetShown(m_objects, kOptionsScreen, true);
                // The knob shows the volume as it is, whoever set it.
                Position(m_objects[kMenuVolumeKnob]).x = MenuKnobX(gVolume);
                break;
            case kMenuClose:
                SetShown(m_objects, kMainButtons, true);
                SetShown(m_objects, kOptionsScreen, false);
                break;
            case kMenuFullScreen:
                // From the mode the window is in, whatever switched it last; Update shows the result.
                m_fullScreen = SwitchWindowMode();
                break;
            case kMenuYes:
                gNextState = Quit;
                break;
            case kMenuNo:
                SetShown(m_objects, kConfirmation, false);
                break;
            default:
                break;
            }
        }
    }

    // Dragging the knob: while the left button is held on it, it moves along its bar as far as the
    // cursor does and the volume follows it; the choice is kept once the knob is let go. Hovering or
    // taking hold alone changes nothing.
    float& knobX = Position(m_objects[kMenuVolumeKnob]).x;
    const KnobStep step =
        m_volumeDrag.Follow(QXInputCheckCurr(kKeyLeftButton) && m_selected == kMenuVolumeKnob,
                            PreviousCursorWorldPoint().x, CursorWorldPoint().x, kKnobMinX, kKnobMaxX, &knobX);
    KeepKnobVolume(step, MenuKnobVolume(knobX));
}

void Level::Update()
{
    const std::int32_t none = static_cast<std::int32_t>(m_objects.size());
    const QXVec2 mouse = CursorWorldPoint();

    // Hover: the lowest index under the mouse wins; colliders after it are not refreshed this frame.
    for (std::int32_t i = 1; i < none; ++i)
    {
        GameObject* object = m_objects[i];
        if (!object || object->IsHidden())
            continue;
        const SpriteBounds& bounds = object->GetSprite()->m_bounds;
        const QXVec2& at = Position(object);
        Collider* box = object->m_collider;
        box->m_min = {bounds.minX + at.x, bounds.minY + at.y};
        box->m_max = {bounds.maxX + at.x, bounds.maxY + at.y};
        const bool inside = box->m_min.x < mouse.x && mouse.x < box->m_max.x && box->m_min.y < mouse.y &&
                            mouse.y < box->m_max.y;
        if (!inside)
        {
            m_selected = none;
            continue;
        }
        if (i == kMenuOptionsPanel)
            continue; // the panel lies under its own buttons
        const std::string& name = object->m_name;
        SetShown(m_objects[kMenuHowToPlayScreen], name == "HowToPlayBtn");
        SetShown(m_objects[kMenuCreditsScreen], name == "CreditsBtn");
        m_selected = i;
        break;
    }

    // Highlight: with nothing hovered the last highlight stays.
    const std::int32_t s = m_selected;
    if (s != none && s != kMenuLogo && s != kMenuOptionsPanel)
    {
        static const float kPlain[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::int32_t i = 0; i <= kMenuCredits; ++i)
            if (i != s && m_objects[i])
                SetTint(m_objects[i], kPlain);
        if (s < kMenuHowToPlayScreen)
            SetTint(m_objects[s], kMenuHighlight);
    }

    // The switch shows the mode the window is in.
    m_fullScreen = QXSysIsFullScreen();
    TexOffset& half = m_objects[kMenuFullScreen]->GetSprite()->m_texOffset;
    half = {m_fullScreen ? 0.5f : 0.0f, 0.0f};

    QXAudioSystemUpdate(m_soundSystem);

    // The volume itself changes only with a drag of the knob (HandleInput).
    QXAudioChannelSetVolume(m_objects[kMenuBackground]->m_sound->m_channel, gVolume);
    QXAudioChannelSetVolume(m_objects[kMenuPlay]->m_sound->m_channel, gVolume);
}

void Level::Draw()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (gFadeMode == Splash)
    {
        // The logo fades in over 100 frames and out over 100 more; it is drawn whatever its marker says.
        GameObject* logo = m_objects[kMenuLogo];
        if (m_fade < 1.0f)
        {
            m_fade += kFadeStep;
            DrawObject(logo, m_fade);
        }
        if (m_fade > 1.0f && m_fade < 2.0f)
        {
            m_fade += kFadeStep;
            DrawObject(logo, 1.0f - (m_fade - 1.0f));
        }
        if (m_fade > 2.0f)
        {
            m_fade = 0.0f;
            gFadeMode = FadeIn;
            SetShown(logo, false);
            gVolume = gSettings.volume;
        }
        return;
    }

    // The fade steps once per drawn object, so objects later in the table fade a little ahead.
    for (GameObject* object : m_objects)
    {
        if (!object || object->IsHidden())
            continue;
        switch (gFadeMode)
        {
        case FadeOut:
            if (m_fade > 0.0f)
            {
                m_fade -= kFadeStep;
                DrawObject(object, m_fade);
            }
            else
            {
                gNextState = Level1;
            }
            break;
        case FadeIn:
            if (m_fade < 1.0f)
            {
                m_fade += kFadeStep;
                DrawObject(object, m_fade);
            }
            else
            {
                gFadeMode = Shown;
            }
            break;
        case Shown:
            DrawObject(object, 1.0f);
            break;
        default:
            break;
        }
    }
    // A refused level's reason, over everything, for its few seconds.
    MenuNoticeDraw();
}
