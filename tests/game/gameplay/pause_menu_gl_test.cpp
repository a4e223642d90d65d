// The pause menu on a real level, driven through the key snapshots and the cursor: Escape twice leaves
// the game as it was, the items follow the camera, the hover is strict at an item's edge, the volume
// slider's knob starts at the player's volume, changes it only when moved, gives 0.54 and 0.14 at its
// ends and is carried along by a sideways room change, and the clicks: exit then No, exit then Yes, main
// menu, resume, and clicks after the stairs.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/flashlight.h"
#include "game/gameplay/pause_menu.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/templates.h"
#include "game/objects/win_obj.h"

#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"
#include "engine/system/input.h"
#include "engine/system/system.h"

#include <SDL.h>

#include <vector>

namespace gameplay_test
{
namespace
{
// Four rooms in a row; a walker, a spitter and a projectile trap in the start room.
const char kMap[] = "1 4\n4 0 0 0\n";
const char kHurdles[] = "1 1 0 1 0 0\n1 -3 2\n1 3 2\n1 2 -2\n";

class PauseMenuTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
        WriteLevel(1, kMap, kHurdles);
        Enter(Level1);
    }

    GameObject* Slot(std::size_t slot) { return m_level.m_objects[slot]; }
    QXVec2 At(std::size_t slot) { return Slot(slot)->m_transform->m_position; }

    // Cursor on world (x, y) (camera at the origin unless moved); one frame with these keys.
    void FrameWith(std::initializer_list<std::uint8_t> keys, float x, float y)
    {
        float cx = 0.0f, cy = 0.0f;
        QXGfxGetCamPosition(&cx, &cy);
        CursorAtWorld(x, y, cx, cy);
        Keys(keys);
        Frame();
    }

    // Hover over the item in one frame, click it in the next (the click acts on the last hover).
    void Click(std::size_t slot)
    {
        const QXVec2 p = At(slot);
        FrameWith({}, p.x, p.y);
        ASSERT_EQ(m_level.m_hovered, slot);
        FrameWith({kLButton}, p.x, p.y);
    }

    void OpenMenu()
    {
        Keys({kEscape});
        Frame();
        ASSERT_TRUE(m_level.m_paused);
    }

    // What the gameplay moves each frame, to compare before and after a pause.
    std::vector<double> Snapshot()
    {
        std::vector<double> v;
        for (std::size_t i = m_level.m_slotCount; i < m_level.m_objects.size(); ++i)
        {
            GameObject* o = m_level.m_objects[i];
            v.push_back(o->m_transform->m_position.x);
            v.push_back(o->m_transform->m_position.y);
            v.push_back(o->m_transform->m_z);
            if (o->m_type == "EnemyWithProjectile" || o->m_type == "Enemy")
                v.push_back(static_cast<Enemy*>(o)->m_fireCooldown);
            if (o->m_type == "TrapWithProjectile")
                v.push_back(static_cast<Item*>(o)->m_fireCooldown);
            if (o->m_type == "Projectile")
                v.push_back(static_cast<Projectile*>(o)->m_active);
        }
        Player* p = m_level.GetPlayer();
        for (double x : {double(p->m_transform->m_position.x), double(p->m_transform->m_position.y),
                         double(p->m_battery), double(p->m_health), p->m_trapCooldown,
                         double(m_level.GetFlashlight()->aim_), double(gVolume)})
            v.push_back(x);
        return v;
    }
};

TEST_F(PauseMenuTest, EscapeTwiceLeavesTheGameAsItWas)
{
    RunUntilShown();
    Keys({kLButton});
    Frame(); // the light on, so the battery drains while playing
    ASSERT_TRUE(m_level.GetFlashlight()->on_);
    const std::vector<double> before = Snapshot();

    OpenMenu();
    for (int i = 0; i < 30; ++i)
        FrameWith({kKeyD, kKeyW}, 150.0f + i, -100.0f);
    EXPECT_EQ(Snapshot(), before) << "something moved while paused";
    EXPECT_EQ(At(kSlotResume).y, 245.0f) << "the items are laid out while paused";

    Keys({kEscape});
    Frame();
    EXPECT_FALSE(m_level.m_paused);
    EXPECT_NE(Snapshot(), before) << "play goes on";
}

