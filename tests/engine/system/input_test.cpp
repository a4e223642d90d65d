// Snapshot rules, fed from an input script so that no device is read.
#include "engine/system/input.h"

#include "engine/system/input_script.h"
#include "engine/system/system.h"

#include <gtest/gtest.h>

namespace
{
class InputTest : public ::testing::Test
{
  protected:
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
        gQXScaleX = gQXScaleY = 1.0f;
        gQXWindowExists = 0;
    }
    QXInputScript script_;
};

TEST_F(InputTest, ResetClearsSnapshotsAndCursor)
{
    Use("@0 down A LBUTTON; cursor 30 40\n");
    QXInputUpdate();
    QXInputUpdate();
    ASSERT_TRUE(QXInputCheckPrev('A'));
    QXInputReset();
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(gQXKeyCurr[k] | gQXKeyPrev[k], 0) << k;
    EXPECT_EQ(gQXCursorX | gQXCursorY | gQXCursorDeltaX | gQXCursorDeltaY, 0);
}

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
        EXPECT_EQ(QXInputCheckPrev('A'), f >= 1 && f <= 3);
        EXPECT_EQ(gQXKeyCurr['A'], e.aCurr ? 0x80 : 0);
    }
}

TEST_F(InputTest, OnlyBitSevenCounts)
{
    QXInputReset();
    gQXKeyCurr['Q'] = 0x7F;
    gQXKeyPrev['Q'] = 0x81;
    EXPECT_FALSE(QXInputCheckCurr('Q'));
    EXPECT_TRUE(QXInputCheckPrev('Q'));
    EXPECT_TRUE(QXInputCheckReleased('Q'));
}

TEST_F(InputTest, CursorDeltaAndFullScreenConversion)
{
    Use("@0 cursor 960 540\n@1 cursor 1920 1080\n@2 cursor -7 -3\n@3 cursor 959 541\n");
    gQXScaleX = 2.4f;
    gQXScaleY = 1.8f;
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
        EXPECT_EQ(gQXCursorDeltaX, frames[f].rawDx);
        EXPECT_EQ(gQXCursorDeltaY, frames[f].rawDy);
    }
}

TEST_F(InputTest, ScriptCloseMarksTheWindowClosed)
{
    Use("@1 close\n");
    gQXWindowExists = 1;
    QXInputUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 1);
    QXInputUpdate();
    EXPECT_EQ(QXSysDoesWindowExist(), 0);
}
} // namespace
