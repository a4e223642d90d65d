// The gameplay templates as CreateGameplayTemplates stores them: which slots stay empty, and the type,
// name, picture, size, sheet cell, m_z, collider and sound of every template; the kind switches of
// Item and Enemy; the player's heads-up sprites, sounds and PlayerReset.
#include "game/objects/templates.h"

#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/game_object.h"
#include "game/objects/item.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/win_obj.h"

#include "engine/audio/audio.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "tests/support/gl_environment.h"

#include <GL/glew.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::string TextureFile(const Sprite* sprite)
{
    return sprite && sprite->m_ptex ? std::string(sprite->m_ptex->name) : std::string("<none>");
}

// Largest u and v of the sprite's six coordinate pairs: the sheet cell it spans.
void CellSpan(const Sprite* sprite, float* u, float* v)
{
    // Six vertices with two floats each, read from buffer 2 of the mesh, which holds the
    // coordinate pairs.
    float uv[12] = {};
    glBindBuffer(GL_ARRAY_BUFFER, sprite->m_pmesh->pBufferNames[2]);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof uv, uv);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    *u = *v = 0.0f;
    // Starting the maxima at 0 works because a cell begins at coordinate 0, 0; the largest u and v
    // are then its width and height as shares of the sheet, such as 0.25 and 1/3 for a door.
    for (int i = 0; i < 6; ++i)
    {
        *u = std::max(*u, uv[2 * i]);
        *v = std::max(*v, uv[2 * i + 1]);
    }
}

void ExpectSprite(const Sprite* sprite, const char* file, float w, float h, float uSpan, float vSpan,
                  const std::string& what)
{
    // The fatal check returns from this helper before the sprite is read.
    ASSERT_NE(sprite, nullptr) << what;
    EXPECT_EQ(TextureFile(sprite), file) << what;
    // A sprite's bounds are centred on its own origin, so a width of 60 must appear as -30 to 30.
    // The position in the world lives in the transform and plays no part here.
    EXPECT_EQ(sprite->m_bounds.minX, -w / 2) << what;
    EXPECT_EQ(sprite->m_bounds.minY, -h / 2) << what;
    EXPECT_EQ(sprite->m_bounds.maxX, w / 2) << what;
    EXPECT_EQ(sprite->m_bounds.maxY, h / 2) << what;
    float u = 0, v = 0;
    CellSpan(sprite, &u, &v);
    EXPECT_EQ(u, uSpan) << what;
    EXPECT_EQ(v, vSpan) << what;
}

// The audio system is shared by the suite, while the templates are made anew for each test, so a
// test may change an object without affecting the next one.
class Templates : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // The last argument, 0, keeps a driver already chosen in the environment; otherwise the
        // dummy driver lets the normal initialisation below work on a machine without a sound
        // device. It has to be set before the system is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(QXAudioSystemCreate(&sSystem), QX_AUDIO_OK);
        ASSERT_EQ(QXAudioSystemInit(sSystem, 32, QX_AUDIO_INIT_NORMAL), QX_AUDIO_OK);
    }
    static void TearDownTestSuite()
    {
        // Runs after the last test's TearDown, so the clips that point at this system have been
        // deleted with their templates by then.
        QXAudioSystemRelease(sSystem);
        sSystem = nullptr;
    }
    void SetUp() override
    {
        // The table starts as 128 nulls so that a slot left alone by CreateGameplayTemplates can
        // be told from a filled one. State 2 is a level, which gives the trap room an open music
        // stream.
        m_objects.assign(128, nullptr);
        CreateGameplayTemplates(m_objects, sSystem, 2);
    }
    void TearDown() override
    {
        // The table holds plain owning pointers, so the caller deletes them; deleting the slots
        // that stayed null does nothing.
        for (GameObject* object : m_objects)
            delete object;
    }
    static QXAudioSystem* sSystem;
    std::vector<GameObject*> m_objects;
};
QXAudioSystem* Templates::sSystem = nullptr;

TEST_F(Templates, UnlistedSlotsStayNull)
{
    ASSERT_EQ(m_objects.size(), 128u);
    // A slot that gains a template has to leave this list and get a row in
    // EveryTemplateCarriesItsValues.
    std::vector<int> empty = {2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 22, 25, 36, 38, 39};
    // 43 is the highest slot that is filled, so the remaining 84 of the 128 must be untouched.
    for (int i = 44; i < 128; ++i)
        empty.push_back(i);
    for (int slot : empty)
        EXPECT_EQ(m_objects[slot], nullptr) << "slot " << slot;
    // The flashlight and the minimap are made by their own modules.
    EXPECT_EQ(m_objects[kSlotFlashlight], nullptr);
    EXPECT_EQ(m_objects[kSlotMinimap], nullptr);
}

