// Rooms, doors, hurdles and walls made from level files on the real templates: the object-table order,
// which template each room copies, centres, the doors of every room in build order with their templates
// and locks, door positions and sheet frames, hurdle kinds, rooms and positions, wall blocks with their
// boxes, and the stairs' cell.
// Positions are whole world units and compared exactly.
#include "game/gameplay/level_one.h"

#include "game/game_state.h"
#include "game/objects/door.h"
#include "game/objects/enemy.h"
#include "game/objects/game_object.h"
#include "game/objects/item.h"
#include "game/objects/projectile.h"
#include "game/objects/sprite.h"
#include "game/objects/templates.h"

#include "engine/audio/audio.h"
#include "tests/support/gl_environment.h"

#include <string>
#include <vector>

namespace
{
const std::string kFixtures = "tests/game/level/fixtures/";
// Slots below 128 belong to the templates; the rooms are appended from 128 in row-major order, so
// cell k is object 128 + k.
const std::uint32_t kFirstRoom = 128;
// The 20 projectiles sit between the last room and the first door, so every door, hurdle and wall
// index in these tests is shifted by this count.
const std::uint32_t kPool = 20;

// A copy draws its template's mesh and texture through a sprite of its own.
bool SamePicture(const Sprite* copy, const Sprite* tmpl)
{
    // Mesh and texture are compared by pointer, so an equal picture loaded a second time would not
    // pass. The first test fails a copy that merely points at the template's own sprite.
    return copy != tmpl && copy->m_pmesh == tmpl->m_pmesh && copy->m_ptex == tmpl->m_ptex;
}

// Each test gets a fresh LevelOne, while the audio system is shared by the suite. Load fills the
// object table in the order templates, rooms, projectiles, doors, hurdles, walls; Place then gives
// those objects their positions. Tests that check state before placement call Load alone. TearDown
// deletes the raw pointers in the table, so a test that loads twice has to call it in between.
class Rooms : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // The system has to exist before any Load, because CreateGameplayTemplates is handed it
        // for every table it fills.
        ASSERT_EQ(QXAudioSystemCreate(&sSystem), QX_AUDIO_OK);
        ASSERT_EQ(QXAudioSystemInit(sSystem, 32, QX_AUDIO_INIT_NO_OUTPUT), QX_AUDIO_OK);
    }
    static void TearDownTestSuite()
    {
        QXAudioSystemRelease(sSystem);
        sSystem = nullptr;
    }
    // Some tests call this themselves and the framework calls it again at the end. The final clear
    // makes the repeat harmless: with size 0 the first loop's test 0 > 128 fails at once and the
    // second loop's size bound stops it. With size 130 the first loop deletes 129, then 128, and
    // stops.
    void TearDown() override
    {
        // Copies first: the templates own what the copies share.
        for (std::size_t i = m_level.m_objects.size(); i-- > kFirstRoom;)
            delete m_level.m_objects[i];
        // Template slots that were left null are passed to delete as well, which does nothing for
        // a null pointer.
        for (std::size_t i = 0; i < kFirstRoom && i < m_level.m_objects.size(); ++i)
            delete m_level.m_objects[i];
        m_level.m_objects.clear();
    }

    // What Load does with the level files, then what Initialize does to place everything.
    void Load(const std::string& map, const std::string& hurdles, int state = Menu,
              const std::string& walls = "no_such_walls.txt")
    {
        gCurrentState = state;
        // This overwrites the table without deleting what the old pointers refer to, so a table
        // from an earlier Load must have gone through TearDown first.
        m_level.m_objects.assign(kFirstRoom, nullptr);
        CreateGameplayTemplates(m_level.m_objects, sSystem, state);
        m_level.m_levelPath = kFixtures + map;
        m_level.m_hurdlesPath = kFixtures + hurdles;
        // A failed ASSERT returns from this helper only; the calling test carries on with a partly
        // filled table and usually reports further failures.
        ASSERT_TRUE(m_level.ReadRoomMap()) << m_level.m_levelFault;
        // The pool must come after the rooms and before the doors, since FirstDoor counts on that
        // order. BuildDoors returns the index just past its last door, which is where ReadHurdles
        // puts the first hurdle.
        m_level.CreateProjectilePool();
        m_level.m_firstHurdle = m_level.BuildDoors();
        m_level.m_hurdleValueCount = m_level.ReadHurdles();
        m_level.m_wallsPath = kFixtures + walls;
        m_level.ReadWalls();
        // Asked once after the last reader, so a fault from the doors, hurdles or walls step also
        // ends the load here.
        ASSERT_FALSE(m_level.LevelRefused()) << m_level.m_levelFault;
    }
    void Place()
    {
        // Both calls are made for every index past the templates, whatever object is there, so
        // each has to pass over objects that are not its own kind. Going upwards places all rooms
        // before any door.
        for (std::uint32_t i = kFirstRoom; i < m_level.m_objects.size(); ++i)
        {
            m_level.PlaceRoom(i);
            m_level.PlaceDoor(i);
        }
        // The second argument counts numbers read from the file, not hurdles: three hurdles give
        // 9.
        m_level.PlaceHurdles(&m_level.m_firstHurdle, &m_level.m_hurdleValueCount);
        m_level.PlaceWalls();
    }

    // The checked at() throws on an index past the table, so a wrong count fails the test instead
    // of reading stray memory.
    GameObject* Object(std::uint32_t i) { return m_level.m_objects.at(i); }
    QXVec2 Position(std::uint32_t i) { return Object(i)->GetTransform()->m_position; }
    std::uint32_t Cells() const { return m_level.m_rows * m_level.m_cols; }
    // For the 2 by 3 map this is 128 + 6 + 20 = 154.
    std::uint32_t FirstDoor() const { return kFirstRoom + Cells() + kPool; }
    // The cast is unchecked; the build-order test asserts the type "Door" before it reads any door
    // field.
    Door* DoorAt(std::uint32_t i) { return static_cast<Door*>(Object(i)); }

    static QXAudioSystem* sSystem;
    LevelOne m_level;
};
QXAudioSystem* Rooms::sSystem = nullptr;

