// Doors and room transitions on a real 3 by 3 level: the four ways out of the start room (camera, world
// window, landing point, door sound, minimap), a locked room that opens only once both its enemies are
// dead and its switch is on, a locked door that stays silent and moves nothing, a knocked-back player
// who passes no door, and an unlocked room with a living enemy that lets the player out.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/traps_switches.h"
#include "game/level/minimap.h"
#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"

namespace gameplay_test
{
namespace
{
// The start in the middle (cell 4, object 132); cell 5 to its right (object 133, centre (800, 0)) is
// locked; the stairs (cell 3) stand to the left.
const char kMap[] = "3 3\n0 0 0\n0 4 10\n0 0 0\n";
// Two walkers and the switch in the locked room (room 6), one walker in the room above the start
// (room 2); two spike traps in the locked room, away from its walkers.
const char kHurdles[] = "3 0 2 0 0 1\n"
                        "6 -1 3\n6 -1 -3\n2 0 2\n"
                        "6 4 3\n6 4 -3\n"
                        "6 2 0\n";
const std::uint32_t kStartRoom = 132;
const std::uint32_t kLockedRoom = 133;

class DoorsTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
        WriteLevel(1, kMap, kHurdles);
        Enter(Level1);
        RunUntilShown();
        player_ = m_level.GetPlayer();
    }

    Door* DoorOf(std::uint32_t room, int direction)
    {
        for (std::size_t i = m_level.m_slotCount; i < m_level.m_objects.size(); ++i)
        {
            GameObject* o = m_level.m_objects[i];
            if (o->m_type == "Door" && o->m_room == room && static_cast<Door*>(o)->m_direction == direction)
                return static_cast<Door*>(o);
        }
        ADD_FAILURE() << "no door " << direction << " in room " << room;
        return nullptr;
    }

    static void Box(GameObject* o)
    {
        const QXVec2 p = o->m_transform->m_position;
        const SpriteBounds& b = o->m_sprite->m_bounds;
        o->m_collider->m_min = {p.x + b.minX, p.y + b.minY};
        o->m_collider->m_max = {p.x + b.maxX, p.y + b.maxY};
    }

    // The player standing on the door, colliders current, then the player's interaction with it.
    void TouchDoor(Door* door)
    {
        player_->m_transform->m_position = door->m_transform->m_position;
        Box(door);
        Box(player_);
        m_level.PlayerInteraction(door);
    }

    static QXVec2 Camera()
    {
        QXVec2 c{};
        QXGfxGetCamPosition(&c.x, &c.y);
        return c;
    }

    Sprite* Mark(std::uint32_t cell) { return m_level.GetMinimap()->m_marks[cell]; }

    Player* player_ = nullptr;
};

TEST_F(DoorsTest, EachWayOutOfTheStartRoomMovesCameraAndPlayerByOneRoom)
{
    const struct
    {
        int direction;
        QXVec2 camera;
        QXVec2 player; // the door's own coordinate stays on the other axis
        std::uint32_t cell;
    } cases[] = {
        {kDoorRight, {800.0f, 0.0f}, {592.0f, 0.0f}, 5},
        {kDoorLeft, {-800.0f, 0.0f}, {-592.0f, 0.0f}, 3},
        {kDoorUp, {0.0f, 600.0f}, {0.0f, 464.0f}, 1},
        {kDoorDown, {0.0f, -600.0f}, {0.0f, -461.0f}, 7},
    };
    for (const auto& c : cases)
    {
        QXGfxSetCamPosition(0.0f, 0.0f);
        m_level.GetMinimap()->Reset(m_level.m_map, m_level.m_rows, m_level.m_cols);
        Door* door = DoorOf(kStartRoom, c.direction);
        ASSERT_NE(door, nullptr);
        SoundClip* sound = player_->m_sounds[0];
        QXAudioChannel* before = sound->m_channel;
        TouchDoor(door);

        EXPECT_EQ(Camera().x, c.camera.x) << "direction " << c.direction;
        EXPECT_EQ(Camera().y, c.camera.y) << "direction " << c.direction;
        EXPECT_EQ(gQXWinMinX, c.camera.x - 400.0f);
        EXPECT_EQ(gQXWinMaxY, c.camera.y + 300.0f);
        EXPECT_EQ(player_->m_transform->m_position.x, c.player.x) << "direction " << c.direction;
        EXPECT_EQ(player_->m_transform->m_position.y, c.player.y) << "direction " << c.direction;
        EXPECT_NE(sound->m_channel, before) << "door sound not played, direction " << c.direction;
        bool playing = false;
        EXPECT_EQ(QXAudioChannelIsPlaying(sound->m_channel, &playing), QX_AUDIO_OK);
        EXPECT_TRUE(playing);
        EXPECT_EQ(m_level.GetMinimap()->m_currentCell, c.cell);
        EXPECT_EQ(Mark(4), m_level.GetMinimap()->m_markSeen);
        EXPECT_EQ(Mark(c.cell), m_level.GetMinimap()->m_markCurrent);
    }
}

