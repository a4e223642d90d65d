// What the player hears and sees of the level, played on small levels: a locked room's doors drawn shut,
// flashing once and opening as it unlocks, with the unlock heard; a switch yellowing as it charges with
// its tone held while the beam is off it; the battery gauge blinking below a fifth with its warning
// repeating; the nearest enemies taking the breath voices; a hurt, a battery and the stairs heard; a level
// entered after another followed for its own objects.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/cues.h"
#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/win_obj.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"

#include <algorithm>
#include <set>
#include <vector>

namespace gameplay_test
{
namespace
{
// Table indices of the corridor's start room and its locked room 2.
const std::uint32_t kStartRoom = 128;
const std::uint32_t kLockedRoom = 129;

bool Playing(const SoundClip* clip)
{
    bool playing = false;
    QXAudioChannelIsPlaying(clip->m_channel, &playing);
    return playing;
}

bool Paused(const SoundClip* clip)
{
    bool paused = false;
    QXAudioChannelGetPaused(clip->m_channel, &paused);
    return paused;
}

class CuesTest : public CorridorTest
{
  protected:
    void Frames(int n, std::initializer_list<std::uint8_t> keys = {})
    {
        for (int i = 0; i < n; ++i)
        {
            Keys(keys);
            Frame();
        }
    }

    // The v offset every door of room shows; -1 when they differ or the room has none.
    float DoorRow(std::uint32_t room)
    {
        float row = -2.0f;
        for (std::size_t i = m_level.m_slotCount; i < m_level.m_objects.size(); ++i)
        {
            const GameObject* o = m_level.m_objects[i];
            if (o->m_type != "Door" || static_cast<const Door*>(o)->m_room != room)
                continue;
            const float v = o->m_sprite->m_texOffset.v;
            row = row == -2.0f || row == v ? v : -1.0f;
        }
        return row;
    }

