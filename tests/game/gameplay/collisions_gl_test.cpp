// Collisions and interactions on a real level: the box test, the player's contact with each kind (enemy
// knock-back, battery cap, spike trap with its immunity, projectile through the immunity, walls by
// facing, a knock-back stopped by a wall), and the enemy's hit step (wall bounce, deaths by trap and by a
// trap's projectile that free the pending entry, enemy shots passing through, a restart bringing the dead
// back).
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/collisions.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"

#include "engine/audio/audio.h"
#include "engine/system/frame_rate.h"

namespace gameplay_test
{
namespace
{
// Four rooms in a row, the start at the left; the stairs (cell 3) far away at x = 2400.
const char kMap[] = "1 4\n4 0 0 0\n";
// In the start room: a walking enemy top left, a spike trap bottom right, a battery below the centre;
// a second walking enemy in room 2.
const char kHurdles[] = "2 0 1 0 1 0\n1 -3 2\n2 0 0\n1 3 -2\n1 0 -3\n";

struct BoxCase
{
    const char* name;
    Collider a, b;
    bool touch;
};

class CollisionsTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
        WriteLevel(1, kMap, kHurdles);
        Enter(Level1);
        player_ = m_level.GetPlayer();
        enemy_ = Find<Enemy>("Enemy");
        trap_ = Find<Item>("Trap");
        battery_ = Find<Item>("Battery");
        shot_ = Find<Projectile>("Projectile");
        wall_ = new GameObject(*m_level.m_objects[kSlotWall]); // levels hold no walls; the table owns it
        wall_->m_transform->SetZ(1.0f); // the template is hidden; a wall in a room is shown
        m_level.m_objects.push_back(wall_);
    }

    // Puts o at (x, y) with its collider there, as Update computes it before the object's turn.
    static void At(GameObject* o, float x, float y)
    {
        o->m_transform->m_position = {x, y};
        const SpriteBounds& b = o->m_sprite->m_bounds;
        o->m_collider->m_min = {x + b.minX, y + b.minY};
        o->m_collider->m_max = {x + b.maxX, y + b.maxY};
    }

    void Touch(GameObject* o) { PlayerInteraction(player_, o, m_level.GetMinimap(), Pending(), Count()); }
    std::int32_t* Pending() { return m_level.m_pending.data(); }
    std::uint32_t Count() { return m_level.m_pendingCount; }

    static bool Playing(QXAudioChannel* channel)
    {
        bool playing = false;
        return QXAudioChannelIsPlaying(channel, &playing) == QX_AUDIO_OK && playing;
    }

    Player* player_ = nullptr;
    Enemy* enemy_ = nullptr;
    Item* trap_ = nullptr;
    Item* battery_ = nullptr;
    Projectile* shot_ = nullptr;
    GameObject* wall_ = nullptr;
};

TEST(BoxTest, EdgesThatMeetTouchAndAnyGapSeparates)
{
    const Collider unit{{0.0f, 0.0f}, {1.0f, 1.0f}};
    const BoxCase cases[] = {
        {"overlap", unit, {{0.5f, 0.5f}, {2.0f, 2.0f}}, true},
        {"inside", unit, {{0.2f, 0.2f}, {0.8f, 0.8f}}, true},
        {"shared right edge", unit, {{1.0f, 0.0f}, {2.0f, 1.0f}}, true},
        {"shared top edge", unit, {{0.0f, 1.0f}, {1.0f, 2.0f}}, true},
        {"shared corner", unit, {{1.0f, 1.0f}, {2.0f, 2.0f}}, true},
        {"gap right", unit, {{1.001f, 0.0f}, {2.0f, 1.0f}}, false},
        {"gap left", unit, {{-1.0f, 0.0f}, {-0.001f, 1.0f}}, false},
        {"gap above", unit, {{0.0f, 1.001f}, {1.0f, 2.0f}}, false},
        {"gap below", unit, {{0.0f, -1.0f}, {1.0f, -0.001f}}, false},
    };
    for (const BoxCase& c : cases)
    {
        EXPECT_EQ(BoxTest(c.a, c.b), c.touch) << c.name;
        EXPECT_EQ(BoxTest(c.b, c.a), c.touch) << c.name << " (swapped)";
    }
}