TEST_F(Templates, ShortTableIsGrownToHoldEverySlot)
{
    std::vector<GameObject*> table;
    CreateGameplayTemplates(table, sSystem, 3);
    // The empty table grows to the highest filled slot plus one, 43 + 1 = 44. A larger table keeps
    // its size, as the 128 checked in the test above shows.
    ASSERT_EQ(table.size(), 44u);
    EXPECT_NE(table[kSlotResume], nullptr);
    for (GameObject* object : table)
        delete object;
}

TEST_F(Templates, EveryTemplateCarriesItsValues)
{
    struct Row
    {
        int slot;
        const char* type;
        const char* name;
        const char* file;
        // The size is in world units, and the spans are the shares of the picture that one cell
        // takes: 0.25 is a quarter of its width. They are compared exactly, so they must be
        // written as the same float expression, such as 1.0f / 3.0f.
        float w, h, uSpan, vSpan, z;
        // The two flags state just whether the component exists; its contents are checked in the
        // tests further down.
        bool collider;
        bool sound;
    };
    // For the names, "GameObject" is what a template shows when it was given no name of its own,
    // as the default Item in KindStringsMatchWholeStringsOnly does too.
    const Row rows[] = {
        {0, "Room", "trap room", "Data\\Sprites\\saferoom.png", 800, 600, 1, 1, -1, false, true},
        {1, "Room", "safe room", "Data\\Sprites\\saferoom.png", 800, 600, 1, 1, -1, false, false},
        {10, "Door", "GameObject", "Data\\Sprites\\door.png", 60, 60, 0.25f, 1.0f / 3.0f, -1, true, false},
        {11, "Door", "GameObject", "Data\\Sprites\\door.png", 60, 60, 0.25f, 1.0f / 3.0f, -1, true, false},
        {12, "Door", "GameObject", "Data\\Sprites\\door.png", 60, 60, 0.25f, 1.0f / 3.0f, -1, true, false},
        {13, "Door", "GameObject", "Data\\Sprites\\door.png", 60, 60, 0.25f, 1.0f / 3.0f, -1, true, false},
        {14, "Obstacle", "GameObject", "Data\\Sprites\\wall.png", 60, 60, 1, 1, -1, true, false},
        {17, "Screen", "win screen", "Data\\Sprites\\win.png", 800, 600, 1, 1, 1, false, false},
        {18, "Screen", "lose screen", "Data\\Sprites\\lose.png", 800, 600, 1, 1, 1, false, false},
        {19, "MenuScreen", "Options Screen", "Data\\Sprites\\pauseLayout.png", 800, 600, 1, 1, 1, false,
         false},
        {20, "Player", "GameObject", "Data\\Sprites\\Player.png", 60, 60, 0.25f, 0.3f, 1, true, false},
        {23, "WinObj", "GameObject", "Data\\Sprites\\stairs.png", 70, 70, 1, 1, 2, false, false},
        {26, "MenuBtn", "Main Menu Btn", "Data\\Sprites\\blank.png", 200, 70, 1, 1, 1, true, false},
        {27, "MenuBtn", "FullscreenBtn", "Data\\Sprites\\fullscreen.png", 50, 50, 0.5f, 1, 1, true, false},
        {28, "MenuBtn", "Volume Btn", "Data\\Sprites\\volumebar.png", 70, 70, 1, 1, 1, true, false},
        {29, "MenuBtn", "Exit Btn", "Data\\Sprites\\blank.png", 100, 75, 1, 1, 1, true, false},
        {30, "Battery", "Battery", "Data\\Sprites\\battery_.png", 60, 60, 0.5f, 1, -1, true, false},
        {31, "Trap", "SpikeTrap", "Data\\Sprites\\SpikeTrapSprite.png", 60, 60, 0.5f, 1, -1, true, false},
        {32, "Enemy", "GameObject", "Data\\Sprites\\zombie.png", 40, 40, 0.25f, 0.3f, -1, true, true},
        {33, "Projectile", "GameObject", "Data\\Sprites\\proj_.png", 40, 40, 1, 1, 1, true, false},
        {34, "EnemyWithProjectile", "GameObject", "Data\\Sprites\\SpiderSpriteSheet.png", 40, 40, 0.25f, 0.3f,
         -1, true, true},
        {35, "TrapWithProjectile", "ProjectileTrap", "Data\\Sprites\\projectileTrap.png", 60, 60, 0.5f, 1, -1,
         true, false},
        {37, "Switch", "Switch", "Data\\Sprites\\lightSwitchSprite.png", 60, 60, 0.5f, 1, -1, true, false},
        {40, "MenuBtn", "Yes", "Data\\Sprites\\YES.png", 80, 30, 1, 1, -1, true, false},
        {41, "MenuBtn", "No", "Data\\Sprites\\NO.png", 80, 30, 1, 1, -1, true, false},
        {42, "MenuImage", "Confirm", "Data\\Sprites\\CONFIRM.png", 80, 30, 1, 1, -1, true, false},
        {43, "MenuBtn", "Resume", "Data\\Sprites\\RESUME.png", 160, 30, 1, 1, 1, true, false},
    };
    for (const Row& r : rows)
    {
        const std::string what = "slot " + std::to_string(r.slot);
        const GameObject* o = m_objects[r.slot];
        ASSERT_NE(o, nullptr) << what;
        EXPECT_EQ(o->GetType(), r.type) << what;
        EXPECT_EQ(o->GetName(), r.name) << what;
        // An owning object is responsible for its sprite, transform, collider and clip, so no two
        // templates may share one; the door sprites are compared below for that reason.
        EXPECT_TRUE(o->m_ownsComponents) << what;
        ExpectSprite(o->m_sprite, r.file, r.w, r.h, r.uSpan, r.vSpan, what);
        ASSERT_NE(o->m_transform, nullptr) << what;
        EXPECT_EQ(o->m_transform->m_z, r.z) << what;
        EXPECT_EQ(o->m_collider != nullptr, r.collider) << what;
        EXPECT_EQ(o->m_sound != nullptr, r.sound) << what;
        const SpriteTint tint = o->m_sprite->m_tint;
        // Both rooms use saferoom.png, and the tint tells them apart: with green and blue at 0 the
        // safe room shows just the picture's red channel.
        const bool red = r.slot == kSlotSafeRoom;
        EXPECT_EQ(tint.r, 1.0f) << what;
        EXPECT_EQ(tint.g, red ? 0.0f : 1.0f) << what;
        EXPECT_EQ(tint.b, red ? 0.0f : 1.0f) << what;
        EXPECT_EQ(tint.a, 1.0f) << what;
    }
    // Every door template has a sprite of its own.
    EXPECT_NE(m_objects[10]->m_sprite, m_objects[11]->m_sprite);
    EXPECT_NE(m_objects[12]->m_sprite, m_objects[13]->m_sprite);
}

