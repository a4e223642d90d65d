// The menu's object table and lifecycle: Load (sound system, full screen, objects), CreateObjects (the
// sixteen objects at their indices), Initialize (fade mode, positions, music and the paused click), Free
// and Unload (every object, then the sound system); the notice of a refused level opens and closes with
// the menu.
#include "game/level.h"
#include "game/menu/menu.h"
#include "game/menu/menu_notice.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/system.h"
#include "game/game_state.h"
#include "game/objects/game_object.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/settings.h"

namespace
{
struct MenuObjectRecipe
{
    const char* name;
    const char* type;
    const char* texture;
    float width;
    float height;
    float z;           // 1 shown, kHiddenZ hidden
    const char* sound; // null: no sound clip
    bool loop;
};

// In index order (MenuObject); the background alone has no collider.
const MenuObjectRecipe kMenuObjects[kMenuObjectCount] = {
    {"Main Menu Background", "bg", "Data\\Sprites\\menu.png", 800, 600, 1, "Data\\Sound\\menu_bgm.ogg", true},
    {"Play Btn", "MenuBtn", "Data\\Sprites\\blank.png", 100, 50, 1, "Data\\Sound\\button_sfx.ogg", false},
    {"Exit Btn", "MenuBtn", "Data\\Sprites\\blank.png", 100, 50, 1, nullptr, false},
    {"Options Btn", "MenuBtn", "Data\\Sprites\\blank.png", 100, 50, 1, nullptr, false},
    {"optionscreen", "screen", "Data\\Sprites\\mmoptions.png", 300, 225, kHiddenZ, nullptr, false},
    {"Close Btn", "MenuBtn", "Data\\Sprites\\closebutton.png", 70, 70, kHiddenZ, nullptr, false},
    {"FullscreenBtn", "MenuBtn", "Data\\Sprites\\fullscreen.png", 50, 50, kHiddenZ, nullptr, false},
    {"LogoScreen", "Logo", "Data\\Sprites\\Logo_Red.png", 685.39f, 200, kHiddenZ, nullptr, false},
    {"HowToPlayBtn", "howBtn", "Data\\Sprites\\blank.png", 100, 50, 1, nullptr, false},
    {"CreditsBtn", "creditsBtn", "Data\\Sprites\\blank.png", 100, 50, 1, nullptr, false},
    {"tutscreen", "screen", "Data\\Sprites\\howToPlay.png", 600, 450, kHiddenZ, nullptr, false},
    {"creditsscreen", "screen", "Data\\Sprites\\credits.png", 600, 450, kHiddenZ, nullptr, false},
    {"Volume Btn", "MenuBtn", "Data\\Sprites\\volumebar.png", 70, 70, kHiddenZ, nullptr, false},
    {"Yes", "MenuBtn", "Data\\Sprites\\YES.png", 80, 30, kHiddenZ, nullptr, false},
    {"No", "MenuBtn", "Data\\Sprites\\NO.png", 80, 30, kHiddenZ, nullptr, false},
    {"Confirm", "MenuImage", "Data\\Sprites\\CONFIRM.png", 80, 30, kHiddenZ, nullptr, false},
};

struct MenuPosition
{
    MenuObject index;
    float x;
    float y;
};

// Where Initialize puts the buttons and the options screen; the knob's y is set apart (its x is dragged).
const MenuPosition kMenuPositions[] = {
    {kMenuPlay, 0, 50},   {kMenuOptions, 0, -10},     {kMenuHowToPlay, 0, -90},  {kMenuCredits, 0, -150},
    {kMenuExit, 0, -210}, {kMenuOptionsPanel, 0, -5}, {kMenuFullScreen, 90, 40}, {kMenuClose, -350, -250},
};
const float kKnobY = -65.0f;

GameObject* MakeMenuObject(int index, QXAudioSystem* soundSystem)
{
    const MenuObjectRecipe& recipe = kMenuObjects[index];
    GameObject* object = new GameObject;
    object->SetName(recipe.name);
    object->SetOwnsComponents(true);
    SoundClip* sound = recipe.sound ? new SoundClip(soundSystem) : nullptr;
    Collider* collider = index == kMenuBackground ? nullptr : new Collider;
    // The full-screen button shows one half of its two-state picture at a time.
    Sprite* sprite = MakeSprite(recipe.width, recipe.height, index == kMenuFullScreen ? 0.5f : 1.0f);
    Transform* transform = new Transform;
    object->SetComponents(transform, sprite, collider, sound);
    sprite->LoadTexture(recipe.texture);
    if (sound)
        sound->CreateStream(recipe.sound, recipe.loop);
    object->SetType(recipe.type);
    if (index == kMenuPlay)
        sprite->m_tint = {kMenuHighlight[0], kMenuHighlight[1], kMenuHighlight[2], kMenuHighlight[3]};
    transform->SetZ(recipe.z);
    return object;
}

// Plays a clip's stream started paused into its channel and brings it to the game volume.
void StartPaused(SoundClip* clip)
{
    QXAudioPlay(clip->m_system, QX_AUDIO_CHANNEL_FREE, clip->m_fmodSound, true, &clip->m_channel);
    QXAudioChannelSetVolume(clip->m_channel, gVolume);
    QXAudioChannelSetPaused(clip->m_channel, false);
    QXAudioChannelSetVolume(clip->m_channel, gVolume);
}
} // namespace

void Level::Load()
{
    OpenSoundSystem();
    // Every visit to the menu starts in the player's window mode (full screen until they chose the
    // window); a window already in that mode is left where it is.
    if (QXSysIsFullScreen() != gSettings.fullScreen)
        QXToggleFullScreen(gSettings.fullScreen);
    CreateObjects();
    MenuNoticeOpen();
}

void Level::CreateObjects()
{
    m_objects.insert(m_objects.end(), m_slotCount, nullptr);
    for (int i = 0; i < kMenuObjectCount; ++i)
        m_objects[i] = MakeMenuObject(i, m_soundSystem);
}

void Level::Initialize()
{
    Transform* logo = m_objects[kMenuLogo]->GetTransform();
    switch (gFadeMode)
    {
    case Splash:
        // Silent while the logo is up; the end of the splash brings the player's volume. The splash
        // draws the logo whatever its marker says.
        gVolume = 0.0f;
        m_fade = 0.0f;
        break;
    case FadeIn:
        m_fade = 0.0f;
        logo->SetZ(kHiddenZ);
        break;
    case FadeOut:
        m_fade = 1.0f;
        logo->SetZ(kHiddenZ);
        break;
    default:
        logo->SetZ(kHiddenZ);
        break;
    }

    QXGfxSetCamPosition(0.0f, 0.0f);

    for (const MenuPosition& p : kMenuPositions)
        m_objects[p.index]->GetTransform()->m_position = {p.x, p.y};
    m_objects[kMenuVolumeKnob]->GetTransform()->m_position.y = kKnobY;

    SoundClip* music = m_objects[kMenuBackground]->m_sound;
    StartPaused(music);
    QXAudioChannelSetPaused(music->m_channel, false);

    // The click's channel waits paused until a button plays the click anew.
    SoundClip* click = m_objects[kMenuPlay]->m_sound;
    StartPaused(click);
    QXAudioChannelSetPaused(click->m_channel, true);
}

void Level::Free()
{
    gFadeMode = FadeIn;
}

void Level::Unload()
{
    MenuNoticeClose();
    DestroyObjects();
    CloseSoundSystem();
}
