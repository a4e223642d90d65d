// The flashlight: switching and levels from the mouse button, Q and E; the battery drain and the light
// going out; the aim towards the cursor with the camera and the full-screen scale; the light test at
// its reach and angle limits with its effect on enemies and switches; and the mask as seen on screen.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/flashlight.h"
#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"
#include "game/objects/win_obj.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "engine/system/frame_rate.h"

#include <algorithm>

#include <climits>
#include <cmath>

namespace gameplay_test
{
namespace
{
// A plain object standing at (x, y).
struct Marker : GameObject
{
    Marker(float x, float y)
    {
        m_transform = new Transform;
        m_transform->m_position = {x, y};
    }
};

class FlashlightTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXGfxSetCamPosition(0.0f, 0.0f);
    }
    void TearDown() override
    {
        QXGfxSetCamPosition(0.0f, 0.0f);
        GameplayTest::TearDown();
    }

    void Click(Flashlight& light)
    {
        Keys({kLButton});
        light.InputStep();
        Keys({});
        light.InputStep();
    }
    // Down in one snapshot, up in the next: the release is what counts.
    void Tap(Flashlight& light, std::uint8_t key)
    {
        Keys({key});
        light.InputStep();
        Keys({});
        light.InputStep();
    }
};

TEST_F(FlashlightTest, FirstClickThenQAndEWalkTheLevelsOnlyWhileOn)
{
    Flashlight light;
    EXPECT_EQ(light.level_, 1u);
    EXPECT_FALSE(light.on_);
    EXPECT_EQ(light.pCurrentTex_, light.pTex2_);
    ASSERT_NE(light.pTex_, nullptr);
    EXPECT_STREQ(light.pTex_->name, "Data\\Sprites\\12345.png");
    EXPECT_STREQ(light.pTex2_->name, "Data\\Sprites\\BLACK.png");

    // The first click lights the level-1 cone that the mask's first frame shows.
    Click(light);
    EXPECT_TRUE(light.on_);
    EXPECT_EQ(light.pCurrentTex_, light.pTex_);
    EXPECT_EQ(light.coneAngle_, 97.2f);
    EXPECT_EQ(light.Reach(), 271.0f);
    EXPECT_EQ(light.frame_, 0.0f);

    // Q at level 1 stays at 1 but applies its row.
    Tap(light, kKeyQ);
    EXPECT_EQ(light.level_, 1u);
    EXPECT_EQ(light.coneAngle_, 97.2f);
    EXPECT_EQ(light.Reach(), 271.0f);

    const float reach[] = {271, 313, 348, 383, 412};
    const float frame[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (std::uint32_t level = 2; level <= 6; ++level)
    {
        Tap(light, kKeyE);
        const std::uint32_t expected = level > 5 ? 5 : level;
        EXPECT_EQ(light.level_, expected);
        EXPECT_EQ(light.Reach(), reach[expected - 1]);
        EXPECT_EQ(light.frame_, frame[expected - 1]);
    }
    EXPECT_EQ(light.coneAngle_, 21.0f);

    // A key held down changes nothing until it is let go.
    Keys({kKeyQ});
    light.InputStep();
    Keys({kKeyQ});
    light.InputStep();
    EXPECT_EQ(light.level_, 5u);
    Keys({});
    light.InputStep();
    EXPECT_EQ(light.level_, 4u);

    // Off: Q and E do nothing; the level stays for the next switch-on.
    Click(light);
    EXPECT_FALSE(light.on_);
    EXPECT_EQ(light.pCurrentTex_, light.pTex2_);
    Tap(light, kKeyQ);
    Tap(light, kKeyE);
    Tap(light, kKeyE);
    EXPECT_EQ(light.level_, 4u);
    EXPECT_EQ(light.coneAngle_, 30.8f);
    Click(light);
    EXPECT_EQ(light.level_, 4u);
    EXPECT_EQ(light.pCurrentTex_, light.pTex_);
}

TEST_F(FlashlightTest, AimFollowsTheCursorWorldPointFromThePlayer)
{
    Flashlight light;
    Player player(nullptr);
    const struct
    {
        float px, py;     // player, world units
        float camX, camY; // camera
        float scale;      // full-screen scale
        int cx, cy;       // cursor, client pixels
        float aim;        // degrees
    } cases[] = {
        {0, 0, 0, 0, 1, 500, 300, 0},        {0, 0, 0, 0, 1, 500, 200, 45},
        {0, 0, 0, 0, 1, 300, 300, 180},      {0, 0, 0, 0, 1, 400, 400, 270},
        {0, 0, 0, 0, 1, 500, 301, 359.427f}, {800, -600, 800, -600, 1, 400, 200, 90},
        {100, 0, 0, 0, 2.4f, 960, 720, 180}, // full screen: the cursor at design (400, 300), world (0, 0)
        // A scripted cursor at the ends of the int range, in a window: no overflow on the way to the world.
        {0, 0, 0, 0, 1, INT_MIN, 300, 180},
        {0, 0, 0, 0, 1, 400, INT_MIN, 90},
        {0, 0, 0, 0, 1, INT_MAX, 300, 0},
    };
    for (const auto& c : cases)
    {
        player.m_transform->m_position = {c.px, c.py};
        QXGfxSetCamPosition(c.camX, c.camY);
        gQXScaleX = gQXScaleY = c.scale;
        gQXCursorX = c.cx;
        gQXCursorY = c.cy;
        light.AimAndDrain(&player);
        EXPECT_NEAR(light.aim_, c.aim, 1e-3f) << c.cx << "," << c.cy;
        const float a = c.aim * 3.1415925f / 180.0f;
        const QXMtx33& m = light.m_transform->m_matrix;
        EXPECT_NEAR(m.m[0][0], std::cos(a), 1e-4f);
        EXPECT_NEAR(m.m[0][1], -std::sin(a), 1e-4f);
        EXPECT_NEAR(m.m[1][0], std::sin(a), 1e-4f);
        EXPECT_EQ(m.m[0][2], c.px);
        EXPECT_EQ(m.m[1][2], c.py);
    }
    EXPECT_EQ(player.m_battery, 1.0f) << "no drain while off";
}

TEST_F(FlashlightTest, BatteryDrainsByLevelWhileOn)
{
    Flashlight light;
    Player player(nullptr);
    Click(light);
    for (std::uint32_t level = 1; level <= 5; ++level)
    {
        light.level_ = level;
        player.m_battery = 1.0f;
        light.AimAndDrain(&player);
        EXPECT_NEAR(player.m_battery, 1.0f - 0.0003f * static_cast<float>(level), 1e-7f) << "level " << level;
    }
}

TEST_F(FlashlightTest, LightTestReachAndAngleWrapAt0And360)
{
    Flashlight light;
    Marker player(0.0f, 0.0f);
    Enemy enemy("Enemy", nullptr);
    enemy.m_baseSpeed = 0.07f;

    auto litAt = [&](float distance, float degrees)
    {
        const float a = degrees * 3.1415925f / 180.0f;
        enemy.m_transform->m_position = {distance * std::cos(a), distance * std::sin(a)};
        return light.LightTest(&player, &enemy, nullptr, 0);
    };
    light.aim_ = 0.0f;
    EXPECT_FALSE(litAt(50.0f, 0.0f)) << "off lights nothing";
    EXPECT_FALSE(litAt(10.0f, 180.0f)) << "nor does the halo the player stands in";
    Click(light);
    EXPECT_FALSE(litAt(10.0f, 180.0f)) << "the halo behind the player lights nothing";
    // Level 1 from the start: reach 81 + 190, half of 97.2 plus 17 on either side.
    EXPECT_TRUE(litAt(271.0f, 0.0f));
    EXPECT_FALSE(litAt(272.0f, 0.0f));
    EXPECT_TRUE(litAt(100.0f, 65.0f));
    EXPECT_FALSE(litAt(100.0f, 66.5f));

    // Level 5: cone 21, so the aim +- 27.5 degrees, on either side of 0/360.
    light.level_ = 5;
    light.coneAngle_ = 21.0f;
    light.coneLeft_ = {-41.0f, 222.0f};
    const struct
    {
        float aim, target;
        bool lit;
    } cases[] = {
        {5.0f, 355.0f, true},  {5.0f, 20.0f, true},   {5.0f, 338.0f, true},   {5.0f, 337.0f, false},
        {355.0f, 5.0f, true},  {355.0f, 22.0f, true}, {355.0f, 23.0f, false}, {359.5f, 0.5f, true},
        {0.0f, 180.0f, false}, {180.0f, 0.0f, false}, {180.0f, 207.0f, true}, {90.0f, 270.0f, false},
    };
    for (const auto& c : cases)
    {
        light.aim_ = c.aim;
        EXPECT_EQ(litAt(100.0f, c.target), c.lit) << "aim " << c.aim << ", target at " << c.target;
    }
    light.aim_ = 5.0f;
    EXPECT_TRUE(litAt(412.0f, 5.0f));
    EXPECT_FALSE(litAt(413.0f, 5.0f));
}

TEST_F(FlashlightTest, LitEnemiesSlowAndRedden_LitSwitchesCharge)
{
    Flashlight light;
    Marker player(0.0f, 0.0f);
    Enemy enemy("EnemyWithProjectile", nullptr);
    enemy.m_baseSpeed = 0.07f;
    enemy.m_transform->m_position = {100.0f, 0.0f};
    Click(light);
    light.level_ = 3;

    EXPECT_TRUE(light.LightTest(&player, &enemy, nullptr, 0));
    EXPECT_NEAR(enemy.m_speed, 0.07f / 9.0f, 1e-7f);
    EXPECT_EQ(enemy.m_sprite->m_tint.g, 0.0f);
    EXPECT_EQ(enemy.m_sprite->m_tint.r, 1.0f);
    enemy.m_transform->m_position = {-100.0f, 0.0f};
    EXPECT_FALSE(light.LightTest(&player, &enemy, nullptr, 0));
    EXPECT_EQ(enemy.m_speed, 0.07f);
    EXPECT_EQ(enemy.m_sprite->m_tint.g, 1.0f);

    Item lightSwitch;
    lightSwitch.SetKind("Switch");
    lightSwitch.m_room = 128;
    lightSwitch.m_transform->m_position = {100.0f, 0.0f};
    std::int32_t pending[] = {130, 128};
    EXPECT_TRUE(light.LightTest(&player, &lightSwitch, pending, 2));
    EXPECT_EQ(lightSwitch.m_charge, 2u);
    lightSwitch.m_transform->m_position = {-100.0f, 0.0f};
    EXPECT_FALSE(light.LightTest(&player, &lightSwitch, pending, 2));
    EXPECT_EQ(lightSwitch.m_charge, 2u) << "an unlit switch keeps its charge";
}

// Whole frames of a level: a battery that runs out, and the mask as seen.
class FlashlightLevelTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
        Enter(Level1);
        RunUntilShown();
    }

    int Brightness(int x, int y)
    {
        const auto p = QXTestReadPixel(x, y);
        return p[0] + p[1] + p[2];
    }
};

