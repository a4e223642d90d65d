// What keeps a locked room shut, played on small levels: a switch lit before a restart no longer holds
// its room (the room opens once its enemy dies again), an enemy on two traps at once dies once and frees
// one entry, and an enemy killed in its own step neither fires nor touches the player in that frame.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"

#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"

#include <algorithm>

namespace gameplay_test
{
namespace
{
// Table index of room 2 of the corridor, the value its pending entries hold.
const std::int32_t kLockedRoom = 129;
// First projectile of the pool: after the four rooms.
const std::size_t kFirstProjectile = 132;

class RoomLocksTest : public CorridorTest
{
  protected:
    int PendingOfLockedRoom() const
    {
        const auto begin = m_level.m_pending.begin();
        return static_cast<int>(std::count(begin, begin + m_level.m_pendingCount, kLockedRoom));
    }

    // Frames with the given keys until done() holds or limit frames have run; the frames run.
    template <class Done> int RunUntil(Done done, std::initializer_list<std::uint8_t> keys, int limit)
    {
        int frames = 0;
        while (!done() && frames < limit)
        {
            Keys(keys);
            Frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(RoomLocksTest, SwitchLitBeforeARestartLetsTheRoomOpenOnceItsEnemyDiesAgain)
{
    // Room 2 holds a walker far right, a spike trap below the centre and a switch left of it.
    EnterWith("1 0 1 0 0 1\n2 4 3\n2 0 -3\n2 -2 0\n");
    Item* lightSwitch = Find<Item>("Switch");
    Enemy* walker = Find<Enemy>("Enemy");
    EXPECT_EQ(PendingOfLockedRoom(), 2);

    // Light the switch: the beam held on it for 50 frames.
    IntoLockedRoom();
    CursorAtWorld(700.0f, 0.0f, 800.0f, 0.0f);
    Keys({kLButton});
    Frame();
    RunUntil([&] { return lightSwitch->m_on; }, {}, 100);
    ASSERT_TRUE(lightSwitch->m_on);
    EXPECT_EQ(PendingOfLockedRoom(), 1) << "the walker still holds the room";

    // Restart (R after dying): the switch stays on and no longer counts; the walker is back.
    RestartLevel();
    RunUntilShown();
    EXPECT_TRUE(lightSwitch->m_on);
    EXPECT_EQ(m_level.m_pendingCount, 1u);
    EXPECT_EQ(PendingOfLockedRoom(), 1);

    // The walker lured onto the spike trap dies and frees the room's last entry.
    IntoLockedRoom();
    walker->m_transform->m_position = Find("Trap")->m_transform->m_position;
    RunUntil([&] { return walker->IsHidden(); }, {}, 5);
    ASSERT_TRUE(walker->IsHidden());
    EXPECT_EQ(PendingOfLockedRoom(), 0);

    // Walking into the left door now leads back into the start room.
    Player* player = m_level.GetPlayer();
    player->m_transform->m_position = {530.0f, 0.0f};
    float camX = 800.0f, camY = 0.0f;
    RunUntil(
        [&]
        {
            QXGfxGetCamPosition(&camX, &camY);
            return camX == 0.0f;
        },
        {kKeyA}, 40);
    EXPECT_EQ(camX, 0.0f) << "the locked room's door stayed shut";
}

TEST_F(RoomLocksTest, EnemyOnTwoTrapsAtOnceDiesOnceAndFreesOneEntry)
{
    // Walker 1 stands on two spike traps; walker 2 stays alive in the lower left of the room.
    EnterWith("2 0 2 0 0 0\n2 2 0\n2 -2 -3\n2 2 0\n2 2 0\n");
    Enemy* onTraps = Find<Enemy>("Enemy");
    Enemy* alive = Find<Enemy>("Enemy", 1);
    IntoLockedRoom();
    // The first frame in the room computes the traps' boxes; the walker's scan meets them in the next.
    RunUntil([&] { return onTraps->IsHidden(); }, {}, 5);
    ASSERT_TRUE(onTraps->IsHidden());
    EXPECT_FALSE(alive->IsHidden());
    EXPECT_EQ(PendingOfLockedRoom(), 1) << "one death frees one entry: walker 2 still holds the room";
    for (int i = 0; i < 3; ++i)
    {
        Keys({});
        Frame();
    }
    EXPECT_EQ(PendingOfLockedRoom(), 1);
}

TEST_F(RoomLocksTest, SpittingEnemyKilledInItsScanDoesNotFireThatFrame)
{
    // A spitting enemy in room 2, ready to fire on the first frame its room is shown; a trap's shot
    // already on it, first in the pool, kills it in its scan before it reaches a free projectile.
    EnterWith("0 1 0 0 0 0\n2 2 0\n");
    Enemy* spitter = Find<Enemy>("EnemyWithProjectile");
    IntoLockedRoom();
    Projectile* shot = static_cast<Projectile*>(m_level.m_objects[kFirstProjectile]);
    shot->m_transform->m_position = spitter->m_transform->m_position;
    shot->m_direction = {0.0f, 1.0f};
    shot->m_active = true;
    shot->m_fromEnemy = false;
    Keys({});
    Frame();
    ASSERT_TRUE(spitter->IsHidden());
    EXPECT_EQ(PendingOfLockedRoom(), 0);
    for (std::size_t i = kFirstProjectile; i < kFirstProjectile + 20; ++i)
        EXPECT_FALSE(static_cast<Projectile*>(m_level.m_objects[i])->m_active) << "projectile " << i;
}

TEST_F(RoomLocksTest, EnemyKilledInItsStepNoLongerTouchesThePlayer)
{
    // A walker on a spike trap; the player, immune to traps, comes to stand on both in the frame the
    // walker dies.
    EnterWith("1 0 1 0 0 0\n2 2 0\n2 2 0\n");
    Enemy* walker = Find<Enemy>("Enemy");
    IntoLockedRoom();
    Keys({});
    Frame(); // the trap's box, away from the player
    ASSERT_FALSE(walker->IsHidden());
    Player* player = m_level.GetPlayer();
    player->m_trapCooldown = 10.0;
    const QXVec2 w = walker->m_transform->m_position;
    player->m_transform->m_position = {w.x + 10.0f, w.y};
    Keys({});
    Frame();
    ASSERT_TRUE(walker->IsHidden());
    EXPECT_EQ(player->m_health, 100.0f) << "a dead enemy hurt the player";
    EXPECT_TRUE(player->m_canMove) << "a dead enemy knocked the player back";
}
} // namespace
} // namespace gameplay_test
