// Enemies on real levels: EnemyReset, the chase steps counted per frame (one per object examined before
// the first other enemy), the light's slowing, two enemies' unequal speeds, facing columns and rows on the
// enemy's own sprite, the room clamp, and a spitting enemy's firing from the pool (first frame, then every
// 1.5 s, never with the whole pool in flight; its shots pass through enemies).
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/enemies.h"
#include "game/gameplay/flashlight.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"
#include "game/world_view.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"

#include <algorithm>
#include <cmath>

namespace gameplay_test
{
namespace
{
// The start in the middle of 3 by 3 rooms, so it has four doors; the stairs (cell 3) to the left.
const char kMap[] = "3 3\n0 0 0\n0 4 0\n0 0 0\n";

class EnemiesTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
    }

    void EnterWith(const char* hurdles)
    {
        WriteLevel(1, kMap, hurdles);
        Enter(Level1);
        RunUntilShown();
        player_ = m_level.GetPlayer();
    }

    // A shown object copied from template slot, appended to the table (which owns it) at (x, y).
    GameObject* Append(std::size_t slot, float x, float y)
    {
        GameObject* o = nullptr;
        if (slot == kSlotWall)
            o = new GameObject(*m_level.m_objects[slot]);
        else
            o = new Item(*static_cast<Item*>(m_level.m_objects[slot]));
        o->m_transform->m_position = {x, y};
        o->m_transform->SetZ(1.0f);
        m_level.m_objects.push_back(o);
        return o;
    }

