// Snapshot rules, fed from an input script so that no device is read, and presses that arrive as events
// (pushed into SDL's queue, no window: nothing is held down behind them).
#include "engine/system/input.h"

#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The input code is handed a pointer to script_, so the script is a member that lasts through the
// whole test body and is detached in TearDown before it is destroyed.
class InputTest : public ::testing::Test
{
  protected:
    // Parses the text, makes it the input source and resets. After that the first QXInputUpdate
    // plays frame 0 and each further one plays the next frame. It returns void because ASSERT_TRUE
    // leaves the function it stands in with a plain return.
    void Use(const char* text)
    {
        int line = 0;
        std::string fault;
        ASSERT_TRUE(QXInputScriptParse(text, &script_, &line, &fault)) << fault;
        QXInputUseScript(&script_);
        QXInputReset();
    }
    void TearDown() override
    {
        QXInputUseScript(nullptr);
        // Scale and window flag are globals that outlive the fixture, so they go back to their
        // neutral values for the next test.
        gQXScaleX = gQXScaleY = 1.0f;
        gQXWindowExists = 0;
    }
    QXInputScript script_;
};

TEST_F(InputTest, ResetClearsSnapshotsAndCursor)
{
    Use("@0 down A LBUTTON; cursor 30 40\n");
    QXInputUpdate();
    // The second update moves the held key into the previous snapshot, so the reset has something
    // to clear in both.
    QXInputUpdate();
    ASSERT_TRUE(QXInputCheckPrev('A'));
    QXInputReset();
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(gQXKeyCurr[k] | gQXKeyPrev[k], 0) << k;
    // The OR of the four values is zero only when each of them is zero.
    EXPECT_EQ(gQXCursorX | gQXCursorY | gQXCursorDeltaX | gQXCursorDeltaY, 0);
}

// The two keys overlap on purpose: in frame 3 A is just released while Enter is merely held, so an
// edge of one key must not show up on the other.
TEST_F(InputTest, PressHoldAndReleaseOverFrames)
{
    // Frame:         0    1    2    3    4
    // A:            down down down up   up
    // Enter:         -    -   down down  up
    Use("@0 down A\n@2 down RETURN\n@3 up A\n@4 up RETURN\n");
    struct Expect
    {
        bool aCurr, aTriggered, aReleased, enterTriggered, enterReleased;
    } frames[] = {
        {true, true, false, false, false}, // first frame after a reset: a held key counts as just pressed
        {true, false, false, false, false}, {true, false, false, true, false},
        {false, false, true, false, false}, {false, false, false, false, true},
    };
    for (int f = 0; f < 5; ++f)
    {
        SCOPED_TRACE(f);
        QXInputUpdate();
        const Expect& e = frames[f];
        EXPECT_EQ(QXInputCheckCurr('A'), e.aCurr);
        EXPECT_EQ(QXInputCheckTriggered('A'), e.aTriggered);
        EXPECT_EQ(QXInputCheckReleased('A'), e.aReleased);
        EXPECT_EQ(QXInputCheckTriggered(0x0D), e.enterTriggered);
        EXPECT_EQ(QXInputCheckReleased(0x0D), e.enterReleased);
        // A is down in frames 0 to 2, so the previous snapshot has it one frame later, in 1 to 3.
        EXPECT_EQ(QXInputCheckPrev('A'), f >= 1 && f <= 3);
        EXPECT_EQ(gQXKeyCurr['A'], e.aCurr ? 0x80 : 0);
    }
}

TEST_F(InputTest, OnlyBitSevenCounts)
{
    QXInputReset();
    // 0x7F sets every bit but the seventh and must read as up; 0x81 has the seventh and a stray
    // low bit and must read as down. Together they make a release.
    gQXKeyCurr['Q'] = 0x7F;
    gQXKeyPrev['Q'] = 0x81;
    EXPECT_FALSE(QXInputCheckCurr('Q'));
    EXPECT_TRUE(QXInputCheckPrev('Q'));
    EXPECT_TRUE(QXInputCheckReleased('Q'));
}

