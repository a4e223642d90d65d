// Templates and their copies on a real context and a real (silent) sound system: what a copy shares,
// what it owns, and that destroying copies leaves the template drawable and playable. The sanitizer
// build turns any double release or leak of a shared sprite, texture or stream into a failure.
#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/game_object.h"
#include "game/objects/item.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"

#include "engine/audio/audio.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/texture.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{
class Objects : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(QXAudioSystemCreate(&sSystem), QX_AUDIO_OK);
        ASSERT_EQ(QXAudioSystemInit(sSystem, 32, QX_AUDIO_INIT_NORMAL), QX_AUDIO_OK);
    }
    static void TearDownTestSuite()
    {
        QXAudioSystemRelease(sSystem);
        sSystem = nullptr;
    }
    static QXAudioSystem* sSystem;
};
QXAudioSystem* Objects::sSystem = nullptr;

// A template that owns a 100 by 100 sprite with a one-texel texture, a collider and a sound clip.
GameObject* MakeOwningTemplate(QXAudioSystem* system, std::array<std::uint8_t, 4> texel)
{
    GameObject* object = new GameObject;
    object->SetType("Room");
    object->SetName("trap room");
    object->SetOwnsComponents(true);
    Sprite* sprite = MakeSprite(100.0f, 100.0f);
    sprite->m_ptex = QXGfxTextureLoadFromMemory(texel.data(), 1, 1);
    SoundClip* clip = new SoundClip(system);
    clip->CreateStream("Data\\Sound\\door_sfx.ogg", false);
    object->SetComponents(new Transform, sprite, new Collider, clip);
    return object;
}

// Draws the sprite at the world origin over a black frame and returns the centre pixel.
std::array<std::uint8_t, 4> DrawAtOrigin(Sprite* sprite)
{
    QXGfxSetCamPosition(0.0f, 0.0f);
    QXGfxSetRenderMode(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    sprite->Draw(0.0f, 0.0f, 1.0f);
    QXGfxSetRenderMode(0);
    return QXTestReadPixel(400, 300);
}

// The copy has a sprite of its own over the template's mesh and texture, which it does not release.
void ExpectSharedPicture(const Sprite* copy, const Sprite* tmpl)
{
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->m_pmesh, tmpl->m_pmesh);
    EXPECT_EQ(copy->m_ptex, tmpl->m_ptex);
    EXPECT_FALSE(copy->OwnsResources());
    EXPECT_TRUE(tmpl->OwnsResources());
}

TEST_F(Objects, CopiesShareTheTemplatesPartsAndLeaveThemUsableWhenDestroyed)
{
    GameObject* tmpl = MakeOwningTemplate(sSystem, {180, 90, 30, 255});
    GameObject* room = new GameObject(*tmpl);
    Enemy enemyTemplate("Enemy", sSystem);
    Enemy* enemy = new Enemy(enemyTemplate);

    ExpectSharedPicture(room->m_sprite, tmpl->m_sprite);
    EXPECT_EQ(room->m_sound, tmpl->m_sound);
    EXPECT_FALSE(room->m_ownsComponents);
    EXPECT_EQ(DrawAtOrigin(room->m_sprite), DrawAtOrigin(tmpl->m_sprite))
        << "the copy shows the same texture";
    EXPECT_EQ(DrawAtOrigin(room->m_sprite)[0], 180);

    // Tint and frame are each object's own: the copy in red leaves the template, and a second copy
    // made from it, as they were.
    GameObject* other = new GameObject(*tmpl);
    room->m_sprite->m_tint = {1.0f, 0.0f, 0.0f, 1.0f};
    room->m_sprite->m_texOffset = {0.5f, 0.0f};
    EXPECT_EQ(DrawAtOrigin(room->m_sprite)[1], 0);
    EXPECT_EQ(DrawAtOrigin(tmpl->m_sprite)[1], 90);
    EXPECT_EQ(DrawAtOrigin(other->m_sprite)[1], 90);
    EXPECT_EQ(other->m_sprite->m_texOffset.u, 0.0f);
    delete other;

    delete room;
    delete enemy;

    const auto after = DrawAtOrigin(tmpl->m_sprite);
    EXPECT_EQ(after[0], 180);
    EXPECT_EQ(after[1], 90);
    EXPECT_EQ(after[2], 30);
    tmpl->m_sound->Play();
    bool playing = false;
    EXPECT_EQ(QXAudioChannelIsPlaying(tmpl->m_sound->m_channel, &playing), QX_AUDIO_OK);
    EXPECT_TRUE(playing) << "the template's stream still plays after its copy is gone";
    enemyTemplate.m_sound->Play();
    EXPECT_EQ(QXAudioChannelIsPlaying(enemyTemplate.m_sound->m_channel, &playing), QX_AUDIO_OK);
    EXPECT_TRUE(playing);
    delete tmpl;
}