TEST_F(Templates, RecordTemplatesStartWithTheirTableValues)
{
    // Pairs of slot and direction. The last two are crossed, slot 12 with 3 and slot 13 with 2, so
    // the direction cannot be computed as the slot minus 10.
    const int directions[][2] = {{10, 0}, {11, 1}, {12, 3}, {13, 2}};
    for (const auto& d : directions)
    {
        // The static_cast does no check at run time; it relies on the slot holding the type that
        // EveryTemplateCarriesItsValues tests for.
        const Door* door = static_cast<const Door*>(m_objects[d[0]]);
        EXPECT_EQ(door->m_direction, d[1]) << "slot " << d[0];
        EXPECT_FALSE(door->m_locked);
    }
    // All four kinds carry the same firing values, including the battery and the switch, because
    // they are kinds of one Item type.
    for (int slot : {30, 31, 35, 37})
    {
        const Item* item = static_cast<const Item*>(m_objects[slot]);
        EXPECT_EQ(item->m_fireCooldown, 0.0) << "slot " << slot;
        EXPECT_EQ(item->m_fireInterval, 1.5) << "slot " << slot;
        EXPECT_EQ(item->m_range, 150.0f) << "slot " << slot;
        EXPECT_FALSE(item->m_on);
        EXPECT_EQ(item->m_charge, 0u);
        EXPECT_EQ(item->m_aim.x, 0.0f);
        EXPECT_EQ(item->m_aim.y, 0.0f);
    }
    for (int slot : {32, 34})
    {
        const Enemy* enemy = static_cast<const Enemy*>(m_objects[slot]);
        EXPECT_EQ(enemy->m_fireInterval, 0.0) << "slot " << slot;
        EXPECT_EQ(enemy->m_baseSpeed, 0.0f);
        EXPECT_EQ(enemy->m_speed, 0.0f);
        EXPECT_EQ(enemy->m_animCounter, 0);
        ASSERT_NE(enemy->m_sound, nullptr);
        // The clip has its stream open already, so an enemy's sound needs no file access when it
        // is first played.
        EXPECT_NE(enemy->m_sound->m_fmodSound, nullptr);
    }
    EXPECT_NE(m_objects[32]->m_sound, m_objects[34]->m_sound) << "one clip per template";

    const Projectile* shot = static_cast<const Projectile*>(m_objects[kSlotProjectile]);
    EXPECT_EQ(shot->m_speed, 1.0f);
    // The home and the position are both the same point, far outside any room. 1000000000 has an
    // exact float value, so comparing for equality is sound here.
    EXPECT_EQ(shot->m_home.x, 1000000000.0f);
    EXPECT_EQ(shot->m_home.y, 1000000000.0f);
    EXPECT_EQ(shot->m_transform->m_position.x, 1000000000.0f);
    EXPECT_EQ(shot->m_transform->m_position.y, 1000000000.0f);
    EXPECT_FALSE(shot->m_active);
    EXPECT_FALSE(shot->m_fromEnemy);

    const WinObj* stairs = static_cast<const WinObj*>(m_objects[kSlotStairs]);
    EXPECT_FALSE(stairs->m_reached);
    EXPECT_EQ(stairs->m_countdown, 200);
}