TEST_F(InputTest, CursorDeltaAndFullScreenConversion)
{
    Use("@0 cursor 960 540\n@1 cursor 1920 1080\n@2 cursor -7 -3\n@3 cursor 959 541\n");
    // The script gives client pixels. These factors map 1920 by 1080 onto 800 by 600, so 960 / 2.4
    // = 400 and 540 / 1.8 = 300.
    gQXScaleX = 2.4f;
    gQXScaleY = 1.8f;
    // The design delta is the client delta scaled, not the difference of two truncated positions.
    // In the last frame 966 / 2.4 = 402.5 gives 402, while 399 - (-2) would give 401. The first
    // delta equals the position because the reset put the cursor at 0, 0.
    struct Expect
    {
        int x, y, dx, dy; // design pixels
        int rawDx, rawDy; // client pixels
    } frames[] = {
        {400, 300, 400, 300, 960, 540},
        {800, 600, 400, 300, 960, 540},
        {-2, -1, -802, -601, -1927, -1083}, // outside the window, unclamped; truncated toward zero
        {399, 300, 402, 302, 966, 544},     // real fractions still truncate
    };
    for (int f = 0; f < 4; ++f)
    {
        SCOPED_TRACE(f);
        QXInputUpdate();
        int x = 0, y = 0, dx = 0, dy = 0;
        QXInputGetCursorPosition(&x, &y);
        QXInputGetCursorPositionDelta(&dx, &dy);
        EXPECT_EQ(x, frames[f].x);
        EXPECT_EQ(y, frames[f].y);
        EXPECT_EQ(dx, frames[f].dx);
        EXPECT_EQ(dy, frames[f].dy);
        // The globals keep the delta in client pixels; only the getter above converts it.
        EXPECT_EQ(gQXCursorDeltaX, frames[f].rawDx);
        EXPECT_EQ(gQXCursorDeltaY, frames[f].rawDy);
    }
}

TEST_F(InputTest, CursorDeltaAcrossTheWholeIntRangeIsHeldAtItsEnds)
{
    Use("@1 cursor 2147483647 -2147483648\n@2 cursor -2147483648 2147483647\n@3 cursor -2147483647 0\n");
    // In frame 2 x moves by -4294967295 and y by 4294967295, neither of which fits an int, so both
    // are held at the ends. Frame 3 then measures from the true position: -2147483647 -
    // (-2147483648) = 1.
    struct Expect
    {
        int dx, dy;
    } frames[] = {{0, 0}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {1, -INT_MAX}};
    for (int f = 0; f < 4; ++f)
    {
        SCOPED_TRACE(f);
        QXInputUpdate();
        EXPECT_EQ(gQXCursorDeltaX, frames[f].dx);
        EXPECT_EQ(gQXCursorDeltaY, frames[f].dy);
    }
}

TEST_F(InputTest, ScriptCloseMarksTheWindowClosed)
{
    Use("@1 close\n");
    // No window is created here, so the flag is set by hand to give the close something to clear.
    // The first update plays frame 0 and leaves it set; the second reaches the close.
    gQXWindowExists = 1;
    QXInputUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 1);
    QXInputUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 0);
}

