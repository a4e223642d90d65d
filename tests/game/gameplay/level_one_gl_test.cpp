// LevelOne's lifecycle and frame order on real level files: entering a level (fade-in from 0, music,
// stairs, pending list), a restart, a refused level, a level whose map has gone missing after another
// was unloaded (refused too), the level exit with its countdown, fade-out and advance, pausing, which objects
// Update leaves alone, and the trace fields.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/flashlight.h"
#include "game/gameplay/gameplay_trace.h"
#include "game/level/minimap.h"
#include "game/menu/menu_notice.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/templates.h"
#include "game/objects/win_obj.h"
#include "game/trace.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"

#include <cmath>

namespace gameplay_test
{
namespace
{
// 2 by 2 rooms, the start at the top left: cells 0 (0, 0), 1 (800, 0), 2 (0, -600), 3 (800, -600).
const char kMap[] = "2 2\n4 0\n0 0\n";
// One walking enemy in room 2 (cell 1), one projectile trap in room 2, one switch in the start room.
const char kHurdles[] = "1 0 0 1 0 1\n2 0 0\n2 2 2\n1 -3 2\n";
// Objects of that level from index 128: 4 rooms, 20 projectiles, 8 doors, 3 hurdles.
const std::size_t kFirstProjectile = 132;
const std::size_t kFirstHurdle = 160;
const std::size_t kTrapIndex = 161;
const std::size_t kSwitchIndex = 162;
const int kShownObjects = 35;

class LevelOneTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        WriteLevel(1, kMap, kHurdles);
    }

    Player* ThePlayer() { return m_level.GetPlayer(); }
    SoundClip* Music() { return m_level.m_objects[kSlotTrapRoom]->m_sound; }

    bool Playing(QXAudioChannel* channel)
    {
        bool playing = false, paused = true;
        if (QXAudioChannelIsPlaying(channel, &playing) != QX_AUDIO_OK)
            return false;
        QXAudioChannelGetPaused(channel, &paused);
        return playing && !paused;
    }
};

TEST_F(LevelOneTest, EnteringLevel1FadesInFromZeroWithMusicStairsAndPendingList)
{
    Enter(Level1);
    ASSERT_EQ(m_level.m_objects.size(), kFirstHurdle + 3);
    EXPECT_EQ(m_level.m_firstHurdle, kFirstHurdle);
    EXPECT_EQ(gFadeMode, FadeIn);
    EXPECT_EQ(m_level.m_fadeAlpha, 0.0f);
    EXPECT_FALSE(m_level.m_paused);

    const QXVec2 stairs = m_level.GetStairs()->m_transform->m_position;
    EXPECT_EQ(stairs.x, 800.0f);
    EXPECT_EQ(stairs.y, -600.0f);

    SoundClip* music = Music();
    ASSERT_NE(music->m_fmodSound, nullptr) << "game_bgm_1.ogg did not open";
    EXPECT_TRUE(Playing(music->m_channel));
    // The level keeps the player's volume (0.5 here); the pause slider's knob stands there.
    EXPECT_EQ(m_level.m_objects[kSlotVolumeBtn]->m_transform->m_position.x, 150.0f);
    EXPECT_EQ(gVolume, 0.5f);

    // Pending: the enemy's room, then the switch's, in table order.
    ASSERT_EQ(m_level.m_pendingCount, 2u);
    ASSERT_EQ(m_level.m_pending.size(), 2u);
    EXPECT_EQ(m_level.m_pending[0], 129);
    EXPECT_EQ(m_level.m_pending[1], 128);

    // Every projectile parked, every room shown at its cell.
    for (std::size_t i = kFirstProjectile; i < kFirstProjectile + 20; ++i)
        EXPECT_EQ(m_level.m_objects[i]->m_transform->m_position.x, kProjectileHome);
    EXPECT_EQ(m_level.m_objects[131]->m_transform->m_position.x, 800.0f);
    EXPECT_EQ(m_level.m_objects[131]->m_transform->m_z, 1.0f);

    // The fade steps once per object drawn: 35 objects in the first frame, and nothing above them yet.
    Keys({});
    Frame();
    EXPECT_EQ(gFadeMode, FadeIn);
    EXPECT_NEAR(m_level.m_fadeAlpha, 0.01f * kShownObjects, 1e-4f);
    // The battery would stand at the bottom left; nothing but faint objects is there while fading.
    const auto fading = QXTestReadPixel(80, 45);
    EXPECT_LT(fading[0] + fading[1] + fading[2], 30) << "heads-up display drawn during the fade-in";

    RunUntilShown();
    const auto shown = QXTestReadPixel(45, 45);
    EXPECT_GT(shown[0], 120) << "battery fill missing once shown";
}