TEST_F(Objects, RoomCopyGetsItsBoxFromTheSpriteAtThePositionOfCopying)
{
    std::unique_ptr<GameObject> tmpl(MakeOwningTemplate(sSystem, {1, 2, 3, 255}));
    tmpl->m_sprite->m_bounds = {-400.0f, -300.0f, 400.0f, 300.0f};
    tmpl->m_transform->m_position = {100.0f, 50.0f};
    std::unique_ptr<GameObject> copy(new GameObject(*tmpl));
    ASSERT_NE(copy->m_collider, nullptr);
    EXPECT_EQ(copy->m_collider->m_min.x, -300.0f);
    EXPECT_EQ(copy->m_collider->m_min.y, -250.0f);
    EXPECT_EQ(copy->m_collider->m_max.x, 500.0f);
    EXPECT_EQ(copy->m_collider->m_max.y, 350.0f);

    // The same template without a collider: its copies get none.
    delete tmpl->m_collider;
    tmpl->m_collider = nullptr;
    std::unique_ptr<GameObject> bare(new GameObject(*tmpl));
    EXPECT_EQ(bare->m_collider, nullptr);
    EXPECT_NE(bare->m_transform, nullptr);
}

// Checks what every record copy has in common: the template's type only, a shared sprite, fresh
// transform and collider at the origin with the copy's own m_z, and no ownership.
void ExpectRecordCopy(const GameObject& copy, const GameObject& tmpl, float z)
{
    EXPECT_EQ(copy.GetType(), tmpl.GetType());
    EXPECT_EQ(copy.GetName(), "GameObject");
    ExpectSharedPicture(copy.m_sprite, tmpl.m_sprite);
    EXPECT_FALSE(copy.m_ownsComponents);
    ASSERT_NE(copy.m_transform, nullptr);
    EXPECT_NE(copy.m_transform, tmpl.m_transform);
    EXPECT_EQ(copy.m_transform->m_z, z);
    ASSERT_NE(copy.m_collider, nullptr);
    EXPECT_NE(copy.m_collider, tmpl.m_collider);
    EXPECT_EQ(copy.m_collider->m_min.x, 0.0f);
    EXPECT_EQ(copy.m_collider->m_max.y, 0.0f);
}

TEST_F(Objects, DoorCopyIsShownUnlockedAndKeepsItsDirection)
{
    Door tmpl;
    tmpl.m_direction = 3;
    tmpl.m_locked = true;
    tmpl.m_transform->m_position = {10.0f, 20.0f};
    Door copy(tmpl);
    ExpectRecordCopy(copy, tmpl, 1.0f);
    EXPECT_EQ(copy.m_direction, 3);
    EXPECT_FALSE(copy.m_locked);
    EXPECT_EQ(copy.m_sound, nullptr);
    EXPECT_EQ(copy.m_transform->m_position.x, 0.0f) << "a record copy does not take the template's place";
}

