// Where a sound is heard from: the volume and pan of a source around the listener.
#include "game/gameplay/sound_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Expected values follow from the distance d and the sideways offset dx: the volume is 1 up to d =
// 80, then the square of 1 - (d - 80) / 1120, reaching 0 at 1200. The pan is dx / 400 held to
// -1..1, and 0 once nothing is heard.
TEST(SoundPlace, VolumeFallsWithDistanceAndPanFollowsTheSide)
{
    struct Case
    {
        const char* what;
        QXVec2 source;
        float volume;
        float pan;
    };
    // Off the origin, so a result taken from the source's position alone, not its offset, fails.
    const QXVec2 listener{100.0f, -50.0f};
    // At 640 units the falloff is 1 - 560 / 1120 = 0.5, squared to 0.25.
    const float half = 0.5f * 0.5f; // the square of half the way out
    const Case cases[] = {
        {"on the listener", {100.0f, -50.0f}, 1.0f, 0.0f},
        {"near, left", {40.0f, -50.0f}, 1.0f, -0.15f},
        {"near, above", {100.0f, 30.0f}, 1.0f, 0.0f},
        {"half way out, right", {100.0f + 640.0f, -50.0f}, half, 1.0f},
        {"half way out, below", {100.0f, -50.0f - 640.0f}, half, 0.0f},
        {"a quarter room left",
         {-100.0f, -50.0f},
         (1.0f - 120.0f / 1120.0f) * (1.0f - 120.0f / 1120.0f),
         -0.5f},
        {"half a room right", {500.0f, -50.0f}, (1.0f - 320.0f / 1120.0f) * (1.0f - 320.0f / 1120.0f), 1.0f},
        {"far left, across a room",
         {100.0f - 1000.0f, -50.0f},
         (200.0f / 1120.0f) * (200.0f / 1120.0f),
         -1.0f},
        {"at the edge of hearing", {100.0f + 1200.0f, -50.0f}, 0.0f, 0.0f},
        {"beyond hearing, diagonal", {100.0f + 900.0f, -50.0f + 900.0f}, 0.0f, 0.0f},
        {"no position", {NAN, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const SoundPlace p = PlaceSound(c.source, listener);
        // A NaN result fails EXPECT_NEAR, so the case without a position also proves that NaN does
        // not leak through.
        EXPECT_NEAR(p.volume, c.volume, 1e-5f);
        EXPECT_NEAR(p.pan, c.pan, 1e-5f);
    }
}

TEST(SoundPlace, NeverLouderWhenFartherOnAnyBearing)
{
    for (float angle = 0.0f; angle < 6.3f; angle += 0.5f)
    {
        // Above the largest volume, so the first step of each bearing passes the comparison.
        float last = 2.0f;
        for (float d = 0.0f; d <= 1300.0f; d += 25.0f)
        {
            const SoundPlace p = PlaceSound({d * std::cos(angle), d * std::sin(angle)}, {0.0f, 0.0f});
            EXPECT_LE(p.volume, last) << "angle " << angle << ", distance " << d;
            EXPECT_GE(p.volume, 0.0f);
            EXPECT_LE(std::fabs(p.pan), 1.0f);
            last = p.volume;
        }
        // The last step, 1300, lies past the 1200 limit, so each bearing must end in silence.
        EXPECT_EQ(last, 0.0f);
    }
}

// The lift is sqrt(2) * sin((1 + |pan|) * pi / 4): 1 at the centre, sqrt(2) at either side. Pan
// 0.5 gives the angle 0.375 pi; pan 4 counts as 1 and NaN as centred.
TEST(SoundPlace, PanLiftIsTheLouderSideOfTheEqualPowerLaw)
{
    const float r2 = std::sqrt(2.0f);
    const struct
    {
        float pan;
        float lift;
    } cases[] = {{0.0f, 1.0f},
                 {-1.0f, r2},
                 {1.0f, r2},
                 {0.5f, r2 * std::sin(0.375f * 3.14159265f)},
                 {-0.5f, r2 * std::sin(0.375f * 3.14159265f)},
                 {4.0f, r2},
                 {NAN, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(PanLift(c.pan), c.lift, 1e-5f) << c.pan;
}

TEST(SoundPlace, HeadroomScaleBringsTheSumWithinTheHeadroomOnlyWhenItWouldPassIt)
{
    const struct
    {
        const char* what;
        // Level taken off the headroom of 1 before the loads share the rest; at 1.2 nothing is
        // left and the scale stops at 0, not below.
        float fixed;
        std::vector<float> loads;
        float scale;
    } cases[] = {
        {"nothing sounding", 0.5f, {}, 1.0f},
        {"within", 0.5f, {0.2f, 0.25f}, 1.0f},
        {"exactly at the headroom", 0.5f, {0.25f, 0.25f}, 1.0f},
        {"over: what is left shared", 0.5f, {0.5f, 0.5f}, 0.5f / 1.0f},
        {"silent loads count for nothing", 0.2f, {0.8f, 0.0f, -1.0f}, 1.0f},
        {"the music alone fills it", 1.2f, {0.3f}, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // With no loads the count is 0 and data() may be null, so the pointer must not be read
        // then.
        const float scale = HeadroomScale(c.fixed, c.loads.data(), static_cast<int>(c.loads.size()), 1.0f);
        EXPECT_NEAR(scale, c.scale, 1e-6f);
    }
}
} // namespace