TEST_F(PauseMenuTest, LosingTheFocusOpensTheMenuAndKeepsItOpen)
{
    // The event handed to the input module as the pump would; the shared test server's own focus
    // changes are not pumped, so they cannot interfere.
    auto focus = [](Uint8 change)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = change;
        e.window.windowID = SDL_GetWindowID(gQXWindowHandle);
        QXInputHandleEvent(&e);
    };
    // The snapshot as the running game takes it.
    auto deviceFrame = [this]
    {
        QXInputUpdate();
        Frame();
    };
    RunUntilShown();
    QXInputReset();
    deviceFrame();
    ASSERT_FALSE(m_level.m_paused);
    const std::vector<double> before = Snapshot();
    for (int round = 0; round < 2; ++round) // a second loss while paused leaves it open
    {
        SCOPED_TRACE(round);
        focus(SDL_WINDOWEVENT_FOCUS_LOST);
        deviceFrame();
        EXPECT_TRUE(m_level.m_paused);
        for (int i = 0; i < 10; ++i)
            deviceFrame();
        EXPECT_TRUE(m_level.m_paused);
    }
    EXPECT_EQ(Snapshot(), before) << "something moved while paused";
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    deviceFrame();
    EXPECT_TRUE(m_level.m_paused) << "coming back leaves the menu to the player";
    QXInputReset();
}

TEST_F(PauseMenuTest, ItemsFollowTheCameraAndTheHoverIsStrict)
{
    OpenMenu();
    QXGfxSetCamPosition(800.0f, -600.0f);
    FrameWith({}, 0.0f, 0.0f);
    const struct
    {
        std::size_t slot;
        QXVec2 at;
    } items[] = {{kSlotPauseLayout, {800.0f, -600.0f}},
                 {kSlotMainMenuBtn, {800.0f, -550.0f}},
                 {kSlotFullscreenBtn, {930.0f, -405.0f}},
                 {kSlotExitBtn, {800.0f, -625.0f}},
                 {kSlotResume, {800.0f, -355.0f}}};
    for (const auto& item : items)
    {
        EXPECT_EQ(At(item.slot).x, item.at.x) << item.slot;
        EXPECT_EQ(At(item.slot).y, item.at.y) << item.slot;
    }
    EXPECT_EQ(At(kSlotVolumeBtn).y, -480.0f);

    // The main-menu button is 200 by 70 about (800, -550): its edges themselves are outside.
    const struct
    {
        float x, y;
        bool over;
    } cursor[] = {{899.0f, -550.0f, true},  {900.0f, -550.0f, false}, {701.0f, -516.0f, true},
                  {700.0f, -550.0f, false}, {800.0f, -515.0f, false}, {800.0f, -585.0f, false}};
    for (const auto& c : cursor)
    {
        FrameWith({}, c.x, c.y);
        EXPECT_EQ(m_level.m_hovered == kSlotMainMenuBtn, c.over) << c.x << ", " << c.y;
        if (!c.over)
        {
            EXPECT_EQ(m_level.m_hovered, m_level.m_objects.size());
        }
    }
}

TEST_F(PauseMenuTest, VolumeKnobStartsAtThePlayersVolumeWithinItsBar)
{
    // The knob's offset is 500 v - 100 held within -30 to 170; the volume stays the player's, also
    // through a hover and a hold that does not move the knob.
    const struct
    {
        float volume, knob;
    } cases[] = {{0.5f, 150.0f}, {0.3f, 50.0f}, {1.0f, 170.0f}, {0.0f, -30.0f}, {0.14f, -30.0f}};
    for (const auto& c : cases)
    {
        gVolume = c.volume;
        RestartLevel();
        Keys({});
        Frame();
        EXPECT_NEAR(At(kSlotVolumeBtn).x, c.knob, 1e-4f) << c.volume;
        OpenMenu();
        const QXVec2 knob = At(kSlotVolumeBtn);
        FrameWith({}, knob.x + 20.0f, knob.y);
        ASSERT_EQ(m_level.m_hovered, kSlotVolumeBtn);
        FrameWith({kLButton}, knob.x + 20.0f, knob.y);
        FrameWith({kLButton}, knob.x + 20.0f, knob.y);
        FrameWith({}, knob.x + 20.0f, knob.y);
        EXPECT_EQ(gVolume, c.volume) << "taking hold of the knob changed the volume";
        EXPECT_EQ(At(kSlotVolumeBtn).x, knob.x);
        Keys({kEscape});
        Frame();
    }
}