TEST_F(Templates, MusicIsOpenedOnlyForTheThreeLevels)
{
    struct Case
    {
        int state;
        bool stream;
    };
    // States 2, 3 and 4 open the stream, and the cases on either side, 1 and 5, pin down the
    // limits of that range.
    for (const Case c :
         {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, false}})
    {
        std::vector<GameObject*> table(128, nullptr);
        CreateGameplayTemplates(table, sSystem, c.state);
        // The trap room has a clip in every one of these states; what depends on the state is the
        // stream inside it. Code that uses the clip must therefore expect a null m_fmodSound.
        ASSERT_NE(table[kSlotTrapRoom]->m_sound, nullptr) << "state " << c.state;
        EXPECT_EQ(table[kSlotTrapRoom]->m_sound->m_fmodSound != nullptr, c.stream) << "state " << c.state;
        // The safe room has no clip at all, so its m_sound must be tested for null before use.
        EXPECT_EQ(table[kSlotSafeRoom]->m_sound, nullptr);
        for (GameObject* object : table)
            delete object;
    }
}

TEST_F(Templates, PlayerHasItsHeadsUpSpritesSoundsAndResetValues)
{
    Player* player = static_cast<Player*>(m_objects[kSlotPlayer]);
    ExpectSprite(player->m_hudBatteryFill, "Data\\Sprites\\batteryFill.png", 95, 22, 0.5f, 1, "battery fill");
    ExpectSprite(player->m_hudHealth, "Data\\Sprites\\hp.png", 90, 120, 1, 0.3f, "health");
    ExpectSprite(player->m_hudBatteryFrame, "Data\\Sprites\\batterybarsprite.png", 100, 32, 1, 1,
                 "battery frame");
    // Fatal, because the streams are compared by index below.
    ASSERT_EQ(player->m_sounds.size(), 3u);
    for (SoundClip* clip : player->m_sounds)
    {
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->m_fmodSound, nullptr);
        EXPECT_EQ(clip->m_system, sSystem);
    }
    EXPECT_NE(player->m_sounds[0]->m_fmodSound, player->m_sounds[1]->m_fmodSound);
    // This is the constructed value. It is switched to true further down, so that a PlayerReset
    // that wrongly put it back to false would be noticed.
    EXPECT_FALSE(player->m_facingEnabled);

    // Play a little, then reset: every table value comes back, m_facingEnabled stays as it was.
    player->m_battery = 0.1f;
    // The values set here differ from those PlayerReset should give, so a field it forgets fails
    // below. Health is even below zero, as after a lost game, and must come back to 100.
    player->m_health = -5.0f;
    player->m_knockback = {4.0f, -2.0f};
    player->m_canMove = false;
    player->m_animRow = 0.68f;
    player->m_animColumn = 0.75f;
    player->m_hurtFlash = -3;
    player->m_animTick = true;
    player->m_facing = 3;
    player->m_facingEnabled = true;
    player->m_trapCooldown = 1.2;
    player->m_loseFade = 0.6f;
    // The reset reaches into the components too: the transform's m_z must return to the 1 listed
    // for slot 20, and both sprite offsets to the first cell.
    player->m_transform->SetZ(-1.0f);
    player->m_hudBatteryFill->m_texOffset = {0.5f, 0.0f};
    player->m_hudHealth->m_texOffset = {0.0f, 0.75f};
    player->PlayerReset();

    EXPECT_EQ(player->GetType(), "Player");
    EXPECT_TRUE(player->m_ownsComponents);
    EXPECT_EQ(player->m_transform->m_z, 1.0f);
    EXPECT_EQ(player->m_battery, 1.0f);
    EXPECT_EQ(player->m_health, 100.0f);
    EXPECT_EQ(player->m_knockback.x, 0.0f);
    EXPECT_EQ(player->m_knockback.y, 0.0f);
    // The speed and knockback settings were not changed above, so these lines check that the reset
    // leaves or writes the table values.
    EXPECT_EQ(player->m_speed, 3.0f);
    EXPECT_EQ(player->m_knockbackStrength, 5.0f);
    EXPECT_EQ(player->m_knockbackStop, 0.4f);
    EXPECT_EQ(player->m_knockbackDamping, 0.8f);
    EXPECT_TRUE(player->m_canMove);
    EXPECT_EQ(player->m_batteryRefill, 0.2f);
    EXPECT_EQ(player->m_enemyDamage, 5.0f);
    EXPECT_EQ(player->m_trapDamage, 5.0f);
    EXPECT_EQ(player->m_animRow, 0.0f);
    EXPECT_EQ(player->m_animColumn, 0.0f);
    EXPECT_EQ(player->m_animStep, 0.34f);
    // The counter goes back to 10 and not to 0, unlike the fields around it.
    EXPECT_EQ(player->m_hurtFlash, 10);
    EXPECT_FALSE(player->m_animTick);
    EXPECT_EQ(player->m_facing, 0);
    EXPECT_TRUE(player->m_facingEnabled) << "PlayerReset leaves it as it was";
    EXPECT_EQ(player->m_trapCooldown, 0.0);
    EXPECT_EQ(player->m_trapCooldownTime, 1.5);
    EXPECT_EQ(player->m_loseFade, 0.0f);
    EXPECT_EQ(player->m_hudBatteryFill->m_texOffset.u, 0.0f);
    EXPECT_EQ(player->m_hudHealth->m_texOffset.v, 0.0f);
}