    static float Distance(QXVec2 a, QXVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

    // One frame with no keys; returns how far the enemy moved.
    float Step(Enemy* e)
    {
        const QXVec2 before = e->m_transform->m_position;
        Keys({});
        Frame();
        return Distance(before, e->m_transform->m_position);
    }

    Player* player_ = nullptr;
};

TEST_F(EnemiesTest, ResetShowsTheEnemyWithItsStartingValuesAndItsClipPaused)
{
    EnterWith("1 0 0 0 0 0\n5 -3 2\n");
    Enemy* e = Find<Enemy>("Enemy");
    e->m_transform->SetZ(kHiddenZ);
    e->m_fireCooldown = 0.7;
    e->m_direction = {1.0f, 0.0f};
    e->m_animCounter = 1;
    e->m_animRow = 0.66f;
    e->m_speed = 0.01f;
    const float volume = 0.3f;
    m_level.EnemyReset(e, &volume);
    EXPECT_EQ(e->m_transform->m_z, 1.0f);
    EXPECT_EQ(e->m_fireInterval, 1.5);
    EXPECT_EQ(e->m_fireCooldown, 0.0);
    EXPECT_EQ(e->m_direction.x, 0.0f);
    EXPECT_EQ(e->m_baseSpeed, 0.07f);
    EXPECT_EQ(e->m_speed, 0.07f);
    EXPECT_EQ(e->m_animRow, 0.0f);
    EXPECT_EQ(e->m_animCounter, 4);
    bool playing = false, paused = false;
    ASSERT_EQ(QXAudioChannelIsPlaying(e->m_sound->m_channel, &playing), QX_AUDIO_OK);
    QXAudioChannelGetPaused(e->m_sound->m_channel, &paused);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(paused) << "the kill sound is left cued, not heard";
}

TEST_F(EnemiesTest, AloneInARoomItTakesOneChaseStepPerObjectExamined)
{
    // The room, the 20 pool projectiles, the start room's 4 doors and 6 walls: 31 steps per frame.
    EnterWith("1 0 0 0 0 0\n5 -4 3\n");
    Enemy* e = Find<Enemy>("Enemy");
    for (int i = 0; i < 6; ++i)
        Append(kSlotWall, -300.0f + 100.0f * i, -250.0f);
    // Unlit: 31 * 0.07 world units, straight at the player.
    const float before = Distance(e->m_transform->m_position, player_->m_transform->m_position);
    EXPECT_NEAR(Step(e), 2.17f, 1e-3f);
    EXPECT_NEAR(before - Distance(e->m_transform->m_position, player_->m_transform->m_position), 2.17f,
                1e-3f);

    // In a level-1 light (speed 0.07 / 7): 31 * 0.01.
    Flashlight* light = m_level.GetFlashlight();
    light->on_ = true;
    Keys({kKeyQ});
    m_level.HandleInput();
    Keys({});
    m_level.HandleInput(); // Q released: the level-1 row is applied
    ASSERT_EQ(light->level_, 1u);
    player_->m_transform->m_position = {-150.0f, 50.0f};
    CursorAtWorld(e->m_transform->m_position.x, e->m_transform->m_position.y);
    Step(e); // aims the light at the enemy
    EXPECT_NEAR(Step(e), 0.31f, 1e-3f);
    EXPECT_EQ(e->m_sprite->m_tint.g, 0.0f) << "lit enemies are drawn red";
}

TEST_F(EnemiesTest, TwoEnemiesInOneRoomMoveAtUnequalSpeeds)
{
    // A (earlier in the table) at the left, B at the right, the player between them; a battery in the
    // table between the two counts one more chase step for A, none for B, which meets A before it.
    EnterWith("1 1 0 0 0 0\n5 -4 0\n5 4 0\n");
    Enemy* a = Find<Enemy>("Enemy");
    Enemy* b = Find<Enemy>("EnemyWithProjectile");
    ASSERT_LT(std::find(m_level.m_objects.begin(), m_level.m_objects.end(), a),
              std::find(m_level.m_objects.begin(), m_level.m_objects.end(), b));
    // Keep B from firing at the player between them: every pool projectile in flight, far off.
    for (int i = 0; i < 20; ++i)
    {
        Projectile* p = Find<Projectile>("Projectile", i);
        p->m_active = true;
        p->m_fromEnemy = true;
        p->m_transform->m_position = {0.0f, 250.0f};
    }
    const std::size_t at =
        std::find(m_level.m_objects.begin(), m_level.m_objects.end(), b) - m_level.m_objects.begin();
    GameObject* battery = new Item(*static_cast<Item*>(m_level.m_objects[kSlotBattery]));
    battery->m_transform->m_position = {0.0f, -250.0f};
    m_level.m_objects.insert(m_level.m_objects.begin() + static_cast<std::ptrdiff_t>(at), battery);

    const float ax = a->m_transform->m_position.x;
    const float bx = b->m_transform->m_position.x;
    Keys({});
    Frame();
    // Room, 20 projectiles, 4 doors: 25 chase steps before the partner; A one more (the battery).
    // The push away from the partner and the chase step after it cancel to one step outwards.
    const float s = 0.07f;
    EXPECT_NEAR(a->m_transform->m_position.x - ax, (25 + 1 - 2 + 1) * s, 1e-3f);
    EXPECT_NEAR(bx - b->m_transform->m_position.x, (25 - 2 + 1) * s, 1e-3f);
}

// How many chase steps a lone enemy's scan takes: the objects a walk of the whole table meets (not
// hidden, not the enemy, projectiles anywhere, everything else inside the world window).
int WholeTableSteps(const LevelOne& level, const Enemy* e)
{
    int steps = 0;
    for (std::size_t i = level.m_slotCount; i < level.m_objects.size(); ++i)
    {
        const GameObject* o = level.m_objects[i];
        if (o == e || o->IsHidden())
            continue;
        if (o->m_type == "Projectile" || !OutsideWorldWindow(o->m_transform->m_position))
            ++steps;
    }
    return steps;
}

TEST_F(EnemiesTest, AScanMeetsWhatAWalkOfTheWholeTableMeetsInEveryRoom)
{
    // A walker in the start room (5) and one in the room to its right (6); a spike trap of room 5 on
    // the edge the two rooms share (x = 400), which both windows hold; a battery in room 4.
    EnterWith("2 0 1 0 1 0\n5 -2 -2\n6 2 2\n5 5 -3\n4 0 0\n");
    const struct
    {
        float camX, camY;
        int walker;
    } rooms[] = {{0.0f, 0.0f, 0}, {800.0f, 0.0f, 1}, {0.0f, 0.0f, 0}, {-800.0f, 0.0f, -1}};
    for (int restart = 0; restart < 2; ++restart)
    {
        for (const auto& r : rooms)
        {
            SCOPED_TRACE(testing::Message() << "camera " << r.camX << ", restart " << restart);
            // The camera moves as a door passage moves it; the player stays out of every enemy's way.
            QXGfxSetCamPosition(r.camX, r.camY);
            player_->m_transform->m_position = {r.camX + 300.0f, r.camY + 250.0f};
            if (r.walker < 0)
            {
                Step(Find<Enemy>("Enemy"));
                continue;
            }
            Enemy* e = Find<Enemy>("Enemy", r.walker);
            const int steps = WholeTableSteps(m_level, e);
            EXPECT_GE(steps, 21 + 1) << "the room, the pool, at least one door";
            EXPECT_NEAR(Step(e), static_cast<float>(steps) * 0.07f, 1e-3f);
        }
        RestartLevel();
        RunUntilShown();
        player_ = m_level.GetPlayer();
    }
}

TEST(EnemyFacing, ColumnsByAngleAtTheBoundaries)
{
    const struct
    {
        float angle, column;
    } cases[] = {{0.0f, 0.75f},   {44.9f, 0.75f},  {45.0f, 0.5f},  {135.0f, 0.5f}, {135.1f, 0.25f},
                 {225.0f, 0.25f}, {225.1f, 0.0f},  {270.0f, 0.0f}, {315.0f, 0.0f}, {315.1f, 0.75f},
                 {359.9f, 0.75f}, {180.0f, 0.25f}, {90.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_EQ(EnemyFacingColumn(c.angle), c.column) << c.angle << " degrees";
}

TEST_F(EnemiesTest, FacingColumnsFromPositionsOnTheEnemysOwnSprite)
{
    EnterWith("2 0 0 0 0 0\n5 0 0\n5 1 1\n");
    Enemy* e = Find<Enemy>("Enemy");
    const Enemy* other = Find<Enemy>("Enemy", 1);
    other->m_sprite->m_texOffset = {0.125f, 0.0f}; // a frame no facing gives
    const struct
    {
        const char* where;
        QXVec2 enemy, player;
        float column;
    } cases[] = {
        {"straight above the player (270)", {0.0f, 100.0f}, {0.0f, 0.0f}, 0.0f},
        {"straight to the player's left (0)", {-100.0f, 0.0f}, {0.0f, 0.0f}, 0.75f},
        {"below and left at exactly 45", {-100.0f, -100.0f}, {0.0f, 0.0f}, 0.5f},
        {"to the player's right (180)", {100.0f, 0.0f}, {0.0f, 0.0f}, 0.25f},
    };
    for (const auto& c : cases)
    {
        e->m_transform->m_position = c.enemy;
        e->m_animCounter = 3;
        EnemyFacing(e, c.player);
        EXPECT_EQ(e->m_animColumn, c.column) << c.where;
        EXPECT_EQ(e->m_sprite->m_texOffset.u, c.column) << c.where;
        EXPECT_EQ(other->m_sprite->m_texOffset.u, 0.125f) << "the other walker keeps its own frame";
    }

    // Rows: on by 0.33 when the count is at 0, back to 0 once past 1.0.
    e->m_animRow = 0.99f;
    e->m_animCounter = 0;
    EnemyFacing(e, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(e->m_animRow, 1.32f);
    EnemyFacing(e, {0.0f, 0.0f});
    EXPECT_FLOAT_EQ(e->m_animRow, 0.33f);
    EXPECT_FLOAT_EQ(e->m_sprite->m_texOffset.v, 0.33f);
}

TEST_F(EnemiesTest, EnemiesStop75UnitsInsideTheRoomsEdges)
{
    EnterWith("1 0 0 0 0 0\n5 -3 2\n");
    Enemy* e = Find<Enemy>("Enemy");
    const struct
    {
        QXVec2 from, to;
    } cases[] = {{{390.0f, 0.0f}, {325.0f, 0.0f}},
                 {{-390.0f, 10.0f}, {-325.0f, 10.0f}},
                 {{5.0f, 290.0f}, {5.0f, 225.0f}},
                 {{5.0f, -290.0f}, {5.0f, -225.0f}},
                 {{500.0f, 400.0f}, {325.0f, 225.0f}}};
    for (const auto& c : cases)
    {
        e->m_transform->m_position = c.from;
        ClampEnemyToRoom(e);
        EXPECT_EQ(e->m_transform->m_position.x, c.to.x);
        EXPECT_EQ(e->m_transform->m_position.y, c.to.y);
    }
}

TEST_F(EnemiesTest, SpitterFiresOnTheFirstFrameThenEvery1point5SecondsFromThePool)
{
    // The spitter far right, the player far left: neither shots nor the spitter reach the player.
    WriteLevel(1, kMap, "0 1 0 0 0 0\n5 4 0\n");
    Enter(Level1);
    m_level.GetPlayer()->m_transform->m_position = {-250.0f, 0.0f}; // clear of the left door
    Enemy* spitter = Find<Enemy>("EnemyWithProjectile");
    Projectile* first = Find<Projectile>("Projectile", 0);
    Projectile* second = Find<Projectile>("Projectile", 1);

    Keys({});
    Frame();
    ASSERT_TRUE(first->m_active) << "the first frame after Initialize fires";
    EXPECT_TRUE(first->m_fromEnemy);
    EXPECT_EQ(spitter->m_fireCooldown, 1.5);
    EXPECT_NEAR(first->m_direction.x, -1.0f, 1e-6f);

    int frames = 0;
    while (!second->m_active && frames < 200)
    {
        Keys({});
        Frame();
        ++frames;
    }
    ASSERT_TRUE(second->m_active);
    EXPECT_TRUE(second->m_fromEnemy);
    // 1.5 s of 1/60 s frames, give or take the rounding of the summed frame times.
    EXPECT_NEAR(frames, 90, 1);
    EXPECT_TRUE(first->m_active) << "only a free projectile is taken";
}

TEST_F(EnemiesTest, NoShotWhileTheWholePoolIsInFlightThenTheFirstFreeOne)
{
    EnterWith("0 1 0 0 0 0\n5 4 0\n");
    Enemy* spitter = Find<Enemy>("EnemyWithProjectile");
    for (int i = 0; i < 20; ++i)
    {
        Projectile* p = Find<Projectile>("Projectile", i);
        p->m_active = true;
        p->m_fromEnemy = true;
        p->m_direction = {0.0f, 0.0f};
        p->m_transform->m_position = {-300.0f + 10.0f * i, 250.0f};
    }
    spitter->m_fireCooldown = 0.0;
    Keys({});
    Frame();
    EXPECT_EQ(spitter->m_fireCooldown, 0.0) << "no shot, so no wait";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Find<Projectile>("Projectile", i)->m_transform->m_position.y, 250.0f);

    // Two projectiles free again: the first of them is fired, from the spitter's own spot.
    Projectile* third = Find<Projectile>("Projectile", 2);
    Projectile* fifth = Find<Projectile>("Projectile", 4);
    third->m_transform->m_position = spitter->m_transform->m_position;
    third->m_active = false;
    fifth->m_active = false;
    Keys({});
    Frame();
    EXPECT_TRUE(third->m_active) << "the first free projectile of the pool is fired";
    EXPECT_FALSE(fifth->m_active);
    EXPECT_EQ(spitter->m_fireCooldown, 1.5);
    // The next scan meets the shot on the spitter in flight: an enemy's shot passes through enemies.
    Keys({});
    Frame();
    EXPECT_FALSE(spitter->IsHidden());
    EXPECT_TRUE(third->m_active);
}
} // namespace
} // namespace gameplay_test
