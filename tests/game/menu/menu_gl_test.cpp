// The front-end menu driven in process on a real window: the test writes the key snapshots and the
// cursor as the input snapshot would, then runs HandleInput, Update and Draw. Covers the table the menu
// builds, the splash and its skip, activations by click and keys, the hover screens and highlight, the
// volume knob, options, full screen, the exit confirmation, the click sound and the return from a level.
// Positions are world units (camera at the origin); pixel checks read the back buffer after Draw.
#include "game/menu/menu.h"
#include "game/menu/menu_notice.h"
#include "game/settings.h"

#include "engine/audio/audio.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/system/input.h"
#include "engine/system/system.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/objects/game_object.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>

namespace
{
const std::uint8_t kLButton = 0x01;
const std::uint8_t kEnter = 0x0D;
const std::uint8_t kEscape = 0x1B;
const std::uint8_t kSpace = 0x20;

struct Point
{
    float x, y;
};

// Button centres as the menu places them.
const Point kPlay{0, 50}, kOptions{0, -10}, kHowTo{0, -90}, kCredits{0, -150}, kExit{0, -210};
const Point kFullScreenBtn{90, 40}, kKnob{0, -65}, kClose{-350, -250};
const Point kYes{-100, -180}, kNo{100, -180};
// On no object while the main menu shows, and outside both sub-screens.
const Point kNowhere{-350, 270};
// The background's gold title, on no button and clear of the splash logo.
const Point kTitle{0, 200};
// Inside the how-to-play and credits screens but on no main button.
const Point kOnScreenImage{200, 150};

std::string TextureFile(const Sprite* sprite)
{
    return sprite->m_ptex ? std::string(sprite->m_ptex->name) : std::string("<none>");
}

// Largest u of the sprite's six coordinate pairs: how much of its texture's width the quad spans.
float USpan(const Sprite* sprite)
{
    float uv[12] = {};
    glBindBuffer(GL_ARRAY_BUFFER, sprite->m_pmesh->pBufferNames[2]);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof uv, uv);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    float u = 0.0f;
    for (int i = 0; i < 6; ++i)
        u = std::max(u, uv[2 * i]);
    return u;
}

// Client pixel whose design pixel is d at this scale (the inverse of the truncating conversion).
int ToClient(float design, float scale)
{
    return static_cast<int>(std::ceil(static_cast<double>(design) * scale));
}

class MenuTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override
    {
        QXGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
        std::memset(gQXKeyCurr, 0, sizeof gQXKeyCurr);
        std::memset(gQXKeyPrev, 0, sizeof gQXKeyPrev);
        gCurrentState = gNextState = Menu;
        gVolume = 0.0f;
        gSettings = GameSettings();
        Enter(Splash);
        m_fullScale = gQXScaleX;
    }
    void TearDown() override
    {
        m_menu.Free();
        m_menu.Unload();
    }

    // Enters the menu as the state loop does, with the fade mode the entry or the last Free left.
    void Enter(int fadeMode)
    {
        gFadeMode = fadeMode;
        m_menu.Load();
        m_menu.Initialize();
    }
    void Leave()
    {
        m_menu.Free();
        m_menu.Unload();
    }

    // One frame with exactly these keys down and the cursor on world point p: snapshot, the menu's three
    // operations on a cleared frame, then the window's events. The frame is left in the back buffer.
    void Frame(std::initializer_list<std::uint8_t> down, Point p)
    {
        std::memcpy(gQXKeyPrev, gQXKeyCurr, sizeof gQXKeyCurr);
        std::memset(gQXKeyCurr, 0, sizeof gQXKeyCurr);
        for (std::uint8_t key : down)
            gQXKeyCurr[key] = 0x80;
        gQXCursorX = ToClient(p.x + 400.0f, gQXScaleX);
        gQXCursorY = ToClient(300.0f - p.y, gQXScaleY);
        // The swap (of the previous frame) is where the drawable takes a full-screen switch's new size.
        SDL_GL_SwapWindow(gQXWindowHandle);
        QXGfxStart();
        m_menu.HandleInput();
        m_menu.Update();
        m_menu.Draw();
        QXGfxSetRenderMode(0);
        QXSysUpdate();
    }
    // Hover p for a frame, then press and release the key there.
    void Activate(Point p, std::uint8_t key = kLButton)
    {
        Frame({}, p);
        Frame({key}, p);
        Frame({}, p);
    }
    // Ends the splash with a click and runs the fade-in to its end.
    void ToMainMenu()
    {
        Frame({kLButton}, kNowhere);
        for (int i = 0; i < 100 && gFadeMode != Shown; ++i)
            Frame({}, kNowhere);
        ASSERT_EQ(gFadeMode, Shown);
    }

    GameObject* Object(int index) { return m_menu.m_objects[index]; }
    bool IsShown(int index) { return !Object(index)->IsHidden(); }
    std::set<int> ShownObjects()
    {
        std::set<int> shown;
        for (int i = 0; i < kMenuObjectCount; ++i)
            if (IsShown(i))
                shown.insert(i);
        return shown;
    }
    Point PositionOf(int index)
    {
        QXVec2 at = Object(index)->GetTransform()->m_position;
        return {at.x, at.y};
    }
    QXAudioChannel* ClickChannel() { return Object(kMenuPlay)->m_sound->m_channel; }
    static bool IsPaused(QXAudioChannel* channel)
    {
        bool paused = false;
        EXPECT_EQ(QXAudioChannelGetPaused(channel, &paused), QX_AUDIO_OK);
        return paused;
    }
    // The brightest channel of the drawn pixel at world point p.
    int Brightness(Point p)
    {
        auto rgba = QXTestReadPixel(static_cast<int>((p.x + 400.0f) * gQXScaleX),
                                    static_cast<int>((p.y + 300.0f) * gQXScaleY));
        return std::max({rgba[0], rgba[1], rgba[2]});
    }

    // Pixels of bone-white text (every channel above 170) in the world band x -300..300, y y0..y1.
    int TextPixels(float y0, float y1)
    {
        const int x = static_cast<int>(100.0f * gQXScaleX), w = static_cast<int>(600.0f * gQXScaleX);
        const int y = static_cast<int>((y0 + 300.0f) * gQXScaleY);
        const int h = static_cast<int>((y1 - y0) * gQXScaleY);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int count = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            count += rgba[i] > 170 && rgba[i + 1] > 170 && rgba[i + 2] > 170;
        return count;
    }

    Level m_menu;
    float m_fullScale = 1.0f;
};

const std::set<int> kMainMenu = {kMenuBackground, kMenuPlay,      kMenuExit,
                                 kMenuOptions,    kMenuHowToPlay, kMenuCredits};