TEST(TemplateKinds, KindStringsMatchWholeStringsOnly)
{
    struct Case
    {
        const char* kind;
        const char* type;
        const char* name;
        const char* file;
    };
    // "TrapWith" starts like one kind and is the start of another, and "trap" differs in case
    // alone, so a prefix or case-blind comparison would accept them. "Battery" is a template's
    // type but no kind that SetKind knows. An unknown kind leaves the item at its defaults,
    // without a picture.
    const Case cases[] = {
        {"Trap", "Trap", "SpikeTrap", "Data\\Sprites\\SpikeTrapSprite.png"},
        {"TrapWithProjectile", "TrapWithProjectile", "ProjectileTrap", "Data\\Sprites\\projectileTrap.png"},
        {"Switch", "Switch", "Switch", "Data\\Sprites\\lightSwitchSprite.png"},
        {"TrapWith", "default", "GameObject", "<none>"},
        {"trap", "default", "GameObject", "<none>"},
        {"Battery", "default", "GameObject", "<none>"},
        {"", "default", "GameObject", "<none>"},
    };
    for (const Case& c : cases)
    {
        // A new Item for each case, so that a kind that is not recognised cannot show values left
        // by the one before.
        Item item;
        item.SetKind(c.kind);
        EXPECT_EQ(item.GetType(), c.type) << "kind '" << c.kind << "'";
        EXPECT_EQ(item.GetName(), c.name) << "kind '" << c.kind << "'";
        EXPECT_EQ(TextureFile(item.m_sprite), c.file) << "kind '" << c.kind << "'";
    }

    struct EnemyCase
    {
        const char* type;
        const char* file;
    };
    for (const EnemyCase c : {EnemyCase{"Enemy", "Data\\Sprites\\zombie.png"},
                              EnemyCase{"EnemyWithProjectile", "Data\\Sprites\\SpiderSpriteSheet.png"},
                              EnemyCase{"EnemyWith", "<none>"}, EnemyCase{"enemy", "<none>"}})
    {
        Enemy enemy(c.type, nullptr);
        // Unlike Item::SetKind, the constructor keeps the given type even when it is unknown; what
        // such an enemy lacks is the picture. A misspelt type therefore shows up as a missing
        // texture and not as a changed type.
        EXPECT_EQ(enemy.GetType(), c.type);
        EXPECT_EQ(TextureFile(enemy.m_sprite), c.file) << "type '" << c.type << "'";
        // An enemy starts hidden whatever its type, so it has to be shown explicitly before it can
        // appear.
        EXPECT_TRUE(enemy.IsHidden());
        EXPECT_TRUE(enemy.m_ownsComponents);
    }
}
} // namespace
