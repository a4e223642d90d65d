// The win and lose screens on a real level: the win screen's transparency over the stairs' countdown,
// read back from the screen over a white background, and its place at the camera; the lose screen from
// the death at 0 health on, fading in over 100 frames with the death sound played once, also when a
// projectile trap's shot takes the last 5.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/pause_menu.h"
#include "game/objects/game_object.h"
#include "game/objects/player.h"
#include "game/objects/sound_clip.h"
#include "game/objects/templates.h"
#include "game/objects/win_obj.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/system/frame_rate.h"

#include <GL/glew.h>

#include <cmath>

namespace gameplay_test
{
namespace
{
class WinLoseTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
        WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 0 0 0\n");
        Enter(Level1);
        RunUntilShown();
    }

    // The win screen alone over white, as Draw blends it; the red of one pixel in the room's middle band.
    int WinScreenRed(int countdown)
    {
        m_level.GetStairs()->m_countdown = countdown;
        float clear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_level.DrawWinScreen();
        return QXTestReadPixel(100, 600 - 1 - 230)[0];
    }
};

TEST_F(WinLoseTest, WinScreenFadesInOverTheFirst100FramesOfTheCountdown)
{
    const struct
    {
        int countdown;
        float transparency;
    } cases[] = {{200, 0.0f}, {199, 0.01f}, {150, 0.5f}, {120, 0.8f}, {101, 0.99f}, {100, 1.0f}, {1, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(WinScreenTransparency(c.countdown), c.transparency, 1e-6f) << c.countdown;

    // On screen the blend is linear in the transparency: white at 0, the screen's own shade at 1.
    const int opaque = WinScreenRed(100);
    ASSERT_LT(opaque, 200) << "the sampled pixel of win.png is too light to tell";
    EXPECT_EQ(WinScreenRed(200), 255);
    for (int countdown : {175, 150, 125})
    {
        const float t = WinScreenTransparency(countdown);
        EXPECT_NEAR(WinScreenRed(countdown), 255.0f + t * (opaque - 255.0f), 2.0f) << countdown;
    }
    EXPECT_EQ(WinScreenRed(40), opaque);
}

TEST_F(WinLoseTest, WinScreenStandsAtTheCamera)
{
    WinObj* stairs = m_level.GetStairs();
    stairs->m_reached = true;
    QXGfxSetCamPosition(1600.0f, 0.0f);
    m_level.GetPlayer()->m_transform->m_position = {1600.0f, 0.0f};
    Keys({});
    Frame();
    const QXVec2 at = m_level.m_objects[kSlotWinScreen]->m_transform->m_position;
    EXPECT_EQ(at.x, 1600.0f);
    EXPECT_EQ(at.y, 0.0f);
}

TEST_F(WinLoseTest, LoseScreenFromTheDeathAt0FadingInWithTheDeathSoundOnce)
{
    Player* player = m_level.GetPlayer();
    SoundClip* death = player->m_sounds[2];
    ASSERT_EQ(death->m_channel, nullptr);

    player->m_health = 0.0f;
    Keys({});
    Frame();
    EXPECT_NEAR(player->m_loseFade, 0.01f, 1e-6f) << "dead at 0: the lose screen starts";
    QXAudioChannel* played = death->m_channel;
    bool playing = false;
    ASSERT_EQ(QXAudioChannelIsPlaying(played, &playing), QX_AUDIO_OK);
    EXPECT_TRUE(playing);

    // A further hit is the same death: no second sound, no new fade.
    player->m_health = -5.0f;
    int frames = 1;
    while (player->m_loseFade < 1.0f && frames < 150)
    {
        Keys({});
        Frame();
        ++frames;
    }
    // 0.01 a frame, summed in floats: about 100 frames.
    EXPECT_NEAR(frames, 100, 1);
    for (int i = 0; i < 20; ++i)
    {
        Keys({});
        Frame();
    }
    EXPECT_GE(player->m_loseFade, 1.0f);
    EXPECT_LT(player->m_loseFade, 1.02f) << "stops rising once opaque";
    EXPECT_EQ(death->m_channel, played) << "the death sound played again";
    const QXVec2 at = m_level.m_objects[kSlotLoseScreen]->m_transform->m_position;
    EXPECT_EQ(at.x, 0.0f);

    // The screen is on top of everything: the middle of lose.png shows its reddish shade, not darkness.
    const auto middle = QXTestReadPixel(400, 300);
    EXPECT_GT(middle[0], middle[2]);
    EXPECT_GT(middle[0], 20);

    // A restart is a new life: the next death plays the sound anew.
    RestartLevel();
    RunUntilShown();
    player->m_health = 0.0f;
    Keys({});
    Frame();
    EXPECT_NE(death->m_channel, played);
    EXPECT_NEAR(player->m_loseFade, 0.01f, 1e-6f);
}

// A projectile trap one step right of the player, within its range of it, and the player with its last 5.
class LastShotTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        QXFrameRateControllerSetFixedFrameTime(true);
        WriteLevel(1, "1 4\n4 0 0 0\n", "0 0 0 1 0 0\n1 1 0\n");
        Enter(Level1);
        RunUntilShown();
    }
};

TEST_F(LastShotTest, AShotThatTakesTheLast5ShowsTheLoseScreenWithoutAFurtherHit)
{
    Player* player = m_level.GetPlayer();
    player->m_health = 5.0f;
    int frames = 0;
    while (player->m_health > 0.0f && frames < 600)
    {
        Keys({});
        Frame();
        ++frames;
    }
    ASSERT_EQ(player->m_health, 0.0f) << "the trap's shot never hit within " << frames << " frames";
    // The hit lands in Update; the screen comes with that frame's Draw or the next one's.
    Keys({});
    Frame();
    EXPECT_GT(player->m_loseFade, 0.0f) << "frozen at 0 health with no lose screen";
    EXPECT_NE(player->m_sounds[2]->m_channel, nullptr) << "no death sound";
    EXPECT_EQ(player->m_health, 0.0f);
}
} // namespace
} // namespace gameplay_test