TEST_F(MenuTest, LoadBuildsTheSixteenObjectsAndInitializePlacesThem)
{
    struct Row
    {
        int index;
        const char* name;
        const char* type;
        const char* texture;
        float width, height;
        bool shown;
        Point at;
    };
    const Row rows[] = {
        {0, "Main Menu Background", "bg", "Data\\Sprites\\menu.png", 800, 600, true, {0, 0}},
        {1, "Play Btn", "MenuBtn", "Data\\Sprites\\blank.png", 100, 50, true, kPlay},
        {2, "Exit Btn", "MenuBtn", "Data\\Sprites\\blank.png", 100, 50, true, kExit},
        {3, "Options Btn", "MenuBtn", "Data\\Sprites\\blank.png", 100, 50, true, kOptions},
        {4, "optionscreen", "screen", "Data\\Sprites\\mmoptions.png", 300, 225, false, {0, -5}},
        {5, "Close Btn", "MenuBtn", "Data\\Sprites\\closebutton.png", 70, 70, false, kClose},
        {6, "FullscreenBtn", "MenuBtn", "Data\\Sprites\\fullscreen.png", 50, 50, false, kFullScreenBtn},
        {7, "LogoScreen", "Logo", "Data\\Sprites\\Logo_Red.png", 685.39f, 200, false, {0, 0}},
        {8, "HowToPlayBtn", "howBtn", "Data\\Sprites\\blank.png", 100, 50, true, kHowTo},
        {9, "CreditsBtn", "creditsBtn", "Data\\Sprites\\blank.png", 100, 50, true, kCredits},
        {10, "tutscreen", "screen", "Data\\Sprites\\howToPlay.png", 600, 450, false, {0, 0}},
        {11, "creditsscreen", "screen", "Data\\Sprites\\credits.png", 600, 450, false, {0, 0}},
        {12, "Volume Btn", "MenuBtn", "Data\\Sprites\\volumebar.png", 70, 70, false, kKnob},
        {13, "Yes", "MenuBtn", "Data\\Sprites\\YES.png", 80, 30, false, {0, 0}},
        {14, "No", "MenuBtn", "Data\\Sprites\\NO.png", 80, 30, false, {0, 0}},
        {15, "Confirm", "MenuImage", "Data\\Sprites\\CONFIRM.png", 80, 30, false, {0, 0}},
    };
    ASSERT_EQ(m_menu.m_objects.size(), 128u);
    for (std::size_t i = kMenuObjectCount; i < 128; ++i)
        EXPECT_EQ(m_menu.m_objects[i], nullptr) << i;
    std::set<const QXGfxTexture*> textures;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        GameObject* object = Object(r.index);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetName(), r.name);
        EXPECT_EQ(object->GetType(), r.type);
        EXPECT_TRUE(object->m_ownsComponents);
        const Sprite* sprite = object->GetSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(TextureFile(sprite), r.texture);
        textures.insert(sprite->m_ptex);
        EXPECT_FLOAT_EQ(sprite->m_bounds.maxX - sprite->m_bounds.minX, r.width);
        EXPECT_FLOAT_EQ(sprite->m_bounds.maxY - sprite->m_bounds.minY, r.height);
        EXPECT_EQ(USpan(sprite), r.index == kMenuFullScreen ? 0.5f : 1.0f);
        EXPECT_EQ(sprite->m_texOffset.u, 0.0f);
        const float green = r.index == kMenuPlay ? 0.5f : 1.0f;
        EXPECT_EQ(sprite->m_tint.g, green);
        EXPECT_EQ(IsShown(r.index), r.shown);
        EXPECT_EQ(object->m_collider != nullptr, r.index != kMenuBackground);
        EXPECT_EQ(object->m_sound != nullptr, r.index <= kMenuPlay);
        EXPECT_EQ(PositionOf(r.index).x, r.at.x);
        EXPECT_EQ(PositionOf(r.index).y, r.at.y);
    }
    EXPECT_EQ(textures.size(), 16u) << "every object loads and owns its own texture";

    // The music runs at the splash's volume 0; the click waits paused on its own channel.
    EXPECT_NE(Object(kMenuBackground)->m_sound->m_fmodSound, nullptr);
    EXPECT_FALSE(IsPaused(Object(kMenuBackground)->m_sound->m_channel));
    EXPECT_TRUE(IsPaused(ClickChannel()));
    EXPECT_EQ(gVolume, 0.0f);
}

