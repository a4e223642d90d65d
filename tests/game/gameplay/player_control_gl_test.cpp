// The player through LevelOne's frames: walking with several keys, the walking rows, the room limit,
// death at exactly 0 and below with Enter and R, the knock-back until control returns, and the hurt
// tint. Keys are written into the snapshots as the input layer would.
#include "tests/game/gameplay/gameplay_fixture.h"

#include "game/gameplay/player_control.h"
#include "game/objects/player.h"
#include "game/objects/sprite.h"

#include "engine/graphics/camera.h"

#include <cmath>
#include <vector>

namespace gameplay_test
{
namespace
{
// One start room and nothing in it, and a neighbour for the level's stairs.
const char kMap[] = "1 4\n4 0 0 0\n";

class PlayerControlTest : public GameplayTest
{
  protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        WriteLevel(1, kMap, "0 0 0 0 0 0\n");
        Enter(Level1);
        m_player = m_level.GetPlayer();
    }

    QXVec2 Position() const { return m_player->m_transform->m_position; }

    Player* m_player = nullptr;
};

TEST_F(PlayerControlTest, HeldKeysEachStepAndTheLastSetsTheColumn)
{
    const struct
    {
        std::initializer_list<std::uint8_t> keys;
        float dx, dy, column;
    } cases[] = {
        {{kKeyW, kKeyD}, 3, 3, 0.75f}, {{kKeyW, kKeyS}, 0, 0, 0.0f},    {{kKeyA}, -3, 0, 0.25f},
        {{kKeyW}, 0, 3, 0.5f},         {{kKeyS, kKeyA}, -3, -3, 0.25f}, {{kKeyA, kKeyD}, 0, 0, 0.75f},
    };
    for (const auto& c : cases)
    {
        m_player->m_transform->m_position = {0.0f, 0.0f};
        Keys(c.keys);
        Frame();
        EXPECT_EQ(Position().x, c.dx) << "case column " << c.column;
        EXPECT_EQ(Position().y, c.dy) << "case column " << c.column;
        EXPECT_EQ(m_player->m_sprite->m_texOffset.u, c.column);
    }
    // Standing still shows the last column at row 0.
    m_player->m_animRow = 0.68f;
    Keys({});
    Frame();
    EXPECT_EQ(m_player->m_sprite->m_texOffset.u, 0.75f);
    EXPECT_EQ(m_player->m_sprite->m_texOffset.v, 0.0f);
}

TEST_F(PlayerControlTest, WalkingRowsAdvanceOnEveryOtherFrameAndWrapAboveOne)
{
    // Opposite keys cancel but still animate.
    std::vector<float> rows;
    for (int i = 0; i < 7; ++i)
    {
        Keys({kKeyW, kKeyS});
        Frame();
        rows.push_back(m_player->m_sprite->m_texOffset.v);
    }
    const float expected[] = {0.0f, 0.34f, 0.34f, 0.68f, 0.68f, 1.02f, 0.0f};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(rows[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(m_player->m_sprite->m_texOffset.u, 0.0f);
    EXPECT_EQ(Position().y, 0.0f);
}

TEST_F(PlayerControlTest, WalkingStops75InsideTheRoomEdges)
{
    // Off the middle lines of the room, where the doors stand.
    const struct
    {
        std::uint8_t key;
        float x0, y0, x, y;
    } cases[] = {{kKeyD, 0, 100, 325, 100},
                 {kKeyA, 0, 100, -325, 100},
                 {kKeyW, 100, 0, 100, 225},
                 {kKeyS, 100, 0, 100, -225}};
    for (const auto& c : cases)
    {
        m_player->m_transform->m_position = {c.x0, c.y0};
        for (int i = 0; i < 150; ++i)
        {
            Keys({c.key});
            Frame();
        }
        EXPECT_EQ(Position().x, c.x);
        EXPECT_EQ(Position().y, c.y);
    }
    // The limit follows the camera into another room.
    QXGfxSetCamPosition(800.0f, 0.0f);
    m_player->m_transform->m_position = {800.0f, 100.0f};
    for (int i = 0; i < 150; ++i)
    {
        Keys({kKeyA});
        Frame();
    }
    EXPECT_EQ(Position().x, 475.0f);
}

TEST_F(PlayerControlTest, DeadAtZeroOrBelowWalksNoMoreAndLeavesWithEnterOrR)
{
    RunUntilShown();
    const struct
    {
        float health;
        std::initializer_list<std::uint8_t> keys;
        int next;
    } cases[] = {
        {0.0f, {kKeyW}, Level1},         {0.0f, {kKeyW, kEnter}, Menu},
        {0.0f, {kKeyR}, Restart},        {0.0f, {kEnter, kKeyR}, Restart},
        {-5.0f, {kEnter}, Menu},         {-5.0f, {kKeyD, kEnter, kKeyR}, Restart},
        {5.0f, {kEnter, kKeyR}, Level1},
    };
    for (const auto& c : cases)
    {
        gNextState = Level1;
        m_player->m_health = c.health;
        m_player->m_loseFade = 0.0f;
        m_player->m_transform->m_position = {0.0f, 0.0f};
        Keys(c.keys);
        Frame();
        EXPECT_EQ(gNextState, c.next) << "health " << c.health;
        if (c.health <= 0.0f)
        {
            EXPECT_EQ(Position().x, 0.0f) << "health " << c.health;
            EXPECT_EQ(Position().y, 0.0f) << "health " << c.health;
        }
        // The lose screen (its fade-in) starts with the death, at 0 or below.
        EXPECT_EQ(m_player->m_loseFade > 0.0f, c.health <= 0.0f) << "health " << c.health;
    }
}

TEST_F(PlayerControlTest, KnockBackReturnsControlWhenTheTestedComponentSlowsTo04)
{
    const struct
    {
        QXVec2 push;
        int stepsToControl;
    } cases[] = {{{5, 0}, 12}, {{-5, 0}, 12}, {{0, 5}, 12}, {{0, -5}, 12}, {{0.3f, 5}, 1}};
    for (const auto& c : cases)
    {
        m_player->m_transform->m_position = {0.0f, 0.0f};
        m_player->m_knockback = c.push;
        m_player->m_canMove = false;
        QXVec2 slid{0.0f, 0.0f};
        int steps = 0;
        while (!m_player->m_canMove && steps < 100)
        {
            slid.x += m_player->m_knockback.x * 0.8f;
            slid.y += m_player->m_knockback.y * 0.8f;
            // Keys are ignored while knocked back.
            Keys({kKeyW});
            Frame();
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToControl) << c.push.x << "," << c.push.y;
        EXPECT_EQ(m_player->m_knockback.x, 0.0f);
        EXPECT_EQ(m_player->m_knockback.y, 0.0f);
        EXPECT_NEAR(Position().x, slid.x, 1e-3f);
        EXPECT_NEAR(Position().y, slid.y, 1e-3f);
    }
}

TEST_F(PlayerControlTest, HurtTintTurnsWhiteAtTheTenthStepInControl)
{
    const SpriteTint red{1.0f, 0.0f, 0.0f, 1.0f};
    // A hit that leaves control: this frame's step is the first.
    m_player->m_sprite->m_tint = red;
    m_player->m_hurtFlash = 10;
    for (int i = 1; i <= 10; ++i)
    {
        PlayerMovementStep(m_player);
        EXPECT_EQ(m_player->m_sprite->m_tint.g, i < 10 ? 0.0f : 1.0f) << "step " << i;
    }
    // An enemy's push: counting starts with the step that returns control (the 12th).
    m_player->m_sprite->m_tint = red;
    m_player->m_hurtFlash = 10;
    m_player->m_knockback = {5.0f, 0.0f};
    m_player->m_canMove = false;
    for (int i = 1; i <= 21; ++i)
    {
        PlayerMovementStep(m_player);
        EXPECT_EQ(m_player->m_sprite->m_tint.g, i < 21 ? 0.0f : 1.0f) << "step " << i;
    }
    // Trap immunity runs down by the frame time and stops at 0.
    m_player->m_trapCooldown = 0.02;
    PlayerMovementStep(m_player);
    EXPECT_NEAR(m_player->m_trapCooldown, 0.02 - 1.0 / 60.0, 1e-9);
    PlayerMovementStep(m_player);
    EXPECT_EQ(m_player->m_trapCooldown, 0.0);
}
} // namespace
} // namespace gameplay_test
