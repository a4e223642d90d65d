// Objects of one kind share their template's mesh and texture but each shows its own state, played in
// the start room: of two walking enemies only the one in the beam is drawn red, every frame; of two
// switches only the one held in the light shows its lit half; of two spike traps only the one walked
// into shows its sprung half.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"

#include "engine/system/frame_rate.h"

namespace gameplay_test
{
namespace
{
const char kMap[] = "1 4\n4 0 0 0\n";

class OwnLooksTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
    }

    // Two hurdles of the given kind (column of the count in the hurdle list) 160 units right and left
    // of the player; the cursor stays right of the player, where the beam points once switched on.
    void EnterWithPair(int kind)
    {
        std::string counts;
        for (int k = 0; k < 6; ++k)
            counts += (k == kind ? "2 " : "0 ");
        WriteLevel(1, kMap, (counts + "\n1 2 0\n1 -2 0\n").c_str());
        Enter(Level1);
        RunUntilShown();
    }

    void LightOn()
    {
        Keys({kLButton});
        Frame();
    }
};

TEST_F(OwnLooksTest, OnlyTheEnemyInTheBeamIsDrawnRed)
{
    EnterWithPair(0);
    Enemy* inBeam = Find<Enemy>("Enemy");
    Enemy* behind = Find<Enemy>("Enemy", 1);
    ASSERT_GT(inBeam->m_transform->m_position.x, 0.0f);
    LightOn();
    for (int frame = 0; frame < 10; ++frame)
    {
        Keys({});
        Frame();
        EXPECT_EQ(inBeam->m_sprite->m_tint.g, 0.0f) << "frame " << frame;
        EXPECT_EQ(behind->m_sprite->m_tint.g, 1.0f) << "frame " << frame;
        EXPECT_LT(inBeam->m_speed, behind->m_speed);
    }
    // The template itself is never drawn and keeps its white.
    EXPECT_EQ(m_level.m_objects[kSlotEnemy]->m_sprite->m_tint.g, 1.0f);
}

TEST_F(OwnLooksTest, OnlyTheSwitchHeldInTheLightLooksLit)
{
    EnterWithPair(5);
    Item* held = Find<Item>("Switch");
    Item* dark = Find<Item>("Switch", 1);
    LightOn();
    for (int frame = 0; frame < 60 && !held->m_on; ++frame)
    {
        Keys({});
        Frame();
    }
    ASSERT_TRUE(held->m_on);
    EXPECT_FALSE(dark->m_on);
    EXPECT_EQ(held->m_sprite->m_texOffset.u, 0.5f);
    EXPECT_EQ(dark->m_sprite->m_texOffset.u, 0.0f) << "the switch in the dark looks lit";
}

TEST_F(OwnLooksTest, OnlyTheSpikeTrapWalkedIntoLooksSprung)
{
    EnterWithPair(2);
    GameObject* walkedInto = Find("Trap");
    GameObject* untouched = Find("Trap", 1);
    Player* player = m_level.GetPlayer();
    for (int frame = 0; frame < 60 && player->m_health == 100.0f; ++frame)
    {
        Keys({kKeyD});
        Frame();
    }
    ASSERT_LT(player->m_health, 100.0f);
    EXPECT_EQ(walkedInto->m_sprite->m_texOffset.u, 0.5f);
    EXPECT_EQ(untouched->m_sprite->m_texOffset.u, 0.0f) << "the trap never touched looks sprung";
}
} // namespace
} // namespace gameplay_test