TEST_F(CollisionsTest, EnemyContactHurtsAndKnocksBackAtOnceWhateverTheImmunity)
{
    enemy_->m_direction = {0.6f, 0.8f};
    player_->m_trapCooldown = 1.0;
    At(player_, 0.0f, 0.0f);
    At(enemy_, 30.0f, 0.0f);
    Touch(enemy_);
    EXPECT_FLOAT_EQ(player_->m_health, 95.0f);
    EXPECT_FALSE(player_->m_canMove);
    EXPECT_EQ(player_->m_hurtFlash, 10);
    EXPECT_EQ(player_->m_sprite->m_tint.g, 0.0f);
    EXPECT_NEAR(player_->m_knockback.x, 3.0f, 1e-5f);
    EXPECT_NEAR(player_->m_knockback.y, 4.0f, 1e-5f);
    EXPECT_NEAR(player_->m_transform->m_position.x, 3.0f, 1e-5f);
    EXPECT_NEAR(player_->m_transform->m_position.y, 4.0f, 1e-5f);

    // Apart by more than the two half widths (30 + 20): no contact.
    At(player_, 0.0f, 0.0f);
    At(enemy_, 50.5f, 0.0f);
    Touch(enemy_);
    EXPECT_FLOAT_EQ(player_->m_health, 95.0f);
}

TEST_F(CollisionsTest, BatteryRefillsUpToFullAndIsGone)
{
    const struct
    {
        float before, after;
    } cases[] = {{0.5f, 0.7f}, {0.9f, 1.0f}, {1.0f, 1.0f}, {-0.0002f, 0.1998f}};
    for (const auto& c : cases)
    {
        battery_->m_transform->m_z = 2.0f;
        player_->m_battery = c.before;
        At(player_, 0.0f, -150.0f);
        At(battery_, 0.0f, -180.0f);
        Touch(battery_);
        EXPECT_NEAR(player_->m_battery, c.after, 1e-6f) << "from " << c.before;
        EXPECT_TRUE(battery_->IsHidden());
    }
}

TEST_F(CollisionsTest, SpikeTrapHurtsThenNotFor1point5SecondsThenAgain)
{
    // Through whole frames: the movement step runs the immunity down by the frame time.
    enemy_->m_transform->SetZ(kHiddenZ);
    RunUntilShown();
    player_->m_transform->m_position = trap_->m_transform->m_position;
    EXPECT_EQ(trap_->m_sprite->m_texOffset.u, 0.0f);
    Keys({});
    Frame();
    EXPECT_FLOAT_EQ(player_->m_health, 95.0f);
    EXPECT_EQ(trap_->m_sprite->m_texOffset.u, 0.5f) << "sprung frame on this trap's sprite";
    EXPECT_EQ(m_level.m_objects[kSlotSpikeTrap]->m_sprite->m_texOffset.u, 0.0f) << "the template's stays";

    int frames = 1;
    while (player_->m_health == 95.0f && frames < 200)
    {
        Keys({});
        Frame();
        ++frames;
    }
    EXPECT_FLOAT_EQ(player_->m_health, 90.0f);
    // 1.5 s at 1/60 s per frame: the second hit comes 90 frames after the first, give or take the
    // rounding of the summed frame times.
    EXPECT_NEAR(frames - 1, 90, 1);
}

TEST_F(CollisionsTest, ProjectileHurtsThroughTrapImmunityAndIsParked)
{
    player_->m_trapCooldown = 1.2;
    shot_->m_active = true;
    shot_->m_direction = {1.0f, 0.0f};
    At(player_, 0.0f, 0.0f);
    At(shot_, -40.0f, 10.0f);
    Touch(shot_);
    EXPECT_FLOAT_EQ(player_->m_health, 95.0f);
    EXPECT_EQ(player_->m_hurtFlash, 10);
    EXPECT_FALSE(shot_->m_active);
    EXPECT_EQ(shot_->m_transform->m_position.x, kProjectileHome);

    // The same contact with a trap while immune does nothing.
    At(trap_, 0.0f, 0.0f);
    Touch(trap_);
    EXPECT_FLOAT_EQ(player_->m_health, 95.0f);
}