TEST_F(PauseMenuTest, VolumeSliderEndsAt0point54And0point14AndMovesWithTheCursor)
{
    OpenMenu();
    const struct
    {
        const char* end;
        float dragTo; // world x of the cursor in one frame's drag, past the end
        float knob, volume;
    } ends[] = {
        {"right", 250.0f, 170.0f, 0.54f},
        {"left", -200.0f, -30.0f, 0.14f},
        // As far as a room's move of the camera: still a drag, which stops at the end.
        {"far right", 400.0f, 170.0f, 0.54f},
        {"far left", -600.0f, -30.0f, 0.14f},
    };
    for (const auto& e : ends)
    {
        const QXVec2 knob = At(kSlotVolumeBtn);
        FrameWith({}, knob.x, knob.y);
        ASSERT_EQ(m_level.m_hovered, kSlotVolumeBtn);
        FrameWith({kLButton}, knob.x, knob.y);
        FrameWith({kLButton}, e.dragTo, knob.y);
        EXPECT_EQ(At(kSlotVolumeBtn).x, e.knob) << e.end;
        EXPECT_NEAR(gVolume, e.volume, 1e-6f) << e.end << ": the volume leaves the slider's range";
        EXPECT_EQ(m_level.m_hovered, m_level.m_objects.size()) << "the drag ends at the " << e.end;
        // The frame after, the knob rests at the end and the volume is the slider's.
        FrameWith({kLButton}, e.dragTo + 300.0f, 250.0f);
        EXPECT_EQ(At(kSlotVolumeBtn).x, e.knob) << e.end;
        EXPECT_NEAR(gVolume, e.volume, 1e-6f) << e.end;
        FrameWith({}, 0.0f, 250.0f);
    }

    // Taken hold of 20 units right of its centre: it moves as far as the cursor does.
    FrameWith({}, -10.0f, 120.0f);
    FrameWith({kLButton}, -10.0f, 120.0f);
    FrameWith({kLButton}, 90.0f, 120.0f);
    EXPECT_EQ(At(kSlotVolumeBtn).x, 70.0f);
    EXPECT_NEAR(gVolume, 0.34f, 1e-6f);
}

TEST_F(PauseMenuTest, KnobIsCarriedAlongWhenTheCameraMovesARoomSideways)
{
    Keys({});
    Frame();
    for (float cam : {800.0f, 1600.0f, 800.0f})
    {
        QXGfxSetCamPosition(cam, 0.0f);
        Keys({});
        Frame();
        EXPECT_EQ(At(kSlotVolumeBtn).x, cam + 150.0f);
        EXPECT_EQ(gVolume, 0.5f) << "camera at " << cam;
    }
}

TEST_F(PauseMenuTest, ExitThenNoHidesTheConfirmationExitThenYesQuits)
{
    OpenMenu();
    for (std::size_t slot : {kSlotYes, kSlotNo, kSlotConfirm})
        ASSERT_TRUE(Slot(slot)->IsHidden());

    Click(kSlotExitBtn);
    const QXVec2 exit = At(kSlotExitBtn);
    const struct
    {
        std::size_t slot;
        float dx;
    } shown[] = {{kSlotYes, -100.0f}, {kSlotNo, 100.0f}, {kSlotConfirm, 0.0f}};
    for (const auto& s : shown)
    {
        EXPECT_FALSE(Slot(s.slot)->IsHidden()) << s.slot;
        EXPECT_EQ(At(s.slot).x, exit.x + s.dx) << s.slot;
        EXPECT_EQ(At(s.slot).y, exit.y - 50.0f) << s.slot;
    }

    // The confirmation stays through Resume and closing the menu, until No.
    Click(kSlotResume);
    EXPECT_FALSE(m_level.m_paused);
    OpenMenu();
    EXPECT_FALSE(Slot(kSlotNo)->IsHidden());

    Click(kSlotNo);
    for (std::size_t slot : {kSlotYes, kSlotNo, kSlotConfirm})
        EXPECT_TRUE(Slot(slot)->IsHidden()) << slot;
    EXPECT_EQ(gNextState, Level1);

    Click(kSlotExitBtn);
    Click(kSlotYes);
    EXPECT_EQ(gNextState, Quit);
}

TEST_F(PauseMenuTest, MainMenuButtonAsksForTheMenu)
{
    OpenMenu();
    Click(kSlotMainMenuBtn);
    EXPECT_EQ(gNextState, Menu);
}

TEST_F(PauseMenuTest, AfterTheStairsAClickWhereAnItemLiesStillActs)
{
    RunUntilShown();
    WinObj* stairs = m_level.GetStairs();
    stairs->m_transform->m_position = {0.0f, 0.0f};
    Keys({});
    Frame();
    ASSERT_TRUE(stairs->m_reached);
    ASSERT_FALSE(m_level.m_paused);

    // Not drawn: the pause layout's panel would darken the screen's middle; only the win screen does.
    const auto closed = QXTestReadPixel(400, 300 - 50);
    m_level.m_paused = true;
    Frame();
    const auto open = QXTestReadPixel(400, 300 - 50);
    m_level.m_paused = false;
    EXPECT_NE(closed, open) << "the pause items look the same drawn and not drawn";

    Click(kSlotExitBtn);
    EXPECT_FALSE(Slot(kSlotYes)->IsHidden());
    Click(kSlotMainMenuBtn);
    EXPECT_EQ(gNextState, Menu);
}
} // namespace
} // namespace gameplay_test