    const GameplayCues& Cues() const { return m_level.m_cues; }
};

TEST_F(CuesTest, ALockedRoomsDoorsAreShutUntilItUnlocksThenFlashOnceAndOpen)
{
    // Room 2 holds a walker far right and a spike trap below its centre.
    EnterWith("1 0 1 0 0 0\n2 4 3\n2 0 -3\n");
    Enemy* walker = Find<Enemy>("Enemy");
    IntoLockedRoom();
    Frames(1);
    EXPECT_EQ(DoorRow(kLockedRoom), kDoorShutRowV);
    EXPECT_EQ(DoorRow(kStartRoom), kDoorOpenRowV) << "a room that is not locked";
    EXPECT_FALSE(Playing(Cues().Clip(kCueUnlock)));

    // The walker lured onto the trap: the room unlocks that frame, heard, and its doors flash.
    walker->m_transform->m_position = Find("Trap")->m_transform->m_position;
    int frames = 0;
    while (!walker->IsHidden() && frames++ < 5)
        Frames(1);
    ASSERT_TRUE(walker->IsHidden());
    EXPECT_TRUE(Playing(Cues().Clip(kCueUnlock)));
    EXPECT_EQ(DoorRow(kLockedRoom), kDoorFlashRowV);
    Frames(kCueDoorFlashFrames - 1);
    EXPECT_EQ(DoorRow(kLockedRoom), kDoorFlashRowV);
    Frames(1);
    EXPECT_EQ(DoorRow(kLockedRoom), kDoorOpenRowV) << "the flash lasts its frames, once";
    Frames(30);
    EXPECT_EQ(DoorRow(kLockedRoom), kDoorOpenRowV);

    // A restart brings the walker back: shut again, without an unlock heard.
    RestartLevel();
    RunUntilShown();
    IntoLockedRoom();
    Frames(1);
    EXPECT_EQ(DoorRow(kLockedRoom), kDoorShutRowV);
}

TEST_F(CuesTest, ASwitchYellowsAsItChargesAndItsToneHoldsWhileTheBeamIsOff)
{
    // Room 2: a switch left of the centre (and a walker far off, so the room stays locked).
    EnterWith("1 0 0 0 0 1\n2 4 3\n2 -2 0\n");
    Item* lightSwitch = Find<Item>("Switch");
    IntoLockedRoom();
    CursorAtWorld(700.0f, 0.0f, 800.0f, 0.0f);
    Frames(1, {kLButton});
    Frames(10);
    ASSERT_GT(lightSwitch->m_charge, 0u);
    ASSERT_FALSE(lightSwitch->m_on);
    const SpriteTint part = lightSwitch->m_sprite->m_tint;
    EXPECT_LT(part.b, 1.0f);
    EXPECT_LT(part.g, 1.0f);
    EXPECT_GT(part.g, part.b) << "yellow, not grey";
    const SoundClip* tone = Cues().Clip(kCueCharge);
    EXPECT_TRUE(Playing(tone));
    EXPECT_FALSE(Paused(tone));

    // The beam off the switch (light toggled off): the charge stays, the tone holds.
    const std::uint32_t charge = lightSwitch->m_charge;
    Frames(1, {kLButton});
    Frames(3);
    EXPECT_EQ(lightSwitch->m_charge, charge);
    EXPECT_TRUE(Paused(tone));
    EXPECT_EQ(lightSwitch->m_sprite->m_tint.b, part.b);

    // Back on until lit: yellower on the way, then the lit frame in its own colours and the lit sound.
    Frames(1, {kLButton});
    Frames(5);
    EXPECT_FALSE(Paused(tone));
    EXPECT_LT(lightSwitch->m_sprite->m_tint.b, part.b);
    int frames = 0;
    while (!lightSwitch->m_on && frames++ < 100)
        Frames(1);
    ASSERT_TRUE(lightSwitch->m_on);
    EXPECT_TRUE(Playing(Cues().Clip(kCueSwitchOn)));
    EXPECT_EQ(lightSwitch->m_sprite->m_tint.b, 1.0f);
}

TEST_F(CuesTest, TheGaugeBlinksAndTheWarningRepeatsBelowAFifthUntilRefilled)
{
    EnterWith(nullptr);
    Player* player = m_level.GetPlayer();
    player->m_battery = 0.5f;
    Frames(1);
    EXPECT_EQ(player->m_hudBatteryFill->m_tint.a, 1.0f);
    EXPECT_FALSE(Playing(Cues().Clip(kCueLowBattery)));

    player->m_battery = 0.15f;
    std::vector<bool> dim;
    // Each warning is a new play, on a new channel handle (the frames run faster than the sound plays).
    std::vector<int> warnings;
    const QXAudioChannel* last = Cues().Clip(kCueLowBattery)->m_channel;
    for (int f = 0; f < 200; ++f) // 3.3 s at 60 frames per second
    {
        Frames(1);
        dim.push_back(player->m_hudBatteryFill->m_tint.a < 1.0f);
        EXPECT_EQ(player->m_hudBatteryFrame->m_tint.a, player->m_hudBatteryFill->m_tint.a);
        if (Cues().Clip(kCueLowBattery)->m_channel != last)
            warnings.push_back(f);
        last = Cues().Clip(kCueLowBattery)->m_channel;
    }
    // Dim for 15 frames, lit for 15, and so on; the warning at once and again 2.5 s later.
    for (int f = 0; f < 200; ++f)
        EXPECT_EQ(dim[f], (f / kCueBlinkFrames) % 2 == 0) << "frame " << f;
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], 0);
    EXPECT_NEAR(warnings[1], 150, 1) << "2.5 s of frame time, summed in seconds";

    player->m_battery = 0.9f; // refilled
    Frames(1);
    EXPECT_EQ(player->m_hudBatteryFill->m_tint.a, 1.0f);
    Frames(200);
    EXPECT_EQ(Cues().Clip(kCueLowBattery)->m_channel, last) << "a warning after the refill";
    player->m_battery = 0.0f; // empty: the gauge still blinks, the warning is over
    int dimFrames = 0;
    for (int f = 0; f < 200; ++f)
    {
        Frames(1);
        dimFrames += player->m_hudBatteryFill->m_tint.a < 1.0f;
    }
    EXPECT_EQ(Cues().Clip(kCueLowBattery)->m_channel, last) << "a warning with the battery empty";
    EXPECT_NEAR(dimFrames, 100, kCueBlinkFrames);
}