TEST_F(FlashlightLevelTest, AnEmptyBatteryStopsAt0AndPutsTheLightOutForGood)
{
    Flashlight* light = m_level.GetFlashlight();
    Player* player = m_level.GetPlayer();
    player->m_battery = 0.0001f;
    Keys({kLButton});
    Frame();
    EXPECT_EQ(player->m_battery, 0.0f) << "the last drain stops at empty";
    EXPECT_FALSE(light->on_) << "out with the last drain";
    Keys({});
    Frame();
    EXPECT_EQ(player->m_battery, 0.0f);
    EXPECT_FALSE(light->on_);
    EXPECT_EQ(light->pCurrentTex_, light->pTex2_);
    Keys({kLButton});
    Frame();
    EXPECT_FALSE(light->on_) << "no switching on without charge";
}

TEST_F(FlashlightLevelTest, MaskIsDarkBeyondTheConeTurnedTowardsTheCursor)
{
    // What the start room shows without any mask: 30 units left of the player (inside the halo), and 150
    // units right of, above and left of them (beyond it).
    GameObject* room = m_level.m_objects[128];
    QXGfxStart();
    room->m_sprite->Draw(0.0f, 0.0f, 1.0f);
    const int roomNear = Brightness(370, 300);
    const int roomRight = Brightness(550, 300);
    const int roomUp = Brightness(400, 450);
    // The floor is dark but never black.
    ASSERT_GT(roomNear, 30);
    ASSERT_GT(roomRight, 30);
    ASSERT_GT(roomUp, 30);

    // Light off: the halo alone, dim near the player, dark beyond it.
    CursorAtWorld(200.0f, 0.0f);
    Keys({});
    Frame();
    EXPECT_GT(Brightness(370, 300), 0) << "light off: the floor beside the player dimly seen";
    EXPECT_LT(Brightness(370, 300), roomNear * 3 / 4);
    EXPECT_EQ(Brightness(550, 300), 0) << "light off: dark beyond the halo";
    const int haloOff = Brightness(370, 300);

    Keys({kLButton});
    Frame();
    EXPECT_GT(Brightness(550, 300), roomRight * 3 / 4) << "in the cone";
    EXPECT_EQ(Brightness(250, 300), 0) << "behind the player";
    EXPECT_EQ(Brightness(400, 450), 0) << "beside the cone";
    EXPECT_EQ(Brightness(370, 300), haloOff) << "the same halo behind the player, light on or off";

    // Turned counter-clockwise by 90 degrees: the cone now points up the screen.
    CursorAtWorld(0.0f, 200.0f);
    Keys({});
    Frame();
    EXPECT_GT(Brightness(400, 450), roomUp * 3 / 4);
    EXPECT_EQ(Brightness(550, 300), 0);
    EXPECT_EQ(Brightness(400, 150), 0);
}
TEST_F(FlashlightLevelTest, BothMaskPicturesDarkenUnderOnlyWhileTheQuadCoversTheView)
{
    Flashlight* light = m_level.GetFlashlight();
    Keys({});
    Frame();
    const QXMtx33 aimed = light->m_transform->m_matrix;
    QXMtx33 flat = aimed;
    flat.m[0][0] = flat.m[1][1] = 0.0f; // a turn that flattens everything onto a line
    flat.m[0][1] = flat.m[1][0] = 0.0f;
    QXMtx33 far = aimed;
    far.m[0][2] += 2000.0f; // the quad centred 2000 units right of the view: no turn covers it
    struct Case
    {
        const char* label;
        bool on;
        QXMtx33 matrix;
        bool darkens;
    };
    const Case cases[] = {
        {"light off, aimed", false, aimed, true},
        {"light on, aimed", true, aimed, true},
        {"a matrix without inverse", true, flat, false},
        {"a quad leaving the view's left part uncovered", true, far, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        light->pCurrentTex_ = c.on ? light->pTex_ : light->pTex2_;
        light->m_transform->m_matrix = c.matrix;
        EXPECT_EQ(light->DarkenUnder(), c.darkens);
        EXPECT_EQ(QXGfxDarkenInForce(), c.darkens);
        QXGfxDarkenOff();
    }
}

// Whole frames on levels of their own, where the light test must match the beam on screen.
class LightOnLevelTest : public GameplayTest
{
  protected:
    void Start(const char* map, const char* hurdles)
    {
        QXFrameRateControllerSetFixedFrameTime(true);
        WriteLevel(1, map, hurdles);
        Enter(Level1);
        RunUntilShown();
    }

    // One frame with the player on the door: Update's contacts use it.
    void ThroughDoor(Door* door)
    {
        m_level.GetPlayer()->m_transform->m_position = door->m_transform->m_position;
        Keys({});
        Frame();
    }

    static float CameraX()
    {
        float x = 0.0f, y = 0.0f;
        QXGfxGetCamPosition(&x, &y);
        return x;
    }
};

TEST_F(LightOnLevelTest, AWalkerBeyond190InsideTheFirstConeIsSlowedFromTheFirstLitFrame)
{
    // A walker three steps right of the player: 240 units, inside level 1's reach of 271.
    Start("1 4\n4 0 0 0\n", "1 0 0 0 0 0\n1 3 0\n");
    Enemy* walker = Find<Enemy>("Enemy");
    CursorAtWorld(200.0f, 0.0f);
    Keys({kLButton});
    Frame();
    ASSERT_TRUE(m_level.GetFlashlight()->on_);
    const float distance = std::hypot(walker->m_transform->m_position.x, walker->m_transform->m_position.y);
    ASSERT_GT(distance, 190.0f);
    ASSERT_LT(distance, 271.0f);
    EXPECT_NEAR(walker->m_speed, walker->m_baseSpeed / 7.0f, 1e-7f) << "the walker in the beam is not slowed";
}

TEST_F(LightOnLevelTest, OnTheStairsTheBatteryRunsDownTo0AndNoFurther)
{
    // The input step that puts an empty light out does not run once the stairs are reached.
    Start("1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
    Player* player = m_level.GetPlayer();
    Keys({kLButton});
    Frame();
    ASSERT_TRUE(m_level.GetFlashlight()->on_);
    player->m_battery = 0.01f; // about 33 frames at level 1
    float lowest = 1.0f;
    for (int i = 0; i < 200 && gFadeMode == Shown; ++i)
    {
        player->m_transform->m_position = m_level.GetStairs()->m_transform->m_position;
        QXGfxSetCamPosition(player->m_transform->m_position.x, player->m_transform->m_position.y);
        Keys({});
        Frame();
        lowest = std::min(lowest, player->m_battery);
    }
    ASSERT_TRUE(m_level.GetStairs()->m_reached);
    EXPECT_EQ(lowest, 0.0f) << "the gauge ran past its empty end";
    EXPECT_FALSE(m_level.GetFlashlight()->on_);
    EXPECT_EQ(player->m_hudBatteryFill->m_texOffset.u, 0.5f) << "the gauge does not show empty";
}

TEST_F(LightOnLevelTest, ASwitchJustBelowDueEastChargesWithTheAimJustAboveAndTheRoomOpens)
{
    // The locked room to the right of the start holds one switch, two steps right of and one below its
    // centre: at about 339 degrees from the centre.
    Start("1 4\n4 10 0 0\n", "0 0 0 0 0 1\n2 2 -1\n");
    Item* lightSwitch = Find<Item>("Switch");
    Door* in = nullptr;
    Door* out = nullptr;
    for (std::size_t i = m_level.m_slotCount; i < m_level.m_objects.size(); ++i)
    {
        GameObject* o = m_level.m_objects[i];
        if (o->m_type != "Door")
            continue;
        const std::int32_t direction = static_cast<Door*>(o)->m_direction;
        if (o->m_room == 128 && direction == kDoorRight)
            in = static_cast<Door*>(o);
        if (o->m_room == 129 && direction == kDoorLeft)
            out = static_cast<Door*>(o);
    }
    ASSERT_TRUE(in && out);
    ThroughDoor(in);
    ASSERT_EQ(CameraX(), 800.0f);
    ASSERT_TRUE(out->m_locked);

    m_level.GetPlayer()->m_transform->m_position = {800.0f, 0.0f};
    CursorAtWorld(1000.0f, 10.0f, 800.0f, 0.0f);
    Keys({kLButton});
    Frame();
    ASSERT_LT(m_level.GetFlashlight()->aim_, 5.0f);
    for (int i = 0; i < 60 && !lightSwitch->m_on; ++i)
    {
        m_level.GetPlayer()->m_transform->m_position = {800.0f, 0.0f};
        Keys({});
        Frame();
    }
    EXPECT_TRUE(lightSwitch->m_on) << "the switch in the beam never charged";

    ThroughDoor(out);
    EXPECT_FALSE(out->m_locked);
    EXPECT_EQ(CameraX(), 0.0f);
}
} // namespace
} // namespace gameplay_test