TEST_F(CollisionsTest, WallPutsThePlayerBackBesideItByFacing)
{
    const struct
    {
        int facing;
        QXVec2 from, to;
    } cases[] = {
        {0, {10.0f, 55.0f}, {10.0f, 60.0f}},   // walking down onto its top
        {1, {55.0f, -10.0f}, {60.0f, -10.0f}}, // walking left onto its right side
        {2, {10.0f, -55.0f}, {10.0f, -60.0f}}, // walking up onto its bottom
        {3, {-55.0f, 10.0f}, {-60.0f, 10.0f}}, // walking right onto its left side
    };
    for (const auto& c : cases)
    {
        player_->m_facing = c.facing;
        player_->m_facingEnabled = true;
        player_->m_canMove = true;
        At(wall_, 0.0f, 0.0f);
        At(player_, c.from.x, c.from.y);
        Touch(wall_);
        EXPECT_EQ(player_->m_transform->m_position.x, c.to.x) << "facing " << c.facing;
        EXPECT_EQ(player_->m_transform->m_position.y, c.to.y) << "facing " << c.facing;
        EXPECT_FALSE(player_->m_facingEnabled);
    }
}

TEST_F(CollisionsTest, DownAndRightOntoAWallsTopFacesRightAndStopsBesideIt)
{
    // Through whole frames with S and D held: D is tested last, so the push-back is sideways.
    enemy_->m_transform->SetZ(kHiddenZ);
    RunUntilShown();
    wall_->m_transform->m_position = {0.0f, 100.0f};
    player_->m_transform->m_position = {-20.0f, 163.0f};
    player_->m_facingEnabled = true;
    Keys({kKeyS, kKeyD});
    Frame();
    EXPECT_EQ(player_->m_facing, 3);
    EXPECT_EQ(player_->m_transform->m_position.x, -60.0f) << "60 left of the wall's centre";
    EXPECT_EQ(player_->m_transform->m_position.y, 160.0f) << "not put on top";
}

TEST_F(CollisionsTest, KnockBackIntoAWallStopsThereAndGivesControlBack)
{
    player_->m_canMove = false;
    player_->m_knockback = {4.0f, 0.0f};
    At(wall_, 0.0f, 0.0f);
    At(player_, -58.0f, 0.0f);
    Touch(wall_);
    EXPECT_TRUE(player_->m_canMove);
    EXPECT_EQ(player_->m_knockback.x, 0.0f);
    EXPECT_EQ(player_->m_transform->m_position.x, -58.0f);
}

TEST_F(CollisionsTest, EnemyBouncesOffAWallAlongXOnly)
{
    enemy_->m_direction = {0.6f, 0.8f};
    At(wall_, 0.0f, 0.0f);
    At(enemy_, -45.0f, 10.0f);
    EnemyHitStep(enemy_, wall_, nullptr, 0);
    EXPECT_NEAR(enemy_->m_transform->m_position.x, -105.0f, 1e-4f);
    EXPECT_EQ(enemy_->m_transform->m_position.y, 10.0f);
    EXPECT_FLOAT_EQ(enemy_->m_direction.x, -0.6f);
    EXPECT_FLOAT_EQ(enemy_->m_direction.y, -0.8f);
    EXPECT_FALSE(enemy_->IsHidden());
}