TEST_F(MenuTest, SplashDrawsTheHiddenLogoForTwoHundredFramesThenRaisesTheVolume)
{
    const Point onLogo{-279, -46}; // the lantern's red frame at the logo's left end
    int frames = 0;
    int brightestLogo = 0;
    while (gFadeMode == Splash && frames < 300)
    {
        Frame({}, kNowhere);
        ++frames;
        EXPECT_TRUE(Object(kMenuLogo)->IsHidden());
        if (frames == 1)
        {
            EXPECT_LE(Brightness(onLogo), 3) << "the logo starts transparent";
        }
        brightestLogo = std::max(brightestLogo, Brightness(onLogo));
        // Nothing but the logo: the background stays undrawn.
        EXPECT_EQ(Brightness(kTitle), 0) << "frame " << frames;
        if (gFadeMode == Splash)
        {
            EXPECT_EQ(gVolume, 0.0f);
        }
    }
    EXPECT_EQ(frames, 200);
    EXPECT_GT(brightestLogo, 100);
    EXPECT_EQ(gFadeMode, FadeIn);
    EXPECT_FLOAT_EQ(gVolume, 0.5f);
    EXPECT_EQ(m_menu.m_fade, 0.0f);

    // The menu then fades in; the next frame draws the background fully opaque.
    ToMainMenu();
    Frame({}, kNowhere);
    EXPECT_GT(Brightness(kTitle), 150);
}

TEST_F(MenuTest, AnyActivationEndsTheSplashAtTheNextDraw)
{
    for (std::uint8_t key : {kLButton, kEnter, kSpace, kEscape})
    {
        SCOPED_TRACE(int(key));
        Leave();
        gVolume = 0.0f;
        Enter(Splash);
        for (int i = 0; i < 30; ++i)
            Frame({}, kPlay);
        ASSERT_EQ(gFadeMode, Splash);
        Frame({key}, kPlay);
        EXPECT_EQ(gFadeMode, FadeIn);
        EXPECT_FLOAT_EQ(gVolume, 0.5f);
        EXPECT_TRUE(Object(kMenuLogo)->IsHidden());
        // The splash is not started over by the held key, and Play under the cursor was not pressed.
        Frame({key}, kPlay);
        EXPECT_EQ(gFadeMode, FadeIn);
        // Six objects drawn, one 0.01 step each, from 0.
        EXPECT_NEAR(m_menu.m_fade, 0.06f, 1e-5f);
    }
}

TEST_F(MenuTest, KeysActOnTheObjectUnderTheMouseLikeAClick)
{
    for (std::uint8_t key : {kLButton, kEnter, kSpace, kEscape})
    {
        SCOPED_TRACE(int(key));
        Leave();
        Enter(Splash);
        ToMainMenu();

        Activate(kNowhere, key);
        EXPECT_EQ(gFadeMode, Shown) << "nothing under the mouse: nothing happens";
        EXPECT_EQ(ShownObjects(), kMainMenu);

        Activate(kExit, key);
        EXPECT_TRUE(IsShown(kMenuYes));

        Activate(kPlay, key);
        EXPECT_EQ(gFadeMode, FadeOut);
    }
}

TEST_F(MenuTest, PlayFadesTheMenuOutThenRequestsLevelOne)
{
    ToMainMenu();
    Activate(kPlay);
    ASSERT_EQ(gFadeMode, FadeOut);
    int last = Brightness(kTitle);
    int frames = 0;
    while (gNextState == Menu && frames < 100)
    {
        const float before = m_menu.m_fade;
        Frame({}, kNowhere);
        ++frames;
        if (gNextState == Menu)
        {
            // Fades per drawn object: every frame is darker than the one before.
            EXPECT_LT(m_menu.m_fade, before);
            EXPECT_LE(Brightness(kTitle), last);
            last = Brightness(kTitle);
        }
        else
        {
            EXPECT_LE(m_menu.m_fade, 0.0f + 1e-6f) << "requested only once the fade has run out";
        }
    }
    EXPECT_EQ(gNextState, Level1);
    EXPECT_EQ(gCurrentState, Menu) << "the loop, not the menu, changes the state";
    EXPECT_LT(frames, 25);
}

TEST_F(MenuTest, TheObjectAtWhichTheFadeInCompletesIsNotDrawn)
{
    ToMainMenu();
    Leave();
    Enter(FadeIn);
    m_menu.m_fade = 1.0f; // the background, drawn first, completes the fade
    Frame({}, kNowhere);
    EXPECT_EQ(gFadeMode, Shown);
    EXPECT_EQ(Brightness(kTitle), 0);
    Frame({}, kNowhere);
    EXPECT_GT(Brightness(kTitle), 150);
}

