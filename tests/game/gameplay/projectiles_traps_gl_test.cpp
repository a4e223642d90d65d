// Projectiles, projectile traps and light switches on their own: parking, flight until the room's edge,
// the trap's range and cooldown with a pool that may be all in flight, a player standing on the trap,
// and a switch's charge against the pending list.
#include "tests/support/gl_environment.h"

#include "game/gameplay/projectiles.h"
#include "game/gameplay/traps_switches.h"
#include "game/objects/item.h"
#include "game/objects/projectile.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Steps projectiles, a firing trap and a light switch by calling their per-frame functions
// directly, with no level or player object around them. Marker gives the trap a target that has
// just a position. The fixture parks a pool of twenty projectiles and lists them in a table, which
// the trap searches for one to launch; a launched shot then moves only when the test calls
// ProjectileStep. The switch tests need no fixture, just an Item and a plain array of room numbers
// that the charge step edits in place.
struct Marker : GameObject
{
    Marker(float x, float y)
    {
        m_transform = new Transform;
        m_transform->m_position = {x, y};
    }
};

// A projectile trap at the centre of the room and a pool of projectiles in a table of their own.
class TrapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Puts the room's centre at the origin, so the right edge lies at x = 400, as the flight
        // test expects.
        QXGfxSetCamPosition(0.0f, 0.0f);
        m_trap.SetKind("TrapWithProjectile");
        m_trap.m_transform->m_position = {0.0f, 0.0f};
        for (int i = 0; i < 20; ++i)
        {
            m_pool.emplace_back(new Projectile);
            ParkProjectile(m_pool.back().get());
            m_table.push_back(m_pool.back().get());
        }
    }

    // Counts over the whole pool, so a shot launched from an unexpected slot shows up too.
    int InFlight() const
    {
        int n = 0;
        for (const auto& p : m_pool)
            n += p->m_active ? 1 : 0;
        return n;
    }

    Item m_trap;
    // Owns the projectiles; m_table borrows the same pointers in the same order, so index i means
    // the same projectile in both.
    std::vector<std::unique_ptr<Projectile>> m_pool;
    std::vector<GameObject*> m_table;
};

TEST_F(TrapTest, ProjectileFlownRightFromTheCentreIsRetiredOnIts401stStep)
{
    Projectile* shot = m_pool[0].get();
    shot->m_transform->m_position = {0.0f, 0.0f};
    shot->m_direction = {1.0f, 0.0f};
    shot->m_active = true;
    // At speed 1 along (1, 0), 400 steps end exactly on the edge at x = 400, which still counts as
    // inside; the next step crosses it.
    for (int step = 1; step <= 400; ++step)
        ProjectileStep(shot);
    EXPECT_TRUE(shot->m_active);
    EXPECT_EQ(shot->m_transform->m_position.x, 400.0f);
    ProjectileStep(shot);
    EXPECT_FALSE(shot->m_active);
    // Retiring restores the parked state in full: home position, no direction, speed 1.
    EXPECT_EQ(shot->m_transform->m_position.x, kProjectileHome);
    EXPECT_EQ(shot->m_transform->m_position.y, kProjectileHome);
    EXPECT_EQ(shot->m_direction.x, 0.0f);
    EXPECT_EQ(shot->m_speed, 1.0f);
    // A parked projectile stays where it is.
    ProjectileStep(shot);
    EXPECT_EQ(shot->m_transform->m_position.x, kProjectileHome);
}

TEST_F(TrapTest, FiresAtAPlayerWithinRangeAndOtherwiseWaitsAnInterval)
{
    const struct
    {
        float x, y;
        bool fires;
    } cases[] = {{150, 0, true}, {151, 0, false}, {90, -120, true}, {-106, 106, true}, {0, -150.5f, false}};
    for (const auto& c : cases)
    {
        // Without this reset an earlier case's shot would still hold slot 0 and its cooldown would
        // block the next look.
        ParkProjectile(m_pool[0].get());
        m_trap.m_fireCooldown = 0.0;
        Marker player(c.x, c.y);
        TrapFiringStep(&m_trap, &player, m_table, 0);
        EXPECT_EQ(m_pool[0]->m_active, c.fires) << c.x << "," << c.y;
        EXPECT_EQ(InFlight(), c.fires ? 1 : 0) << "one shot per look, from the first parked projectile";
        // A look that finds the player out of range costs the full interval as well.
        EXPECT_EQ(m_trap.m_fireCooldown, 1.5);
        if (c.fires)
        {
            const float length = std::sqrt(c.x * c.x + c.y * c.y);
            EXPECT_NEAR(m_pool[0]->m_direction.x, c.x / length, 1e-6f);
            EXPECT_NEAR(m_pool[0]->m_direction.y, c.y / length, 1e-6f);
            EXPECT_EQ(m_pool[0]->m_transform->m_position.x, 0.0f);
            EXPECT_FALSE(m_pool[0]->m_fromEnemy);
        }
    }

    // A player who comes into range waits for the interval to run out (90 frames of 1/60 s).
    ParkProjectile(m_pool[0].get());
    // The last case above was out of range, so the cooldown stands at 1.5 when this player
    // appears.
    Marker near(100.0f, 0.0f);
    int frames = 0;
    while (!m_pool[0]->m_active && frames < 200)
    {
        TrapFiringStep(&m_trap, &near, m_table, 0);
        ++frames;
    }
    EXPECT_GE(frames, 90);
    // 90 steps of 1/60 s make 1.5 s, but rounding may leave a tiny remainder that takes one more
    // frame.
    EXPECT_LE(frames, 91);
}

