// LevelOne::Draw: one frame back to front. The level's objects with the fade, then (once the fade-in has
// run out) the stairs and the player, the darkness mask, the heads-up display, the minimap and the
// screens on top; while the level fades out, the objects and the mask alone. Every picture but the mask
// goes through Sprite::Draw; only this order layers them. In a frame that ends under the mask, everything
// up to and with the mask is clipped to the part of the view the mask leaves visible; outside it the clear
// colour black stands where the mask would be black. Such a frame darkens each picture under the mask as
// it is drawn and leaves the mask's own pass out (over the black clear the blend is linear, so the picture
// is the same up to rounding); the frame on which the fade-in ends draws the mask over the pictures
// instead, as those before the switch were drawn without it, and so does any mask that cannot darken so.
// A lit frame draws the camera's room with its walls painted in, and those walls not again, wherever the
// walled room finds that this shows the same.
#include "game/gameplay/level_one.h"

#include "game/game_state.h"
#include "game/gameplay/flashlight.h"
#include "game/gameplay/hud.h"
#include "game/level/minimap.h"
#include "game/objects/player.h"
#include "game/objects/sprite.h"
#include "game/objects/win_obj.h"

#include "engine/graphics/graphics.h"

#include <GL/glew.h>

namespace
{
// The fade's step for every object drawn while it runs (not per frame).
const float kFadeStep = 0.01f;

// The darkness over what has been drawn: already in it when the pictures were darkened as drawn (which
// ends here), else the mask's own pass, clipped when the pictures under it were.
void DrawDarkness(Flashlight* flashlight, bool clipped, bool darkenedUnder, QXVec2 player)
{
    if (darkenedUnder)
    {
        QXGfxDarkenOff();
        return;
    }
    if (clipped)
        flashlight->ClipToShown(Flashlight::kClipMask);
    flashlight->DrawMask(player.x, player.y);
}
} // namespace

void LevelOne::Draw()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Only a frame that draws the mask may leave out what the mask would cover.
    const bool drawsMask = gFadeMode == Shown || gFadeMode == FadeOut;
    Flashlight* flashlight = GetFlashlight();
    if (drawsMask)
        flashlight->ClipToShown(Flashlight::kClipUnderMask);
    const bool darkensUnder = drawsMask && flashlight->DarkenUnder();
    // In a lit frame every wall is drawn opaque over the rooms: the camera's room may bring its walls along.
    const std::size_t walledRoom = CameraRoom();
    const bool walled = gFadeMode == Shown &&
                        m_walledRoom.Ready(m_objects, walledRoom, m_firstWall, m_firstWall + m_walls.size());

    // Objects outside the world window are drawn too; they simply fall outside the view.
    for (std::size_t i = m_slotCount; i < m_objects.size(); ++i)
    {
        GameObject* o = m_objects[i];
        if (o->IsHidden() || (walled && m_walledRoom.Holds(i)))
            continue;
        const QXVec2 p = o->m_transform->m_position;
        if (gFadeMode == Shown)
        {
            Sprite* sprite = walled && i == walledRoom ? m_walledRoom.Picture() : o->m_sprite;
            sprite->Draw(p.x, p.y, 1.0f);
        }
        else if (gFadeMode == FadeIn)
        {
            // The object on which the fade-in completes is not drawn; the ones after it are shown.
            if (m_fadeAlpha < 1.0f)
            {
                m_fadeAlpha += kFadeStep;
                o->m_sprite->Draw(p.x, p.y, m_fadeAlpha);
            }
            else
            {
                gFadeMode = Shown;
            }
        }
        else if (gFadeMode == FadeOut)
        {
            if (m_fadeAlpha > 0.0f)
            {
                m_fadeAlpha -= kFadeStep;
                o->m_sprite->Draw(p.x, p.y, m_fadeAlpha);
            }
        }
    }
    Player* player = GetPlayer();
    const QXVec2 p = player->m_transform->m_position;
    if (gFadeMode == FadeOut)
    {
        if (m_fadeAlpha <= 0.0f)
            LevelAdvance();
        // The room fades out under its darkness, as it was played, never fully lit.
        DrawDarkness(flashlight, drawsMask, darkensUnder, p);
        QXGfxClipOff();
        return;
    }
    if (gFadeMode != Shown)
    {
        QXGfxClipOff();
        return;
    }

    WinObj* stairs = GetStairs();
    const QXVec2 s = stairs->m_transform->m_position;
    stairs->m_sprite->Draw(s.x, s.y, 1.0f);
    player->m_sprite->Draw(p.x, p.y, 1.0f);

    DrawDarkness(flashlight, drawsMask, darkensUnder, p);
    // The heads-up display, the minimap and the screens lie over the mask, unclipped.
    QXGfxClipOff();
    DrawHud(player);
    GetMinimap()->Draw();

    // Every hit takes 5 of 100, so a death reaches exactly 0: the screen comes with it.
    if (player->m_health <= 0.0f)
        DrawLoseScreen();
    if (stairs->m_reached)
        DrawWinScreen();
    if (m_paused)
        DrawPauseMenu();
}