void ExpectAt(const QXVec2& got, float x, float y, const std::string& what)
{
    EXPECT_EQ(got.x, x) << what;
    EXPECT_EQ(got.y, y) << what;
}
} // namespace

TEST_F(Rooms, OneByOneMapIsOneRoomWithoutDoors)
{
    Load("map_1x1.txt", "no_such_hurdles.txt");
    ASSERT_EQ(Cells(), 1u);
    // 128 + 1 + 20 = 149 objects: a single cell has no neighbour and so adds no door.
    EXPECT_EQ(m_level.m_objects.size(), kFirstRoom + 1 + kPool);
    EXPECT_EQ(m_level.m_firstHurdle, kFirstRoom + 1 + kPool);
    EXPECT_EQ(m_level.m_hurdleValueCount, 0u);
    EXPECT_EQ(Object(kFirstRoom)->GetName(), "safe room");
    EXPECT_EQ(m_level.m_lockable, std::vector<std::uint8_t>{0});
    Place();
    ExpectAt(Position(kFirstRoom), 0, 0, "the only room");
    EXPECT_EQ(Object(kFirstRoom)->GetTransform()->m_z, 1.0f);
    for (std::uint32_t i = kFirstRoom + 1; i < m_level.m_objects.size(); ++i)
        EXPECT_EQ(Object(i)->GetType(), "Projectile") << i;
}