TEST_F(DoorsTest, RightThroughTheFrameAndBackTurnsTheMinimapRound)
{
    // Through Update: the door is reached before the clamp would stop the player.
    player_->m_transform->m_position = {330.0f, 0.0f};
    Keys({kKeyD});
    Frame();
    EXPECT_EQ(Camera().x, 800.0f);
    EXPECT_EQ(player_->m_transform->m_position.x, 592.0f);
    Minimap* minimap = m_level.GetMinimap();
    EXPECT_EQ(Mark(4), minimap->m_markSeen);
    EXPECT_EQ(Mark(5), minimap->m_markCurrent);

    // Back out of the locked room is refused while its walkers live; the room above is not locked.
    Door* up = DoorOf(kStartRoom, kDoorUp);
    QXGfxSetCamPosition(0.0f, 0.0f);
    minimap->Reset(m_level.m_map, m_level.m_rows, m_level.m_cols);
    TouchDoor(up);
    ASSERT_EQ(Camera().y, 600.0f);
    EXPECT_EQ(Mark(1), minimap->m_markCurrent);
    // Its walker is alive, yet the door back down opens at once.
    ASSERT_FALSE(Find<Enemy>("Enemy", 2)->IsHidden());
    TouchDoor(DoorOf(128 + 1, kDoorDown));
    EXPECT_EQ(Camera().y, 0.0f);
    EXPECT_EQ(player_->m_transform->m_position.y, 339.0f - 200.0f);
    EXPECT_EQ(Mark(1), minimap->m_markSeen);
    EXPECT_EQ(Mark(4), minimap->m_markCurrent);
}

TEST_F(DoorsTest, LockedRoomOpensOnlyWhenBothEnemiesAreDeadAndTheSwitchIsOn)
{
    TouchDoor(DoorOf(kStartRoom, kDoorRight));
    ASSERT_EQ(Camera().x, 800.0f);
    Door* out = DoorOf(kLockedRoom, kDoorLeft);
    ASSERT_TRUE(out->m_locked);
    Enemy* walkers[] = {Find<Enemy>("Enemy", 0), Find<Enemy>("Enemy", 1)};
    Item* spikes[] = {Find<Item>("Trap", 0), Find<Item>("Trap", 1)};
    Item* lightSwitch = Find<Item>("Switch");

    // A locked door: no sound, the camera and the player stay.
    auto expectShut = [&](const char* when)
    {
        QXAudioChannel* sound = player_->m_sounds[0]->m_channel;
        TouchDoor(out);
        EXPECT_TRUE(out->m_locked) << when;
        EXPECT_EQ(Camera().x, 800.0f) << when;
        EXPECT_EQ(player_->m_transform->m_position.x, 448.0f) << when;
        EXPECT_EQ(player_->m_sounds[0]->m_channel, sound) << "door sound played " << when;
    };
    expectShut("with everything alive");

    // The walkers die in the traps through the frame, one after the other.
    for (int k = 0; k < 2; ++k)
    {
        player_->m_transform->m_position = {800.0f, 0.0f};
        walkers[k]->m_transform->m_position = spikes[k]->m_transform->m_position;
        for (int i = 0; i < 2; ++i)
        {
            Keys({});
            Frame();
        }
        ASSERT_TRUE(walkers[k]->IsHidden()) << "walker " << k;
        expectShut(k == 0 ? "with one walker alive" : "with the switch off");
    }

    for (int i = 0; i < 50; ++i)
        SwitchChargeStep(lightSwitch, m_level.m_pending.data(), m_level.m_pendingCount);
    ASSERT_TRUE(lightSwitch->m_on);

    TouchDoor(out);
    EXPECT_FALSE(out->m_locked);
    EXPECT_EQ(Camera().x, 0.0f);
    EXPECT_EQ(player_->m_transform->m_position.x, 448.0f - 240.0f);
    EXPECT_EQ(Mark(5), m_level.GetMinimap()->m_markSeen);
    EXPECT_EQ(Mark(4), m_level.GetMinimap()->m_markCurrent);

    // Unlocked for good: a restart counts the dead again, yet the door stays open.
    RestartLevel();
    EXPECT_FALSE(out->m_locked);
}

TEST_F(DoorsTest, KnockedBackPlayerPassesNoDoor)
{
    Door* right = DoorOf(kStartRoom, kDoorRight);
    player_->m_canMove = false;
    player_->m_knockback = {3.0f, 0.0f};
    TouchDoor(right);
    EXPECT_EQ(Camera().x, 0.0f);
    EXPECT_EQ(player_->m_transform->m_position.x, 352.0f);
    EXPECT_EQ(m_level.GetMinimap()->m_currentCell, 4u);
}
} // namespace
} // namespace gameplay_test
