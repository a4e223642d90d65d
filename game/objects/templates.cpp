/*
 * Fills the gameplay object table with one finished template per kind. Rooms, screens and buttons
 * differ only in data, so one helper turns rows of a table into plain GameObjects; the other kinds
 * build themselves in their own classes and at most receive a direction, a kind or the sound
 * system here. The table is grown first, and the plain rows are made before the steps that tint a
 * room or give it music, since those reach into slots already filled.
 */
#include "game/objects/templates.h"

#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/item.h"
#include "game/objects/obstacle.h"
#include "game/objects/player.h"
#include "game/objects/projectile.h"
#include "game/objects/sound_clip.h"
#include "game/objects/sprite.h"
#include "game/objects/win_obj.h"

namespace
{
// One inline-built template: a room, a screen or a button.
struct PlainTemplate
{
    std::size_t slot;
    const char* type;
    const char* name;
    const char* texture;
    float width;
    float height;
    // Share of the texture's width that the quad shows; the height is shown in full for each row.
    float uSpan;
    float z;
    bool collider;
};

// The two rooms share one picture and differ on screen by the tint set later. The fullscreen
// button's 0.5 spreads u 0 to 0.5 over its 50-unit quad, so it shows the left half of its texture.
const PlainTemplate kPlainTemplates[] = {
    {kSlotTrapRoom, "Room", "trap room", "Data\\Sprites\\saferoom.png", 800, 600, 1.0f, -1, false},
    {kSlotSafeRoom, "Room", "safe room", "Data\\Sprites\\saferoom.png", 800, 600, 1.0f, -1, false},
    {kSlotWinScreen, "Screen", "win screen", "Data\\Sprites\\win.png", 800, 600, 1.0f, 1, false},
    {kSlotLoseScreen, "Screen", "lose screen", "Data\\Sprites\\lose.png", 800, 600, 1.0f, 1, false},
    {kSlotPauseLayout, "MenuScreen", "Options Screen", "Data\\Sprites\\pauseLayout.png", 800, 600, 1.0f, 1,
     false},
    {kSlotMainMenuBtn, "MenuBtn", "Main Menu Btn", "Data\\Sprites\\blank.png", 200, 70, 1.0f, 1, true},
    {kSlotFullscreenBtn, "MenuBtn", "FullscreenBtn", "Data\\Sprites\\fullscreen.png", 50, 50, 0.5f, 1, true},
    {kSlotVolumeBtn, "MenuBtn", "Volume Btn", "Data\\Sprites\\volumebar.png", 70, 70, 1.0f, 1, true},
    {kSlotExitBtn, "MenuBtn", "Exit Btn", "Data\\Sprites\\blank.png", 100, 75, 1.0f, 1, true},
    {kSlotYes, "MenuBtn", "Yes", "Data\\Sprites\\YES.png", 80, 30, 1.0f, -1, true},
    {kSlotNo, "MenuBtn", "No", "Data\\Sprites\\NO.png", 80, 30, 1.0f, -1, true},
    {kSlotConfirm, "MenuImage", "Confirm", "Data\\Sprites\\CONFIRM.png", 80, 30, 1.0f, -1, true},
    {kSlotResume, "MenuBtn", "Resume", "Data\\Sprites\\RESUME.png", 160, 30, 1.0f, 1, true},
};

// The last template slot plus one.
const std::size_t kTemplateSlotEnd = kSlotResume + 1;

GameObject* MakePlainTemplate(const PlainTemplate& t)
{
    GameObject* object = new GameObject;
    object->SetType(t.type);
    object->SetName(t.name);
    object->SetOwnsComponents(true);
    Sprite* sprite = MakeSprite(t.width, t.height, t.uSpan, 1.0f);
    Collider* collider = t.collider ? new Collider : nullptr;
    Transform* transform = new Transform;
    object->SetComponents(transform, sprite, collider, nullptr);
    sprite->LoadTexture(t.texture);
    transform->SetZ(t.z);
    return object;
}

// The level's music file for the state being entered, or null when that state has none.
const char* MusicFile(int levelState)
{
    // File numbers run one behind the states: state 2 gets track 1, state 4 gets track 3.
    switch (levelState)
    {
    case 2:
        return "Data\\Sound\\game_bgm_1.ogg";
    case 3:
        return "Data\\Sound\\game_bgm_2.ogg";
    case 4:
        return "Data\\Sound\\game_bgm_3.ogg";
    default:
        return nullptr;
    }
}

Door* MakeDoor(std::int32_t direction)
{
    Door* door = new Door;
    door->m_direction = direction;
    return door;
}

Item* MakeItem(const char* kind)
{
    Item* item = new Item;
    item->SetKind(kind);
    return item;
}
} // namespace

void CreateGameplayTemplates(std::vector<GameObject*>& objects, QXAudioSystem* soundSystem, int levelState)
{
    // The table only grows here: a longer one keeps its size and its entries past the last slot.
    if (objects.size() < kTemplateSlotEnd)
        objects.resize(kTemplateSlotEnd, nullptr);

    for (const PlainTemplate& t : kPlainTemplates)
        objects[t.slot] = MakePlainTemplate(t);
    // Green and blue are multiplied by 0, so the shared room picture keeps only its red.
    objects[kSlotSafeRoom]->GetSprite()->m_tint = {1.0f, 0.0f, 0.0f, 1.0f};

    // The clip is made even for a state without music, so m_sound is set either way and playing it
    // is merely silent.
    SoundClip* music = new SoundClip(soundSystem);
    if (const char* file = MusicFile(levelState))
        music->CreateStream(file, true);
    objects[kSlotTrapRoom]->m_sound = music;

    // Directions run clockwise (0 up, 1 right, 2 down, 3 left) while the slots go up, right, left,
    // down, hence 3 before 2.
    objects[kSlotDoorUp] = MakeDoor(0);
    objects[kSlotDoorRight] = MakeDoor(1);
    objects[kSlotDoorLeft] = MakeDoor(3);
    objects[kSlotDoorDown] = MakeDoor(2);
    objects[kSlotWall] = new Obstacle;
    objects[kSlotPlayer] = new Player(soundSystem);
    objects[kSlotStairs] = new WinObj;

    Item* battery = new Item;
    battery->MakeBattery();
    objects[kSlotBattery] = battery;
    objects[kSlotSpikeTrap] = MakeItem("Trap");
    objects[kSlotEnemy] = new Enemy("Enemy", soundSystem);
    objects[kSlotProjectile] = new Projectile;
    objects[kSlotSpitter] = new Enemy("EnemyWithProjectile", soundSystem);
    objects[kSlotProjectileTrap] = MakeItem("TrapWithProjectile");
    objects[kSlotSwitch] = MakeItem("Switch");
}