TEST_F(Rooms, TwoByThreeMapRoomsCentresAndTemplates)
{
    Load("map_2x3.txt", "no_such_hurdles.txt");
    ASSERT_EQ(m_level.m_rows, 2u);
    ASSERT_EQ(m_level.m_cols, 3u);
    // Cells with 4 or 1 become safe rooms here, and cells with 0 or 10 trap rooms. The start is
    // the cell with 4, at row 0, column 0.
    EXPECT_EQ(m_level.m_map, (std::vector<std::vector<std::int32_t>>{{4, 0, 10}, {0, 1, 0}}));
    EXPECT_EQ(m_level.m_startRow, 0.0f);
    EXPECT_EQ(m_level.m_startCol, 0.0f);
    // Flags run in cell order, row * columns + column: the 10 at row 0, column 2 is cell 2, the
    // only one set.
    EXPECT_EQ(m_level.m_lockable, (std::vector<std::uint8_t>{0, 0, 1, 0, 0, 0}));
    const char* names[] = {"safe room", "trap room", "trap room", "trap room", "safe room", "trap room"};
    // A centre is ((column - start column) * 800, (start row - row) * 600), so y falls as rows go
    // down. Cell 5 is row 1, column 2: (1600, -600).
    const float centres[][2] = {{0, 0}, {800, 0}, {1600, 0}, {0, -600}, {800, -600}, {1600, -600}};
    // Shown only once placed.
    EXPECT_EQ(Object(kFirstRoom)->GetTransform()->m_z, -1.0f);
    Place();
    for (std::uint32_t k = 0; k < 6; ++k)
    {
        GameObject* room = Object(kFirstRoom + k);
        EXPECT_EQ(room->GetType(), "Room") << k;
        EXPECT_EQ(room->GetName(), names[k]) << k;
        // Rooms draw their template's picture with its tint (red for the safe rooms); the trap rooms
        // also share its music clip.
        const std::size_t slot = std::string(names[k]) == "safe room" ? kSlotSafeRoom : kSlotTrapRoom;
        EXPECT_TRUE(SamePicture(room->GetSprite(), Object(slot)->GetSprite())) << k;
        EXPECT_EQ(room->GetSprite()->m_tint.g, Object(slot)->GetSprite()->m_tint.g) << k;
        EXPECT_EQ(room->m_sound, Object(slot)->m_sound) << k;
        ExpectAt(m_level.m_roomCentres[k], centres[k][0], centres[k][1], "centre " + std::to_string(k));
        ExpectAt(Position(kFirstRoom + k), centres[k][0], centres[k][1], "room " + std::to_string(k));
        EXPECT_EQ(room->GetTransform()->m_z, 1.0f) << k;
    }
    for (std::uint32_t i = kFirstRoom + 6; i < FirstDoor(); ++i)
        EXPECT_EQ(Object(i)->GetType(), "Projectile") << i;
}

TEST_F(Rooms, StartCellInTheMiddleCentresTheGridOnIt)
{
    // With the start at row 1, column 1, cell 0 lies one column left and one row up: (-800, 600).
    // The centres are already known after Load, without Place.
    Load("map_3x3_centre.txt", "no_such_hurdles.txt");
    EXPECT_EQ(m_level.m_startRow, 1.0f);
    EXPECT_EQ(m_level.m_startCol, 1.0f);
    ExpectAt(m_level.m_roomCentres[0], -800, 600, "top-left");
    ExpectAt(m_level.m_roomCentres[4], 0, 0, "start");
    ExpectAt(m_level.m_roomCentres[8], 800, -600, "bottom-right");
}

TEST_F(Rooms, DoorsOfEveryRoomInBuildOrderWithLocks)
{
    Load("map_2x3.txt", "no_such_hurdles.txt");
    struct Expected
    {
        std::uint32_t cell;
        // As the table below pairs them with templates, 0 is up, 1 right, 2 down and 3 left. The
        // build order left, right, up, down is therefore not the numeric order.
        std::int32_t direction;
        std::size_t slot;
    };
    // Room by room in cell order; each room's doors left, right, up, down.
    const Expected expected[] = {
        {0, 1, kSlotDoorRight}, {0, 2, kSlotDoorDown},                         //
        {1, 3, kSlotDoorLeft},  {1, 1, kSlotDoorRight}, {1, 2, kSlotDoorDown}, //
        {2, 3, kSlotDoorLeft},  {2, 2, kSlotDoorDown},                         //
        {3, 1, kSlotDoorRight}, {3, 0, kSlotDoorUp},                           //
        {4, 3, kSlotDoorLeft},  {4, 1, kSlotDoorRight}, {4, 0, kSlotDoorUp},   //
        {5, 3, kSlotDoorLeft},  {5, 0, kSlotDoorUp},
    };
    // Two rows of 2 neighbouring pairs and three columns of 1 make 7 pairs, with a door on each
    // side: 14. The table ending at the same index shows that no hurdle was added.
    ASSERT_EQ(m_level.m_firstHurdle, FirstDoor() + 14);
    ASSERT_EQ(m_level.m_objects.size(), FirstDoor() + 14);
    for (std::uint32_t n = 0; n < 14; ++n)
    {
        const Expected& e = expected[n];
        Door* door = DoorAt(FirstDoor() + n);
        const std::string what = "door " + std::to_string(n);
        ASSERT_EQ(door->GetType(), "Door") << what;
        EXPECT_EQ(door->m_room, kFirstRoom + e.cell) << what;
        EXPECT_EQ(door->m_direction, e.direction) << what;
        EXPECT_TRUE(SamePicture(door->GetSprite(), Object(e.slot)->GetSprite())) << what;
        // Only the locked room's own doors lock; its neighbours' doors into it stay open.
        EXPECT_EQ(door->m_locked, e.cell == 2) << what;
        EXPECT_EQ(door->GetTransform()->m_z, 1.0f) << what;
    }
}