// A press and its release that arrive in one pump, as a touchpad tap or a fast typist makes them.
class InputEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // With no script selected, the snapshots take what the SDL queue delivers.
        QXInputUseScript(nullptr);
        QXInputReset();
    }
    void TearDown() override
    {
        // Tests of this fixture select scripts that are locals of the test body, so none may stay
        // selected once the body has ended.
        QXInputUseScript(nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Only the scancode is filled in and the key symbol stays zero, so the expected codes must
    // follow from the scancode. Repeat stays zero too, which marks a fresh press. SDL copies the
    // event into its queue, so a local is enough.
    static void PushKey(Uint32 type, SDL_Scancode scancode)
    {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        SDL_PushEvent(&e);
    }
    static void PushButton(Uint32 type, Uint8 button)
    {
        SDL_Event e{};
        e.type = type;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.button = button;
        SDL_PushEvent(&e);
    }
    // A frame's end and the next frame's snapshot, as the state loop runs them.
    static void NextFrame()
    {
        // The pump has to come first: it takes the queued events in, and the snapshot then shows
        // them. The other way round they would appear a frame late.
        QXSysUpdate();
        QXInputUpdate();
    }
};

TEST_F(InputEventsTest, TapInOnePumpIsJustPressedThenJustReleased)
{
    struct Tap
    {
        const char* name;
        std::uint8_t code;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*push)();
    } taps[] = {
        {"Q", 0x51, [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q); PushKey(SDL_KEYUP, SDL_SCANCODE_Q); }},
        {"keypad Enter", 0x0D,
         [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER); PushKey(SDL_KEYUP, SDL_SCANCODE_KP_ENTER); }},
        {"Escape", 0x1B, [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE); PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE); }},
        {"7", 0x37, [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_7); PushKey(SDL_KEYUP, SDL_SCANCODE_7); }},
        {"F3", 0x72, [] { PushKey(SDL_KEYDOWN, SDL_SCANCODE_F3); PushKey(SDL_KEYUP, SDL_SCANCODE_F3); }},
        {"left button", 0x01,
         [] { PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }},
        {"right button", 0x02,
         [] { PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT); PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT); }},
    };
    for (const Tap& t : taps)
    {
        SCOPED_TRACE(t.name);
        // Gives the tap a previous snapshot with the key up, without which it would not count as
        // just pressed.
        NextFrame();
        t.push();
        NextFrame();
        EXPECT_TRUE(QXInputCheckTriggered(t.code));
        // Exactly one code may be down, so keypad Enter must show as 0x0D and as nothing else.
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(QXInputCheckCurr(static_cast<std::uint8_t>(k)), k == t.code) << k;
        NextFrame();
        EXPECT_TRUE(QXInputCheckReleased(t.code));
        // One more frame moves the release out of the previous snapshot too, leaving the key up in
        // both for the next tap.
        NextFrame();
        EXPECT_FALSE(QXInputCheckPrev(t.code) || QXInputCheckCurr(t.code));
    }
}

TEST_F(InputEventsTest, PressesAndReleasesWithinOneFrameAreTakenInOrder)
{
    // Builds a callable that pushes the event later. It captures by value because the parameters
    // are gone by the time it runs.
    auto key = [](Uint32 type, SDL_Scancode sc) { return [=] { PushKey(type, sc); }; };
    // What SDL sends while a key is held: another key down with repeat set. It must not count as a
    // new press, or the tap with repeats would show more than one d.
    auto repeat = []
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = 1;
        e.key.keysym.scancode = SDL_SCANCODE_Q;
        SDL_PushEvent(&e);
    };
    auto click = [](Uint32 type) { return [=] { PushButton(type, SDL_BUTTON_LEFT); }; };
    const auto qDown = key(SDL_KEYDOWN, SDL_SCANCODE_Q), qUp = key(SDL_KEYUP, SDL_SCANCODE_Q);
    // Each change of a code gets a snapshot of its own, in the order of the events. A double tap
    // therefore reads d, u, d, u and then the live u. The two Enter keys share one code, so their
    // four events make only one press and one release.
    struct Case
    {
        const char* name;
        std::uint8_t code;
        std::vector<std::function<void()>> before; // pumped in an earlier frame
        std::vector<std::function<void()>> events; // all in one pump
        const char* snapshots; // the code in the following snapshots (d down, u up) until the live state,
                               // which pushed events leave up, takes over
    } cases[] = {
        {"double tap", 0x51, {}, {qDown, qUp, qDown, qUp}, "duduu"},
        {"triple tap", 0x51, {}, {qDown, qUp, qDown, qUp, qDown, qUp}, "dududuu"},
        {"double click",
         0x01,
         {},
         {click(SDL_MOUSEBUTTONDOWN), click(SDL_MOUSEBUTTONUP), click(SDL_MOUSEBUTTONDOWN),
          click(SDL_MOUSEBUTTONUP)},
         "duduu"},
        {"held key let go and pressed again", 0x51, {qDown}, {qUp, qDown}, "ud"},
        {"tap with a repeat between", 0x51, {}, {qDown, repeat, repeat, qUp}, "duu"},
        {"both Enter keys, let go in turn",
         0x0D,
         {},
         {key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER),
          key(SDL_KEYUP, SDL_SCANCODE_RETURN), key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER)},
         "duu"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops whatever the case before left held or waiting, so that each case starts with all
        // keys up.
        QXInputReset();
        for (const auto& e : c.before)
            e();
        // Takes in the earlier events and is not recorded; for the held key this is the snapshot
        // that shows it down.
        NextFrame();
        for (const auto& e : c.events)
            e();
        std::string seen;
        // The expected string also sets how many frames run, one for each letter.
        for (const char* s = c.snapshots; *s; ++s)
        {
            NextFrame();
            seen += QXInputCheckCurr(c.code) ? 'd' : 'u';
        }
        EXPECT_EQ(seen, c.snapshots);
    }
}