TEST_F(Objects, ItemCopyStartsShownOffAndUncharged)
{
    Item tmpl;
    tmpl.SetKind("Trap");
    tmpl.m_range = 90.0f;
    tmpl.m_fireInterval = 2.5;
    tmpl.m_fireCooldown = 0.75;
    tmpl.m_on = true;
    tmpl.m_charge = 60;
    tmpl.m_aim = {1.0f, 0.0f};
    Item copy(tmpl);
    ExpectRecordCopy(copy, tmpl, 2.0f);
    EXPECT_TRUE(tmpl.IsHidden());
    EXPECT_FALSE(copy.IsHidden());
    EXPECT_EQ(copy.GetType(), "Trap");
    EXPECT_EQ(tmpl.GetName(), "SpikeTrap");
    EXPECT_EQ(copy.m_range, 90.0f);
    EXPECT_EQ(copy.m_fireInterval, 2.5);
    EXPECT_EQ(copy.m_fireCooldown, 0.75);
    EXPECT_FALSE(copy.m_on);
    EXPECT_EQ(copy.m_charge, 0u);
    EXPECT_EQ(copy.m_aim.x, 0.0f);
    EXPECT_EQ(copy.m_sound, nullptr);
}

TEST_F(Objects, EnemyCopySharesTheClipAndRestartsItsAnimation)
{
    Enemy tmpl("EnemyWithProjectile", sSystem);
    tmpl.m_direction = {0.6f, 0.8f};
    tmpl.m_baseSpeed = 0.07f;
    tmpl.m_speed = 0.05f;
    tmpl.m_fireInterval = 1.5;
    tmpl.m_fireCooldown = 0.25;
    tmpl.m_animColumn = 0.75f;
    tmpl.m_animRow = 0.66f;
    tmpl.m_animCounter = 1;
    Enemy first(tmpl);
    Enemy second(tmpl);
    ExpectRecordCopy(first, tmpl, 1.0f);
    EXPECT_EQ(first.m_direction.y, 0.8f);
    EXPECT_EQ(first.m_baseSpeed, 0.07f);
    EXPECT_EQ(first.m_speed, 0.05f);
    EXPECT_EQ(first.m_fireInterval, 1.5);
    EXPECT_EQ(first.m_fireCooldown, 0.25);
    EXPECT_EQ(first.m_animColumn, 0.0f);
    EXPECT_EQ(first.m_animRow, 0.0f);
    EXPECT_EQ(first.m_animCounter, 4);

    ASSERT_NE(tmpl.m_sound, nullptr);
    first.m_sound->Play();
    QXAudioStream* playedFirst = first.m_sound->m_fmodSound;
    second.m_sound->Play();
    EXPECT_EQ(second.m_sound, first.m_sound);
    EXPECT_EQ(second.m_sound->m_fmodSound, playedFirst) << "one stream serves every enemy of a kind";
}

TEST_F(Objects, ProjectileCopyStartsParkedAtHome)
{
    Projectile tmpl;
    Projectile copy(tmpl);
    ExpectRecordCopy(copy, tmpl, 1.0f);
    EXPECT_FALSE(copy.m_active);
    EXPECT_FALSE(copy.m_fromEnemy);
    EXPECT_EQ(copy.m_speed, 1.0f);
    EXPECT_EQ(copy.m_home.x, 1000000000.0f);
    EXPECT_EQ(copy.m_transform->m_position.x, 1000000000.0f);
    EXPECT_EQ(copy.m_transform->m_position.y, 1000000000.0f);
    EXPECT_EQ(copy.m_sound, nullptr);
}

TEST_F(Objects, CopyOfACopyOwnsNothing)
{
    // A copy's flag is false; negating it again would let a second-generation copy release the
    // template's sprite (a double release the sanitizer build would report on the deletes below).
    Item* tmpl = new Item;
    tmpl->MakeBattery();
    Item* copy = new Item(*tmpl);
    Item* copyOfCopy = new Item(*copy);
    GameObject* roomCopyOfCopy = new GameObject(*copyOfCopy);
    EXPECT_FALSE(copyOfCopy->m_ownsComponents);
    EXPECT_FALSE(roomCopyOfCopy->m_ownsComponents);
    EXPECT_EQ(copyOfCopy->m_sprite->m_ptex, tmpl->m_sprite->m_ptex);
    EXPECT_EQ(roomCopyOfCopy->m_sprite->m_pmesh, tmpl->m_sprite->m_pmesh);
    delete roomCopyOfCopy;
    delete copyOfCopy;
    delete copy;
    ASSERT_NE(tmpl->m_sprite->m_pmesh, nullptr);
    delete tmpl;
}
} // namespace