TEST_F(Rooms, MiddleOfARowHasLeftThenRightDoorOnly)
{
    Load("map_1x3.txt", "no_such_hurdles.txt");
    // The end rooms have one door each and the middle room two, so the middle room's doors are
    // numbers 1 and 2 of the four.
    ASSERT_EQ(m_level.m_objects.size(), FirstDoor() + 4);
    EXPECT_EQ(DoorAt(FirstDoor() + 1)->m_room, kFirstRoom + 1);
    EXPECT_TRUE(SamePicture(DoorAt(FirstDoor() + 1)->GetSprite(), Object(kSlotDoorLeft)->GetSprite()));
    EXPECT_EQ(DoorAt(FirstDoor() + 2)->m_room, kFirstRoom + 1);
    EXPECT_TRUE(SamePicture(DoorAt(FirstDoor() + 2)->GetSprite(), Object(kSlotDoorRight)->GetSprite()));
}

TEST_F(Rooms, DoorPositionsAndFramesAroundAPlacedRoom)
{
    Load("map_2x3.txt", "no_such_hurdles.txt");
    Place();
    // Room 4 is centred at (800, -600) and has a left, a right and an up door; room 1 has the down door.
    struct Expected
    {
        std::uint32_t index;
        float x, y, frameU;
    };
    // Side doors stand 352 units from the room's centre: 800 - 352 = 448 and 800 + 352 = 1152. The
    // up door is 264 above (-600 + 264 = -336) but the down door 261 below, so neither vertical
    // offset can be derived from the other. Each direction shows its own quarter of the sheet
    // through the u offset.
    const Expected expected[] = {
        {FirstDoor() + 9, 448, -600, 0.25f},  // left
        {FirstDoor() + 10, 1152, -600, 0.5f}, // right
        {FirstDoor() + 11, 800, -336, 0.0f},  // up
        {FirstDoor() + 4, 800, -261, 0.75f},  // room 1 (800, 0): down
    };
    for (const Expected& e : expected)
    {
        Door* door = DoorAt(e.index);
        ExpectAt(Position(e.index), e.x, e.y, "door " + std::to_string(e.index));
        EXPECT_EQ(door->GetSprite()->m_texOffset.u, e.frameU) << e.index;
        EXPECT_EQ(door->GetSprite()->m_texOffset.v, 0.0f) << e.index;
    }
}

TEST_F(Rooms, HurdlesGetTheirKindRoomAndOffset)
{
    Load("map_2x3.txt", "hurdles_three_kinds.txt");
    const std::uint32_t first = FirstDoor() + 14;
    ASSERT_EQ(m_level.m_firstHurdle, first);
    // Three numbers per hurdle: the room counted from 1, then x in steps of 80 and y in steps of
    // 60 from that room's centre.
    ASSERT_EQ(m_level.m_hurdleValueCount, 9u);
    ASSERT_EQ(m_level.m_objects.size(), first + 3);
    // Kinds in header order: the enemy, then the spike trap, then the battery.
    EXPECT_EQ(Object(first)->GetType(), "Enemy");
    EXPECT_EQ(Object(first)->m_sound, Object(kSlotEnemy)->m_sound);
    EXPECT_EQ(Object(first + 1)->GetType(), "Trap");
    EXPECT_EQ(Object(first + 1)->GetName(), "GameObject");
    EXPECT_EQ(Object(first + 2)->GetType(), "Battery");
    // The battery's depth is set when it is created, before Place runs.
    EXPECT_EQ(Object(first + 2)->GetTransform()->m_z, 2.0f);
    Place();
    // m_room holds an index into the object table, not a cell number, so room 1 of the file
    // becomes 128.
    EXPECT_EQ(Object(first)->m_room, kFirstRoom);
    ExpectAt(Position(first), 0, 0, "enemy in room 1");
    EXPECT_EQ(Object(first + 1)->m_room, kFirstRoom + 1);
    ExpectAt(Position(first + 1), 800 - 240, 180, "spike trap in room 2 at (-3, 3)");
    EXPECT_EQ(Object(first + 2)->m_room, kFirstRoom + 5);
    ExpectAt(Position(first + 2), 1600 + 320, -600 - 240, "battery in room 6 at (4, -4)");
}