TEST_F(InputEventsTest, ABurstBeyondTheLatchFoldsAwayAndEndsUp)
{
    NextFrame();
    for (int i = 0; i < 20; ++i)
    {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_E);
        PushKey(SDL_KEYUP, SDL_SCANCODE_E);
    }
    int presses = 0, releases = 0;
    // Twenty taps are 40 changes, and at one change per snapshot 50 frames would show them all if
    // none were folded. Eight presses and eight releases come out, so the rest goes in pairs and
    // the key is not left held.
    for (int i = 0; i < 50; ++i)
    {
        NextFrame();
        presses += QXInputCheckTriggered('E');
        releases += QXInputCheckReleased('E');
    }
    EXPECT_EQ(presses, 8);
    EXPECT_EQ(releases, 8);
    EXPECT_FALSE(QXInputCheckCurr('E'));
}

TEST_F(InputEventsTest, FocusLossIsSeenInOneSnapshotAndNeverInAScriptedRun)
{
    auto loseFocus = []
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    };
    NextFrame();
    EXPECT_FALSE(QXInputCheckFocusLost());
    loseFocus();
    NextFrame();
    EXPECT_TRUE(QXInputCheckFocusLost());
    // The loss lasts for one snapshot; a further update without a new event clears it.
    NextFrame();
    EXPECT_FALSE(QXInputCheckFocusLost());

    QXInputScript script;
    int line = 0;
    std::string fault;
    ASSERT_TRUE(QXInputScriptParse("@0 down W\n", &script, &line, &fault)) << fault;
    QXInputUseScript(&script);
    // The event is pumped while the script is selected, so it is taken from the queue but not
    // reported.
    loseFocus();
    NextFrame();
    EXPECT_FALSE(QXInputCheckFocusLost());
    QXInputUseScript(nullptr);
    NextFrame();
    EXPECT_FALSE(QXInputCheckFocusLost()) << "a loss during the script is not kept for later";
}

TEST_F(InputEventsTest, ScriptedRunSeesOnlyItsScript)
{
    QXInputScript script;
    int line = 0;
    std::string fault;
    ASSERT_TRUE(QXInputScriptParse("@1 down E\n", &script, &line, &fault)) << fault;
    QXInputUseScript(&script);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    // Plays frame 0, where the script holds nothing, while the pump takes in the pushed Q and
    // click. The next call reaches frame 1 and its E.
    NextFrame();
    EXPECT_FALSE(QXInputCheckCurr(0x51) || QXInputCheckCurr(0x01));
    NextFrame();
    EXPECT_TRUE(QXInputCheckTriggered(0x45));
    EXPECT_FALSE(QXInputCheckCurr(0x51) || QXInputCheckCurr(0x01));

    // Presses made while the script ran are not kept for the devices either.
    QXInputUseScript(nullptr);
    // Takes a snapshot without pumping, so a key seen here could only be one kept from the
    // scripted frames.
    QXInputUpdate();
    EXPECT_FALSE(QXInputCheckCurr(0x51) || QXInputCheckCurr(0x01));
}
} // namespace