TEST_F(MenuTest, OptionsCloseAndTheExitConfirmation)
{
    ToMainMenu();
    const std::set<int> options = {kMenuBackground, kMenuOptionsPanel, kMenuClose, kMenuFullScreen,
                                   kMenuVolumeKnob};
    Activate(kOptions);
    EXPECT_EQ(ShownObjects(), options);
    Activate(kClose);
    EXPECT_EQ(ShownObjects(), kMainMenu);

    std::set<int> confirming = kMainMenu;
    confirming.insert({kMenuYes, kMenuNo, kMenuConfirm});
    for (int twice = 0; twice < 2; ++twice)
    {
        Activate(kExit);
        EXPECT_EQ(ShownObjects(), confirming);
        EXPECT_EQ(PositionOf(kMenuYes).x, kYes.x);
        EXPECT_EQ(PositionOf(kMenuYes).y, kYes.y);
        EXPECT_EQ(PositionOf(kMenuNo).x, kNo.x);
        EXPECT_EQ(PositionOf(kMenuNo).y, kNo.y);
        EXPECT_EQ(PositionOf(kMenuConfirm).x, kExit.x);
        EXPECT_EQ(PositionOf(kMenuConfirm).y, kExit.y + 30);
    }
    Activate(kNo);
    EXPECT_EQ(ShownObjects(), kMainMenu);
    EXPECT_EQ(gNextState, Menu);

    Activate(kExit);
    Activate(kYes);
    EXPECT_EQ(gNextState, Quit);
}

TEST_F(MenuTest, FullScreenButtonSwitchesTheWindowAndShowsItsHalf)
{
    ToMainMenu();
    ASSERT_GT(m_fullScale, 1.0f) << "the menu opens full screen on a screen larger than 800 by 600";
    Activate(kOptions);
    struct Step
    {
        bool fullScreen;
        float offsetU;
        float scale;
    };
    // Starting from true: off (left half), on (right half), off again.
    for (Step s : {Step{false, 0.0f, 1.0f}, Step{true, 0.5f, m_fullScale}, Step{false, 0.0f, 1.0f}})
    {
        Activate(kFullScreenBtn);
        EXPECT_EQ(m_menu.m_fullScreen, s.fullScreen);
        EXPECT_EQ(Object(kMenuFullScreen)->GetSprite()->m_texOffset.u, s.offsetU);
        EXPECT_EQ(Object(kMenuFullScreen)->GetSprite()->m_texOffset.v, 0.0f);
        EXPECT_FLOAT_EQ(gQXScaleX, s.scale);
    }
}