TEST_F(Rooms, OneSpikeTrapAndAnEnemyFromAFileThatEndsEarly)
{
    Load("map_2x3.txt", "hurdles_spike.txt");
    const std::uint32_t first = FirstDoor() + 14;
    Place();
    ASSERT_EQ(m_level.m_objects.size(), first + 1);
    EXPECT_EQ(Object(first)->GetType(), "Trap");
    EXPECT_EQ(Object(first)->m_room, kFirstRoom + 2);
    ExpectAt(Position(first), 1760, -60, "spike trap in room 3");
    // The first level's objects must be deleted before the second Load replaces the table. The
    // index in first stays valid because both loads use the same map and so have the same number
    // of rooms and doors.
    TearDown();

    Load("map_2x3.txt", "hurdles_ends_early.txt");
    Place();
    // Three numbers are one complete hurdle: room 2 is cell 1 at x 800, and one step of 80 puts
    // the enemy at 880.
    ASSERT_EQ(m_level.m_hurdleValueCount, 3u);
    EXPECT_EQ(Object(first)->GetType(), "Enemy");
    ExpectAt(Position(first), 800 + 80, 0, "enemy at (2, 1, 0)");
}

TEST_F(Rooms, WallsAfterTheHurdlesShownWithTheirBoxesInTwentyUnitSteps)
{
    Load("map_2x3.txt", "hurdles_spike.txt", Menu, "walls_2x3.txt");
    // One spike trap follows the 14 doors, so the walls start at 154 + 14 + 1 = 169.
    const std::uint32_t first = FirstDoor() + 14 + 1;
    ASSERT_EQ(m_level.m_firstWall, first);
    ASSERT_EQ(m_level.m_objects.size(), first + 3);
    const GameObject* wallTemplate = Object(kSlotWall);
    for (std::uint32_t i = first; i < first + 3; ++i)
    {
        EXPECT_EQ(Object(i)->GetType(), "Obstacle");
        EXPECT_TRUE(SamePicture(Object(i)->GetSprite(), wallTemplate->GetSprite()));
        EXPECT_TRUE(Object(i)->IsHidden()) << "hidden, as the template, until placed";
    }
    Place();
    // Offsets are multiples of 20 from the room's centre: 60 is three steps, and -640 is two steps
    // below the centre of cell 5 at y -600.
    const struct
    {
        std::uint32_t room;
        float x, y;
    } expected[] = {{kFirstRoom, 60, 0}, {kFirstRoom, -60, 60}, {kFirstRoom + 5, 1600, -640}};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const GameObject* wall = Object(first + i);
        const std::string what = "wall " + std::to_string(i + 1);
        EXPECT_EQ(wall->m_room, expected[i].room) << what;
        ExpectAt(Position(first + i), expected[i].x, expected[i].y, what);
        EXPECT_FALSE(wall->IsHidden()) << what;
        // 60 by 60 around the block, right from the start.
        ExpectAt(wall->m_collider->m_min, expected[i].x - 30, expected[i].y - 30, what + " box");
        // For the third wall the box runs from (1570, -670) to (1630, -610).
        ExpectAt(wall->m_collider->m_max, expected[i].x + 30, expected[i].y + 30, what + " box");
    }
    // The spike trap before the walls keeps its own triple.
    ExpectAt(Position(first - 1), 1760, -60, "spike trap in room 3");
}