TEST_F(LevelOneTest, RestartKeepsLightLevelResetsPlayerAndCameraAndRestartsMusic)
{
    Enter(Level1);
    RunUntilShown();
    Flashlight* light = m_level.GetFlashlight();
    Keys({kLButton});
    Frame();
    for (int i = 0; i < 2; ++i)
    {
        Keys({kKeyE});
        Frame();
        Keys({});
        Frame();
    }
    ASSERT_TRUE(light->on_);
    ASSERT_EQ(light->level_, 3u);

    Player* player = ThePlayer();
    player->m_health = 40.0f;
    player->m_battery = 0.3f;
    player->m_transform->m_position = {120.0f, -80.0f};
    QXGfxSetCamPosition(800.0f, 0.0f);
    QXAudioChannel* before = Music()->m_channel;

    RestartLevel();
    EXPECT_EQ(m_level.GetFlashlight(), light);
    EXPECT_EQ(light->level_, 3u);
    EXPECT_EQ(player->m_health, 100.0f);
    EXPECT_EQ(player->m_battery, 1.0f);
    EXPECT_EQ(player->m_transform->m_position.x, 0.0f);
    EXPECT_EQ(player->m_transform->m_position.y, 0.0f);
    float camX = 1, camY = 1;
    QXGfxGetCamPosition(&camX, &camY);
    EXPECT_EQ(camX, 0.0f);
    EXPECT_EQ(camY, 0.0f);
    EXPECT_EQ(gQXWinMinX, -400.0f);
    EXPECT_EQ(gQXWinMaxY, 300.0f);
    EXPECT_EQ(gFadeMode, FadeIn);
    EXPECT_EQ(m_level.m_fadeAlpha, 0.0f);
    // The old playback was stopped by Free; the music runs again on a new one.
    EXPECT_NE(Music()->m_channel, before);
    EXPECT_FALSE(Playing(before));
    EXPECT_TRUE(Playing(Music()->m_channel));
    EXPECT_EQ(m_level.m_pendingCount, 2u);
}

TEST_F(LevelOneTest, LevelWithoutEnemiesAndSwitchesHasEmptyPendingList)
{
    // Level 2's stairs stand in cell 16: two rows of 9 rooms, the start at the top right (so that the
    // minimap fits), the stairs one column left of it in the lower row; one spike trap and one battery.
    WriteLevel(2, "2 9 0 0 0 0 0 0 0 0 4 0 0 0 0 0 0 0 0 0", "0 0 1 0 1 0\n1 2 0\n1 -2 0\n");
    Enter(Level2);
    EXPECT_EQ(m_level.m_pendingCount, 0u);
    EXPECT_TRUE(m_level.m_pending.empty());
    EXPECT_EQ(m_level.GetStairs()->m_transform->m_position.x, -800.0f);
    EXPECT_EQ(m_level.GetStairs()->m_transform->m_position.y, -600.0f);
    Keys({});
    Frame();
    EXPECT_EQ(gNextState, Level2);
}

TEST_F(LevelOneTest, RefusedLevelGoesBackToTheMenuBeforeAnyFrame)
{
    WriteLevel(1, "2 2\n4 0\n7 0\n", kHurdles);
    Enter(Level1);
    EXPECT_TRUE(m_level.LevelRefused());
    EXPECT_EQ(MenuNoticeText(), m_level.m_levelFault) << "the console line, for the menu to show";
    // The loop runs frames only while the two are equal: none runs.
    EXPECT_EQ(gNextState, Menu);
    EXPECT_NE(gNextState, gCurrentState);
    EXPECT_EQ(m_level.m_objects.size(), 128u) << "nothing past the templates is made";
    EXPECT_EQ(Music()->m_channel, nullptr) << "the music of a refused level never starts";
    Leave();
    EXPECT_TRUE(m_level.m_objects.empty());
    EXPECT_EQ(m_level.m_soundSystem, nullptr);
}

