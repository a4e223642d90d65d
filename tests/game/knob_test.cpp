// The volume knobs: where each stands for a volume and what volume it gives there, held within 0..1 and
// within its bar; and the drag, which moves a knob only as far as the cursor moves after taking hold.
#include "game/gameplay/pause_menu.h"
#include "game/knob.h"

#include <gtest/gtest.h>

namespace
{
TEST(VolumeKnobs, EachKnobStandsForTheVolumeWithinItsBarAndGivesOnlyVolumesFrom0To1)
{
    const struct
    {
        float volume;
        float menuX, pauseOffset; // where the knobs stand for it
        float menuVolume;         // what the Options knob gives back there
    } cases[] = {
        {0.0f, 30.0f, -30.0f, 0.0f},   {0.5f, 80.0f, 150.0f, 0.5f},   {1.0f, 130.0f, 170.0f, 1.0f},
        {0.14f, 44.0f, -30.0f, 0.14f}, {0.54f, 84.0f, 170.0f, 0.54f}, {0.3f, 60.0f, 50.0f, 0.3f},
        {-0.3f, -0.0f, -30.0f, 0.0f},  {1.7f, 130.0f, 170.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(MenuKnobX(c.volume), c.menuX, 1e-4f);
        EXPECT_NEAR(PauseKnobOffset(c.volume), c.pauseOffset, 1e-4f);
        EXPECT_NEAR(MenuKnobVolume(MenuKnobX(c.volume)), c.menuVolume, 1e-6f);
    }
    // Anywhere on the Options bar, and past it, the volume stays within 0..1.
    for (float x : {-30.0f, 0.0f, 29.0f, 30.0f, 130.0f, 500.0f, -500.0f})
    {
        EXPECT_GE(MenuKnobVolume(x), 0.0f) << x;
        EXPECT_LE(MenuKnobVolume(x), 1.0f) << x;
    }
    EXPECT_NEAR(VolumeFromKnob(PauseKnobOffset(0.3f)), 0.3f, 1e-6f);
}

TEST(VolumeKnobs, ADragMovesTheKnobAsFarAsTheCursorWithinTheBarAndSettlesOnce)
{
    // Frame by frame; the knob is taken hold of where the previous frame's cursor stood.
    KnobDrag drag;
    float knob = 50.0f;
    float previous = 60.0f;
    const struct
    {
        bool held;
        float cursor;
        float knob;
        bool moved, settled;
    } frames[] = {
        {false, 60.0f, 50.0f, false, false}, // hovering
        {true, 60.0f, 50.0f, false, false},  // taking hold 10 right of the centre moves nothing
        {true, 60.0f, 50.0f, false, false},  // nor does holding still
        {true, 70.0f, 60.0f, true, false},   // the knob keeps the grab's offset
        {true, 200.0f, 130.0f, true, false}, // and stops at the bar's end
        {true, 300.0f, 130.0f, false, false},
        {false, 300.0f, 130.0f, false, true}, // let go after a move: settled, once
        {false, 300.0f, 130.0f, false, false},
        {true, 300.0f, 130.0f, false, false}, // a hold that moves nothing settles nothing
        {false, 100.0f, 130.0f, false, false},
        {true, 80.0f, 110.0f, true, false}, // pressed and moved in one frame: the move counts
        {true, -500.0f, -30.0f, true, false},
        {false, -500.0f, -30.0f, false, true},
    };
    int n = 0;
    for (const auto& f : frames)
    {
        const KnobStep step = drag.Follow(f.held, previous, f.cursor, -30.0f, 130.0f, &knob);
        EXPECT_EQ(knob, f.knob) << "frame " << n;
        EXPECT_EQ(step.moved, f.moved) << "frame " << n;
        EXPECT_EQ(step.settled, f.settled) << "frame " << n;
        previous = f.cursor;
        ++n;
    }
}
} // namespace