TEST_F(TrapTest, WithTheWholePoolInFlightTheTrapStaysReadyAndFiresOnTheFirstParked)
{
    for (auto& p : m_pool)
    {
        p->m_active = true;
        // Away from the trap, so that x = 0 later proves a launch.
        p->m_transform->m_position = {-300.0f, 0.0f};
    }
    Marker player(100.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        TrapFiringStep(&m_trap, &player, m_table, 0);
        // Finding no parked projectile leaves the cooldown at 0, so the trap tries again on the
        // next call.
        EXPECT_EQ(m_trap.m_fireCooldown, 0.0);
    }
    // Slots 0 to 6 are still in flight, so the search has to pass over them.
    ParkProjectile(m_pool[7].get());
    TrapFiringStep(&m_trap, &player, m_table, 0);
    EXPECT_TRUE(m_pool[7]->m_active);
    EXPECT_EQ(m_pool[7]->m_transform->m_position.x, 0.0f);
    EXPECT_EQ(m_trap.m_fireCooldown, 1.5);
}

TEST_F(TrapTest, PlayerStandingOnTheTrapGetsAShotThatDoesNotMove)
{
    Marker player(0.0f, 0.0f);
    TrapFiringStep(&m_trap, &player, m_table, 0);
    Projectile* shot = m_pool[0].get();
    ASSERT_TRUE(shot->m_active);
    EXPECT_EQ(shot->m_direction.x, 0.0f);
    EXPECT_EQ(shot->m_direction.y, 0.0f);
    // The offset to the player has length zero, and dividing by it would give NaN.
    EXPECT_FALSE(std::isnan(m_trap.m_aim.x));
    ProjectileStep(shot);
    EXPECT_EQ(shot->m_transform->m_position.x, 0.0f);
    EXPECT_EQ(shot->m_transform->m_position.y, 0.0f);
}

TEST(SwitchChargeTest, TurnsOnAtThe50thLitFrameAndFreesTheFirstEntryOfItsRoom)
{
    Item lightSwitch;
    lightSwitch.SetKind("Switch");
    lightSwitch.m_room = 130;
    std::int32_t pending[] = {129, 130, 130};
    for (int frame = 1; frame <= 49; ++frame)
        SwitchChargeStep(&lightSwitch, pending, 3);
    EXPECT_FALSE(lightSwitch.m_on);
    // Each call adds 2, so 49 calls give 98 and the 50th reaches 100.
    EXPECT_EQ(lightSwitch.m_charge, 98u);
    EXPECT_EQ(lightSwitch.m_sprite->m_texOffset.u, 0.0f);

    SwitchChargeStep(&lightSwitch, pending, 3);
    EXPECT_TRUE(lightSwitch.m_on);
    EXPECT_EQ(lightSwitch.m_charge, 100u);
    EXPECT_EQ(pending[0], 129);
    // Only the first entry equal to the switch's room is replaced; the second 130 stays for
    // another switch.
    EXPECT_EQ(pending[1], 999);
    EXPECT_EQ(pending[2], 130);
    EXPECT_EQ(lightSwitch.m_sprite->m_texOffset.u, 0.5f);

    // Once on it frees nothing more and the charge stays full.
    SwitchChargeStep(&lightSwitch, pending, 3);
    EXPECT_EQ(pending[2], 130);
    EXPECT_EQ(lightSwitch.m_charge, 100u);
}

TEST(SwitchChargeTest, WithoutAnEntryForItsRoomItChargesButNeverTurnsOn)
{
    Item lightSwitch;
    lightSwitch.SetKind("Switch");
    lightSwitch.m_room = 131;
    std::int32_t pending[] = {999, 130};
    // Uncapped, 80 calls would give 160; the charge stops at 100, and being full is not enough
    // without a matching entry.
    for (int frame = 0; frame < 80; ++frame)
        SwitchChargeStep(&lightSwitch, pending, 2);
    EXPECT_EQ(lightSwitch.m_charge, 100u);
    EXPECT_FALSE(lightSwitch.m_on);
    EXPECT_EQ(pending[1], 130);
    // No list at all: the same.
    SwitchChargeStep(&lightSwitch, nullptr, 0);
    EXPECT_FALSE(lightSwitch.m_on);
}
} // namespace