TEST_F(LevelOneTest, MissingMapAfterAnUnloadedLevelIsRefusedAndLeavesNoGridBehind)
{
    Enter(Level1);
    RunUntilShown();
    Leave();
    EXPECT_TRUE(m_level.m_pending.empty());
    EXPECT_EQ(m_level.m_pendingCount, 0u);

    // Without its map a level has no rooms and no stairs to reach: refused like a malformed map, never
    // "won" on the spot, whether or not its hurdle list is there.
    std::filesystem::remove(sDir / "Data" / "Levels" / "Level_1.txt");
    for (bool hurdles : {true, false})
    {
        if (!hurdles)
            std::filesystem::remove(sDir / "Data" / "Levels" / "Level_1_Hurdles.txt");
        testing::internal::CaptureStdout();
        Enter(Level1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(m_level.LevelRefused()) << hurdles;
        EXPECT_NE(out.find("Level refused: \"Data\\Levels\\Level_1.txt\" cannot be opened"),
                  std::string::npos)
            << out;
        EXPECT_EQ(gNextState, Menu) << hurdles;
        EXPECT_EQ(m_level.m_rows * m_level.m_cols, 0u);
        EXPECT_TRUE(m_level.m_roomCentres.empty());
        EXPECT_EQ(m_level.m_objects.size(), 128u) << "nothing past the templates is made";
        Leave();
    }
}

TEST_F(LevelOneTest, StairsCountDown200FramesThenFadeOutAndAdvance)
{
    Enter(Level1);
    RunUntilShown();
    // Into the stairs' room, as a door would take the player.
    QXGfxSetCamPosition(800.0f, -600.0f);
    Player* player = ThePlayer();
    player->m_transform->m_position = {840.0f, -650.0f};
    WinObj* stairs = m_level.GetStairs();

    Keys({});
    Frame();
    EXPECT_TRUE(stairs->m_reached);
    EXPECT_EQ(stairs->m_countdown, 199);
    for (int i = 0; i < 198; ++i)
    {
        Keys({kKeyD});
        Frame();
    }
    // Input no longer moves the player once the stairs are reached.
    EXPECT_EQ(player->m_transform->m_position.x, 840.0f);
    EXPECT_EQ(stairs->m_countdown, 1);
    EXPECT_EQ(gFadeMode, Shown);

    const float alpha = m_level.m_fadeAlpha;
    Keys({});
    Frame();
    EXPECT_EQ(stairs->m_countdown, 0);
    EXPECT_EQ(gFadeMode, FadeOut);
    EXPECT_EQ(gNextState, Level1);
    // The same frame's draw already fades, one step for each of the 35 objects.
    EXPECT_NEAR(m_level.m_fadeAlpha, alpha - 0.35f, 1e-4f);

    // Two more frames run the fade out (35, then the last 30 steps) and ask for the next level.
    int frames = 0;
    while (gNextState == Level1 && frames < 10)
    {
        Keys({});
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(gNextState, Level2);
    EXPECT_EQ(stairs->m_countdown, 200);
    float camX = 1, camY = 1;
    QXGfxGetCamPosition(&camX, &camY);
    EXPECT_EQ(camX, 0.0f);
    EXPECT_EQ(camY, 0.0f);
}

TEST_F(LevelOneTest, LevelAdvanceRequestsTheNextLevelAndAfterLevel3TheMenu)
{
    Enter(Level1);
    const struct
    {
        int from, to;
    } cases[] = {{Level1, Level2}, {Level2, Level3}, {Level3, Menu}, {Menu, Menu}, {Quit, Quit}};
    for (const auto& c : cases)
    {
        gNextState = c.from;
        m_level.LevelAdvance();
        EXPECT_EQ(gNextState, c.to) << "from " << c.from;
    }
}

TEST_F(LevelOneTest, PausedUpdateLeavesGameplayStill)
{
    Enter(Level1);
    RunUntilShown();
    Player* player = ThePlayer();
    Projectile* shot = static_cast<Projectile*>(m_level.m_objects[kFirstProjectile]);
    shot->m_transform->m_position = {-200.0f, -200.0f};
    shot->m_direction = {1.0f, 0.0f};
    shot->m_active = true;
    Keys({kLButton});
    Frame();
    ASSERT_TRUE(m_level.GetFlashlight()->on_);
    const float battery = player->m_battery;

    Keys({kEscape, kKeyD});
    Frame();
    EXPECT_TRUE(m_level.m_paused);
    for (int i = 0; i < 5; ++i)
    {
        Keys({kKeyD});
        Frame();
    }
    EXPECT_EQ(player->m_transform->m_position.x, 0.0f);
    EXPECT_EQ(shot->m_transform->m_position.x, -199.0f) << "only the step before the pause";
    EXPECT_EQ(player->m_battery, battery);

    Keys({kEscape});
    Frame();
    EXPECT_FALSE(m_level.m_paused);
    Keys({kKeyD});
    Frame();
    EXPECT_EQ(player->m_transform->m_position.x, 3.0f);
}

TEST_F(LevelOneTest, UpdateSkipsObjectsOutsideTheRoomButParksProjectilesThere)
{
    Enter(Level1);
    // The projectile trap stands in room 2, outside the world window of the start room.
    Item* farTrap = static_cast<Item*>(m_level.m_objects[kTrapIndex]);
    farTrap->m_fireCooldown = 1.0;
    Projectile* stray = static_cast<Projectile*>(m_level.m_objects[kFirstProjectile + 3]);
    stray->m_transform->m_position = {900.0f, 0.0f};
    stray->m_direction = {1.0f, 0.0f};
    stray->m_active = true;
    Keys({});
    Frame();
    EXPECT_EQ(farTrap->m_fireCooldown, 1.0);
    EXPECT_FALSE(stray->m_active);
    EXPECT_EQ(stray->m_transform->m_position.x, kProjectileHome);

    // Brought into the current room the trap counts down.
    farTrap->m_transform->m_position = {200.0f, 200.0f};
    Keys({});
    Frame();
    EXPECT_NEAR(farTrap->m_fireCooldown, 1.0 - 1.0 / 60.0, 1e-9);
}

TEST_F(LevelOneTest, SwitchInTheLightTurnsOnThroughUpdateAndFreesItsRoom)
{
    Enter(Level1);
    RunUntilShown();
    Item* lightSwitch = static_cast<Item*>(m_level.m_objects[kSwitchIndex]);
    const QXVec2 s = lightSwitch->m_transform->m_position;
    ASSERT_EQ(s.x, -240.0f);
    ASSERT_EQ(s.y, 120.0f);
    // The player next to the switch, aiming at it (reach 271 at level 1).
    ThePlayer()->m_transform->m_position = {-100.0f, 120.0f};
    CursorAtWorld(-300.0f, 120.0f);
    Keys({kLButton});
    Frame();
    for (int i = 0; i < 60; ++i)
    {
        Keys({});
        Frame();
    }
    EXPECT_TRUE(lightSwitch->m_on);
    EXPECT_EQ(m_level.m_pending[1], 999);
    EXPECT_EQ(m_level.m_pending[0], 129);
}

TEST_F(LevelOneTest, TraceFieldsFollowTheLevel)
{
    TraceLevelFields fields;
    EXPECT_FALSE(GameplayTraceFields(m_level, &fields)) << "nothing to report before Load";
    Enter(Level1);
    RunUntilShown();
    Keys({kLButton});
    Frame();
    Keys({kKeyE});
    Frame();
    Keys({kKeyW});
    Frame();
    ASSERT_TRUE(GameplayTraceFields(m_level, &fields));
    EXPECT_EQ(fields.playerX, 0.0f);
    EXPECT_EQ(fields.playerY, 3.0f);
    EXPECT_EQ(fields.health, 100.0f);
    // Level 1 while E is down, level 2 from the frame it is released.
    EXPECT_NEAR(fields.battery, 1.0f - 2 * 0.0003f - 0.0006f, 1e-6f);
    EXPECT_EQ(fields.light, 1);
    EXPECT_EQ(fields.level, 2);
    EXPECT_EQ(fields.paused, 0);
    EXPECT_EQ(fields.cell, 0);
}
} // namespace
} // namespace gameplay_test