TEST_F(MenuTest, KnobStartsAtTheVolumeAndMovesItOnlyWhenDraggedWithinItsBar)
{
    ToMainMenu();
    Activate(kOptions);
    ASSERT_FLOAT_EQ(gVolume, 0.5f);
    const Point knob{80, kKnob.y}; // x = 100 v + 30
    EXPECT_EQ(PositionOf(kMenuVolumeKnob).x, knob.x) << "the knob does not show the volume";
    // Hovering, and taking hold off its centre without moving, change nothing.
    Frame({}, knob);
    Frame({}, {knob.x + 20.0f, knob.y});
    Frame({kLButton}, {knob.x + 20.0f, knob.y});
    Frame({kLButton}, {knob.x + 20.0f, knob.y});
    EXPECT_EQ(gVolume, 0.5f);
    EXPECT_EQ(PositionOf(kMenuVolumeKnob).x, knob.x);
    Frame({}, knob);

    Frame({kLButton}, knob);
    struct Drag
    {
        float cursorX;
        float knobX; // within -30..130
        float volume;
    };
    // Past either end the knob stops there and the drag ends (the cursor is off the knob).
    for (Drag d : {Drag{100, 100, 0.7f}, Drag{200, 130, 1.0f}, Drag{-100, 130, 1.0f}})
    {
        SCOPED_TRACE(d.cursorX);
        Frame({kLButton}, {d.cursorX, kKnob.y});
        EXPECT_NEAR(gVolume, d.volume, 1e-6f);
        EXPECT_EQ(PositionOf(kMenuVolumeKnob).x, d.knobX);
        EXPECT_EQ(PositionOf(kMenuVolumeKnob).y, kKnob.y);
    }
    // Held on it again it follows down to the left end, where the volume is silence, never below.
    Frame({}, {130, kKnob.y});
    Frame({kLButton}, {130, kKnob.y});
    for (Drag d : {Drag{60, 60, 0.3f}, Drag{10, 10, 0.0f}, Drag{-100, -30, 0.0f}})
    {
        SCOPED_TRACE(d.cursorX);
        Frame({kLButton}, {d.cursorX, kKnob.y});
        EXPECT_NEAR(gVolume, d.volume, 1e-6f);
        EXPECT_EQ(PositionOf(kMenuVolumeKnob).x, d.knobX);
    }
    EXPECT_EQ(gSettings.volume, 0.0f) << "the choice is the player's setting";
    // Released, the knob stays; hovering and moving over it leave the volume.
    Frame({}, {-30, kKnob.y});
    Frame({}, {0, kKnob.y});
    EXPECT_EQ(PositionOf(kMenuVolumeKnob).x, -30.0f);
    EXPECT_EQ(gVolume, 0.0f);
    // Opened again, the knob stands where silence is.
    Activate(kClose);
    Activate(kOptions);
    EXPECT_EQ(PositionOf(kMenuVolumeKnob).x, 30.0f);
}

TEST_F(MenuTest, HowToPlayAndCreditsScreensFollowTheHover)
{
    ToMainMenu();
    struct Case
    {
        Point button;
        int screen;
        int other;
    };
    for (Case c : {Case{kHowTo, kMenuHowToPlayScreen, kMenuCreditsScreen},
                   Case{kCredits, kMenuCreditsScreen, kMenuHowToPlayScreen}})
    {
        SCOPED_TRACE(c.screen);
        Frame({}, c.button);
        EXPECT_TRUE(IsShown(c.screen));
        EXPECT_FALSE(IsShown(c.other));
        // Onto a spot where nothing is hit: the screen stays.
        Frame({}, kNowhere);
        EXPECT_TRUE(IsShown(c.screen));
        EXPECT_EQ(m_menu.m_selected, 128);

        // Onto the shown image: the image is hovered and hides itself, then nothing is hovered.
        Frame({}, c.button);
        Frame({}, kOnScreenImage);
        EXPECT_FALSE(IsShown(c.screen));
        EXPECT_EQ(m_menu.m_selected, c.screen);
        Frame({}, kOnScreenImage);
        EXPECT_FALSE(IsShown(c.screen));
        EXPECT_EQ(m_menu.m_selected, 128);
    }
    // Over a main button the sub-screens close.
    Frame({}, kHowTo);
    Frame({}, kOptions);
    EXPECT_FALSE(IsShown(kMenuHowToPlayScreen));
}

TEST_F(MenuTest, HoverNeedsTheMouseStrictlyInsideTheBox)
{
    ToMainMenu();
    // Play spans x -50 to 50 and y 25 to 75.
    struct Case
    {
        Point at;
        int selected;
    };
    for (Case c : {Case{{49, 50}, kMenuPlay}, Case{{50, 50}, 128}, Case{{-50, 50}, 128},
                   Case{{-49, 74}, kMenuPlay}, Case{{0, 75}, 128}, Case{{0, 25}, 128}})
    {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        Frame({}, c.at);
        EXPECT_EQ(m_menu.m_selected, c.selected);
    }
}