TEST_F(CollisionsTest, ADeadEnemyTakesNoHitFromATrapAShotOrAWall)
{
    // Each of these acts on a shown enemy standing on it (the tests around this one); a hidden one is
    // left exactly as it was, and so is what it touches.
    shot_->m_active = true;
    shot_->m_fromEnemy = false;
    for (GameObject* o : {static_cast<GameObject*>(trap_), static_cast<GameObject*>(shot_), wall_})
    {
        SCOPED_TRACE(o->m_type);
        At(enemy_, 100.0f, 100.0f);
        At(o, 110.0f, 100.0f);
        enemy_->m_direction = {0.6f, 0.8f};
        enemy_->m_transform->SetZ(kHiddenZ);
        QXAudioChannel* sound = enemy_->m_sound->m_channel;
        EnemyHitStep(enemy_, o, Pending(), Count());
        EXPECT_EQ(enemy_->m_transform->m_position.x, 100.0f);
        EXPECT_EQ(enemy_->m_direction.x, 0.6f);
        EXPECT_EQ(enemy_->m_direction.y, 0.8f);
        EXPECT_EQ(enemy_->m_sound->m_channel, sound) << "the kill sound played again";
        EXPECT_EQ(m_level.m_pending[0], 128) << "a second entry of its room freed";
        EXPECT_TRUE(shot_->m_active) << "the shot went back to the pool";
        EXPECT_EQ(trap_->m_sprite->m_texOffset.u, 0.0f) << "the trap sprang";
    }
}

TEST_F(CollisionsTest, TrapAndTrapShotKillEnemiesAndFreeTheirRoomsEntry)
{
    // Pending: the two walkers' rooms (128, then 129), in table order.
    ASSERT_EQ(Count(), 2u);
    ASSERT_EQ(m_level.m_pending[0], 128);
    ASSERT_EQ(m_level.m_pending[1], 129);
    Enemy* other = Find<Enemy>("Enemy", 1);
    ASSERT_EQ(other->m_room, 129u);

    // A spike trap: killed, the kill sound plays, the sprung frame shows, room 128's entry freed.
    At(enemy_, 100.0f, 100.0f);
    At(trap_, 130.0f, 100.0f);
    EnemyHitStep(enemy_, trap_, Pending(), Count());
    EXPECT_TRUE(enemy_->IsHidden());
    EXPECT_TRUE(Playing(enemy_->m_sound->m_channel));
    EXPECT_EQ(trap_->m_sprite->m_texOffset.u, 0.5f);
    EXPECT_EQ(m_level.m_pending[0], 999);
    EXPECT_EQ(m_level.m_pending[1], 129);

    // A spitting enemy's shot passes through; a trap's shot kills and goes back to the pool.
    shot_->m_active = true;
    shot_->m_fromEnemy = true;
    At(other, 900.0f, 0.0f);
    At(shot_, 910.0f, 0.0f);
    EnemyHitStep(other, shot_, Pending(), Count());
    EXPECT_FALSE(other->IsHidden());
    EXPECT_TRUE(shot_->m_active);
    shot_->m_fromEnemy = false;
    EnemyHitStep(other, shot_, Pending(), Count());
    EXPECT_TRUE(other->IsHidden());
    EXPECT_FALSE(shot_->m_active);
    EXPECT_EQ(shot_->m_transform->m_position.x, kProjectileHome);
    EXPECT_EQ(m_level.m_pending[1], 999);

    // A restart brings both back at their places, alive, and counts them again.
    RestartLevel();
    EXPECT_FALSE(enemy_->IsHidden());
    EXPECT_FALSE(other->IsHidden());
    EXPECT_EQ(enemy_->m_transform->m_position.x, -240.0f);
    EXPECT_EQ(enemy_->m_transform->m_position.y, 120.0f);
    EXPECT_EQ(m_level.m_pending[0], 128);
    EXPECT_EQ(m_level.m_pending[1], 129);
}

TEST_F(CollisionsTest, EnemyWalkingIntoASpikeTrapDiesThroughTheFrame)
{
    // The enemy stands on the trap: the trap's collider is current from the first frame on (it comes
    // later in the table), so the enemy dies in the second frame's scan at the latest.
    RunUntilShown();
    enemy_->m_transform->m_position = trap_->m_transform->m_position;
    for (int i = 0; i < 2; ++i)
    {
        Keys({});
        Frame();
    }
    EXPECT_TRUE(enemy_->IsHidden());
    EXPECT_EQ(m_level.m_pending[0], 999);
    EXPECT_FLOAT_EQ(player_->m_health, 100.0f);
}
} // namespace
} // namespace gameplay_test