TEST_F(CuesTest, TheNearestEnemiesTakeTheBreathVoices)
{
    // Five walkers in room 2 at growing distances right of the player (at its left wall).
    EnterWith("5 0 0 0 0 0\n2 -2 2\n2 4 -3\n2 0 0\n2 -3 -1\n2 2 3\n");
    IntoLockedRoom();
    for (int f = 0; f < 3; ++f)
    {
        Frames(1);
        const QXVec2 p = m_level.GetPlayer()->m_transform->m_position;
        std::vector<std::pair<float, const GameObject*>> byDistance;
        for (int k = 0; k < 5; ++k)
        {
            const Enemy* e = Find<Enemy>("Enemy", k);
            const QXVec2 q = e->m_transform->m_position;
            byDistance.emplace_back((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y), e);
        }
        std::sort(byDistance.begin(), byDistance.end());
        std::set<const GameObject*> want;
        for (int k = 0; k < kCueBreathVoices; ++k)
            want.insert(byDistance[k].second);
        std::set<const GameObject*> got;
        for (int v = 0; v < kCueBreathVoices; ++v)
        {
            got.insert(Cues().BreathEnemy(v));
            EXPECT_TRUE(Playing(Cues().BreathClip(v))) << "voice " << v;
        }
        EXPECT_EQ(got, want) << "frame " << f;
    }

    // Paused: the breaths hold; back in play they go on.
    Frames(1, {kEscape});
    Frames(1);
    for (int v = 0; v < kCueBreathVoices; ++v)
        EXPECT_TRUE(Paused(Cues().BreathClip(v)));
    Frames(1, {kEscape});
    Frames(1);
    for (int v = 0; v < kCueBreathVoices; ++v)
        EXPECT_FALSE(Paused(Cues().BreathClip(v)));
}

TEST_F(CuesTest, AHurtABatteryAndTheStairsAreHeardInTheFrameTheyHappen)
{
    // The start room: a spike trap right of the player and a battery above it.
    EnterWith("0 0 1 0 1 0\n1 1 0\n1 0 2\n");
    Player* player = m_level.GetPlayer();
    player->m_transform->m_position = Find("Trap")->m_transform->m_position;
    const float health = player->m_health;
    Frames(1);
    ASSERT_LT(player->m_health, health);
    EXPECT_TRUE(Playing(Cues().Clip(kCueHurt)));

    GameObject* battery = Find("Battery");
    player->m_transform->m_position = battery->m_transform->m_position;
    EXPECT_FALSE(Playing(Cues().Clip(kCueBattery)));
    Frames(1);
    ASSERT_TRUE(battery->IsHidden());
    EXPECT_TRUE(Playing(Cues().Clip(kCueBattery)));

    EXPECT_FALSE(Playing(Cues().Clip(kCueStairs)));
    player->m_transform->m_position = m_level.GetStairs()->m_transform->m_position;
    Frames(1);
    EXPECT_TRUE(Playing(Cues().Clip(kCueStairs)));
    for (int v = 0; v < kCueBreathVoices; ++v)
        EXPECT_EQ(Cues().BreathEnemy(v), nullptr);
}

TEST_F(CuesTest, ALevelEnteredAfterAnotherIsWatchedForItsOwnObjects)
{
    // A switch, then in a table of the same size a battery in its place: the battery is heard as one.
    EnterWith("0 0 1 0 0 1\n1 1 0\n1 0 2\n");
    Frames(2);
    const std::size_t tableSize = m_level.m_objects.size();
    Leave();
    EnterWith("0 0 1 0 1 0\n1 1 0\n1 0 2\n");
    ASSERT_EQ(m_level.m_objects.size(), tableSize);
    Frames(1);
    GameObject* battery = Find("Battery");
    ASSERT_NE(battery, nullptr);
    m_level.GetPlayer()->m_transform->m_position = battery->m_transform->m_position;
    Frames(1);
    ASSERT_TRUE(battery->IsHidden());
    EXPECT_TRUE(Playing(Cues().Clip(kCueBattery)));
}
} // namespace
} // namespace gameplay_test