TEST_F(MenuTest, HighlightFollowsTheHoverAndStaysOverNothing)
{
    ToMainMenu();
    auto highlighted = [&]()
    {
        std::set<int> blue;
        for (int i = 0; i < kMenuObjectCount; ++i)
            if (Object(i)->GetSprite()->m_tint.r == 0.0f && Object(i)->GetSprite()->m_tint.g == 0.5f)
                blue.insert(i);
        return blue;
    };
    EXPECT_EQ(highlighted(), std::set<int>{kMenuPlay}) << "Play starts highlighted";
    Frame({}, kOptions);
    EXPECT_EQ(highlighted(), std::set<int>{kMenuOptions});
    Frame({}, kNowhere);
    EXPECT_EQ(highlighted(), std::set<int>{kMenuOptions});
    // The confirmation's buttons (from 10 on) clear the highlight and take none themselves.
    Activate(kExit);
    Frame({}, kNo);
    EXPECT_EQ(highlighted(), std::set<int>{});
}

TEST_F(MenuTest, TheClickPlaysForPlayExitOptionsCloseAndTheKnobOnly)
{
    struct Case
    {
        const char* what;
        bool options; // reached through the options screen
        bool confirm; // reached through the exit confirmation
        Point at;
        bool clicks;
    };
    const Case cases[] = {
        {"Play", false, false, kPlay, true},
        {"Exit", false, false, kExit, true},
        {"Options", false, false, kOptions, true},
        {"Close", true, false, kClose, true},
        {"knob", true, false, {80, kKnob.y}, true}, // where it stands for the volume 0.5
        {"full screen", true, false, kFullScreenBtn, false},
        {"Yes", false, true, kYes, false},
        {"No", false, true, kNo, false},
        {"How to play", false, false, kHowTo, false},
        {"Credits", false, false, kCredits, false},
        {"nothing", false, false, kNowhere, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Leave();
        Enter(Splash);
        ToMainMenu();
        if (c.options)
            Activate(kOptions);
        if (c.confirm)
            Activate(kExit);
        Frame({}, c.at);
        QXAudioChannel* before = ClickChannel();

        std::memcpy(gQXKeyPrev, gQXKeyCurr, sizeof gQXKeyCurr);
        gQXKeyCurr[kLButton] = 0x80;
        m_menu.HandleInput();
        gQXKeyCurr[kLButton] = 0;
        if (c.clicks)
        {
            EXPECT_NE(ClickChannel(), before) << "a new playback of the click";
            EXPECT_FALSE(IsPaused(ClickChannel()));
        }
        else
        {
            EXPECT_EQ(ClickChannel(), before);
        }
    }
}

TEST_F(MenuTest, ReturningFromALevelFadesInWithoutSplashInThePlayersWindowMode)
{
    ToMainMenu();
    Activate(kOptions);
    Frame({}, {80, kKnob.y});
    Frame({kLButton}, {80, kKnob.y});
    Frame({kLButton}, {100, kKnob.y});
    ASSERT_NEAR(gVolume, 0.7f, 1e-6f);
    Activate(kFullScreenBtn);
    ASSERT_FALSE(m_menu.m_fullScreen);
    ASSERT_EQ(gQXScaleX, 1.0f);
    Activate(kPlay); // hidden under the options screen: it cannot be pressed
    ASSERT_EQ(gFadeMode, Shown);

    // Leave for a level and come back, as the state loop does.
    Leave();
    EXPECT_TRUE(m_menu.m_objects.empty());
    EXPECT_EQ(m_menu.m_soundSystem, nullptr);
    EXPECT_EQ(gFadeMode, FadeIn);
    m_menu.Load();
    m_menu.Initialize();

    EXPECT_EQ(gQXScaleX, 1.0f) << "the window the player chose became full screen";
    EXPECT_EQ(ShownObjects(), kMainMenu) << "sub-screens closed, logo hidden";
    EXPECT_EQ(Object(kMenuPlay)->GetSprite()->m_tint.g, 0.5f);
    EXPECT_EQ(m_menu.m_fade, 0.0f);

    Frame({}, kNowhere);
    EXPECT_FALSE(m_menu.m_fullScreen) << "the switch shows the window";
    EXPECT_EQ(Object(kMenuFullScreen)->GetSprite()->m_texOffset.u, 0.0f);
    EXPECT_EQ(gFadeMode, FadeIn);
    EXPECT_NEAR(m_menu.m_fade, 0.06f, 1e-5f);
    EXPECT_LE(Brightness(kTitle), 3) << "the background starts all but transparent";
    for (int i = 0; i < 30 && gFadeMode != Shown; ++i)
        Frame({}, kNowhere);
    EXPECT_EQ(gFadeMode, Shown);
    EXPECT_NEAR(gVolume, 0.7f, 1e-6f) << "no splash: the volume is kept";
    Activate(kOptions);
    EXPECT_NEAR(PositionOf(kMenuVolumeKnob).x, 100.0f, 1e-4f);

    // One click back to full screen, which the next entry keeps.
    Activate(kFullScreenBtn);
    EXPECT_TRUE(m_menu.m_fullScreen);
    Leave();
    m_menu.Load();
    m_menu.Initialize();
    EXPECT_FLOAT_EQ(gQXScaleX, m_fullScale);
}
// A refused level's reason is posted before the menu comes back: a band across the bottom of the screen
// shows it from the first frame after the level (fade-in included) for the notice's frames, then the
// screen is as before. A line too wide for the screen runs on in a second row; leaving the menu early
// ends the notice.
TEST_F(MenuTest, ARefusedLevelsReasonShowsAtTheBottomForAFewSeconds)
{
    ToMainMenu();
    Frame({}, kNowhere);
    const int bottomRowBefore = TextPixels(-300, -276), secondRowBefore = TextPixels(-270, -250);
    Leave();

    const std::string reason =
        "Level refused: Data\\Levels\\Level_1.txt, line 3: the cell at row 2, column 1 has code 7";
    MenuNoticePost(reason);
    EXPECT_EQ(MenuNoticeText(), reason);
    Enter(FadeIn);
    Frame({}, kNowhere);
    EXPECT_GT(TextPixels(-300, -276), bottomRowBefore + 200) << "shown during the fade-in";
    EXPECT_LE(TextPixels(-270, -250), secondRowBefore) << "one row";
    for (int i = 1; i < kMenuNoticeFrames / 2; ++i)
        Frame({}, kNowhere);
    EXPECT_GT(TextPixels(-300, -276), bottomRowBefore + 200) << "still there after half its time";
    for (int i = kMenuNoticeFrames / 2; i < kMenuNoticeFrames - 1; ++i)
        Frame({}, kNowhere);
    EXPECT_EQ(MenuNoticeText(), reason);
    Frame({}, kNowhere);
    EXPECT_EQ(MenuNoticeText(), "") << "ended after " << kMenuNoticeFrames << " frames";
    Frame({}, kNowhere);
    EXPECT_EQ(TextPixels(-300, -276), bottomRowBefore);

    // Too wide for one row: the words run on; leaving the menu ends the notice.
    Leave();
    std::string wide = "Level refused:";
    for (int i = 0; i < 30; ++i)
        wide += " word" + std::to_string(i);
    MenuNoticePost(wide);
    Enter(FadeIn);
    Frame({}, kNowhere);
    EXPECT_GT(TextPixels(-300, -276), bottomRowBefore + 200);
    EXPECT_GT(TextPixels(-270, -250), secondRowBefore + 200) << "a second row";
    Leave();
    EXPECT_EQ(MenuNoticeText(), "");
    Enter(FadeIn);
    Frame({}, kNowhere);
    EXPECT_LE(TextPixels(-270, -250), secondRowBefore) << "not shown again";
}
} // namespace