TEST_F(Rooms, HurdleInRoomOneStandsOnCellZeroNotOnTheStart)
{
    Load("map_3x3_centre.txt", "hurdles_three_kinds.txt");
    Place();
    // Room 1 of the hurdles file means cell 0 at the top left, while the player's start is cell 4
    // at (0, 0); the enemy's offset of 0 makes the difference visible.
    ExpectAt(Position(m_level.m_firstHurdle), -800, 600, "enemy in room 1");
}

TEST_F(Rooms, PlaceHurdlesDoesNothingWithoutHurdles)
{
    Load("map_2x3.txt", "hurdles_spike.txt");
    const std::uint32_t first = m_level.m_firstHurdle;
    const std::uint32_t zero = 0;
    const std::uint32_t past = static_cast<std::uint32_t>(m_level.m_objects.size());
    const std::uint32_t three = 3;
    // Three ways to have nothing to place: a count of 0, a first index of 0, and a first index
    // just past the table. The trap read by Load must stay untouched in each case; placed, it
    // would have m_room 130 and stand at (1760, -60).
    m_level.PlaceHurdles(&first, &zero);
    m_level.PlaceHurdles(&zero, &three);
    m_level.PlaceHurdles(&past, &three);
    EXPECT_EQ(Object(first)->m_room, 0u);
    ExpectAt(Position(first), 0, 0, "unplaced trap");
}

TEST_F(Rooms, StairsCellCentre)
{
    Load("map_2x3.txt", "no_such_hurdles.txt", Level1);
    // Cell 3 is row 1, column 0, hence (0, -600).
    ExpectAt(m_level.StairsCentre(), 0, -600, "cell 3 of level 1");
    gCurrentState = Menu;
    ExpectAt(m_level.StairsCentre(), 0, 0, "cell 0 outside the levels");
    // A level without rooms has no stairs cell to read.
    m_level.FreeLevelData();
    gCurrentState = Level1;
    // Level1 is set again on purpose: with rooms the answer would be (0, -600), so (0, 0) can only
    // come from the case without rooms.
    ExpectAt(m_level.StairsCentre(), 0, 0, "no rooms");
}

TEST_F(Rooms, ShippedLevelsLoadWithEveryRoomDoorAndHurdle)
{
    for (int state : {Level1, Level2, Level3})
    {
        // The state is set before BuildLevelPaths, which takes no argument. This loop repeats
        // Load's steps by hand because Load would point the paths at the fixtures instead.
        gCurrentState = state;
        m_level.m_objects.assign(kFirstRoom, nullptr);
        CreateGameplayTemplates(m_level.m_objects, sSystem, state);
        m_level.BuildLevelPaths();
        ASSERT_TRUE(m_level.ReadRoomMap()) << m_level.m_levelFault;
        m_level.CreateProjectilePool();
        m_level.m_firstHurdle = m_level.BuildDoors();
        m_level.m_hurdleValueCount = m_level.ReadHurdles();
        m_level.ReadWalls();
        ASSERT_FALSE(m_level.LevelRefused()) << m_level.m_levelFault;

        const std::uint32_t rows = m_level.m_rows;
        const std::uint32_t cols = m_level.m_cols;
        // Every pair of neighbouring cells has a door each way.
        const std::uint32_t doors = 2 * (rows * (cols - 1) + cols * (rows - 1));
        EXPECT_EQ(m_level.m_firstHurdle, FirstDoor() + doors) << state;
        EXPECT_GT(m_level.m_hurdleValueCount, 0u) << state;
        // The walls begin right after the hurdles, one object per three numbers, and the next
        // check has them end the table.
        EXPECT_EQ(m_level.m_firstWall, m_level.m_firstHurdle + m_level.m_hurdleValueCount / 3) << state;
        EXPECT_EQ(m_level.m_objects.size(), m_level.m_firstWall + m_level.m_walls.size()) << state;
        Place();
        const QXVec2 stairs = m_level.m_roomCentres.at(StairsCell(state));
        ExpectAt(m_level.StairsCentre(), stairs.x, stairs.y, "stairs of state " + std::to_string(state));
        // StairsCentre also answers (0, 0) when it has no rooms, so a stairs cell away from the
        // origin keeps the comparison above from passing on that fallback.
        EXPECT_FALSE(stairs.x == 0 && stairs.y == 0) << "stairs in the start room, state " << state;
        // Each pass must free its table before the next assign overwrites the pointers.
        TearDown();
    }
}
