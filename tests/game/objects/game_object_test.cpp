// GameObject and its Transform and Collider without a display: defaults, the hidden marker, the room
// clone of an object without a sprite, and the fatal assertion report.
#include "game/objects/assert_mesg.h"
#include "game/objects/game_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A bare object holds null component pointers, so code that uses one must check for null or call
// SetComponents first.
TEST(GameObject, DefaultObjectHasTagsAndNoComponents)
{
    GameObject object;
    EXPECT_EQ(object.GetType(), "default");
    EXPECT_EQ(object.GetName(), "GameObject");
    EXPECT_EQ(object.m_sprite, nullptr);
    EXPECT_EQ(object.m_transform, nullptr);
    EXPECT_EQ(object.m_collider, nullptr);
    EXPECT_EQ(object.m_sound, nullptr);
    EXPECT_FALSE(object.m_ownsComponents);
    EXPECT_EQ(object.m_room, 0u);
    EXPECT_FALSE(object.IsHidden()) << "an object without a transform is not hidden";
}

TEST(GameObject, HeapObjectStartsAsZeroFilledStorageWould)
{
    // Fill the storage with garbage first: every field must still come out at its default.
    void* storage = ::operator new(sizeof(GameObject));
    // The 0xAB pattern makes a field that the constructor leaves unset show up as a nonzero value.
    // Fresh heap memory may happen to be zero and would hide that.
    std::memset(storage, 0xAB, sizeof(GameObject));
    GameObject* object = new (storage) GameObject;
    EXPECT_EQ(object->m_sprite, nullptr);
    EXPECT_EQ(object->m_transform, nullptr);
    EXPECT_EQ(object->m_collider, nullptr);
    EXPECT_EQ(object->m_sound, nullptr);
    EXPECT_FALSE(object->m_ownsComponents);
    EXPECT_EQ(object->m_room, 0u);
    // The storage came from a plain operator new, so the destructor is run by hand before the raw
    // memory is given back.
    object->~GameObject();
    ::operator delete(storage);
}

TEST(Transform, DefaultsAreOriginShownIdentity)
{
    Transform t;
    EXPECT_EQ(t.m_position.x, 0.0f);
    EXPECT_EQ(t.m_position.y, 0.0f);
    EXPECT_EQ(t.m_z, 0.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(t.m_matrix.m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
    // A default box is a single point at the origin, with min equal to max.
    Collider box;
    EXPECT_EQ(box.m_min.x, 0.0f);
    EXPECT_EQ(box.m_min.y, 0.0f);
    EXPECT_EQ(box.m_max.x, 0.0f);
    EXPECT_EQ(box.m_max.y, 0.0f);
}

TEST(Transform, OnlyExactlyMinusOneHides)
{
    struct Case
    {
        float z;
        bool hidden;
    };
    // The values just either side of -1 rule out a test by range or by sign. -1 is exact in a
    // float, so comparing for equality is reliable.
    const Case cases[] = {{-1.0f, true}, {-0.9999f, false}, {-1.0001f, false},
                          {0.0f, false}, {1.0f, false},     {2.0f, false}};
    for (const Case& c : cases)
    {
        GameObject object;
        Transform* t = new Transform;
        // The object takes over t and frees it at the end of each pass, so t must come from new
        // and must not be deleted here.
        object.SetComponents(t, nullptr, nullptr, nullptr);
        t->SetZ(c.z);
        EXPECT_EQ(t->m_z, c.z);
        EXPECT_EQ(object.IsHidden(), c.hidden) << "m_z " << c.z;
    }
}

TEST(GameObject, SetComponentsStoresAllFourAndTheObjectFreesTransformAndCollider)
{
    // Not owning: the transform and collider are still this object's to free (the sanitizer build
    // reports a leak otherwise).
    GameObject* object = new GameObject;
    Transform* t = new Transform;
    Collider* c = new Collider;
    object->SetComponents(t, nullptr, c, nullptr);
    EXPECT_EQ(object->GetTransform(), t);
    EXPECT_EQ(object->m_collider, c);
    EXPECT_EQ(object->GetSprite(), nullptr);
    delete object;
}

TEST(GameObject, CloneCopiesTagsAndTransformButNotRoom)
{
    GameObject source;
    source.SetType("Room");
    source.SetName("safe room");
    // Room 7 and the ownership flag set below differ from the defaults, so the copy shows that
    // both are reset and not carried over.
    source.m_room = 7;
    source.SetOwnsComponents(true);
    Transform* t = new Transform;
    t->m_position = {100.0f, 50.0f};
    t->SetZ(-1.0f);
    // This cell is 0 in the identity matrix, so a copy that merely made a fresh Transform would
    // show 0 here, not 3.
    t->m_matrix.m[0][2] = 3.0f;
    source.SetComponents(t, nullptr, nullptr, nullptr);

    GameObject copy(source);
    EXPECT_EQ(copy.GetType(), "Room");
    EXPECT_EQ(copy.GetName(), "safe room");
    EXPECT_EQ(copy.m_room, 0u);
    EXPECT_FALSE(copy.m_ownsComponents);
    ASSERT_NE(copy.m_transform, nullptr);
    EXPECT_NE(copy.m_transform, source.m_transform) << "a copy owns a transform of its own";
    EXPECT_EQ(copy.m_transform->m_position.x, 100.0f);
    EXPECT_EQ(copy.m_transform->m_position.y, 50.0f);
    EXPECT_EQ(copy.m_transform->m_z, -1.0f);
    EXPECT_EQ(copy.m_transform->m_matrix.m[0][2], 3.0f);
    EXPECT_EQ(copy.m_collider, nullptr) << "no collider in the source, none in the copy";
}

TEST(GameObject, CloneOfColliderWithoutSpriteCollapsesOntoPosition)
{
    GameObject source;
    Transform* t = new Transform;
    t->m_position = {-20.0f, 30.0f};
    // This collider sits at the origin, so the expected -20 and 30 can only come from the
    // transform's position. With no sprite to give a size, both corners land on that point.
    source.SetComponents(t, nullptr, new Collider, nullptr);
    GameObject copy(source);
    ASSERT_NE(copy.m_collider, nullptr);
    EXPECT_NE(copy.m_collider, source.m_collider);
    EXPECT_EQ(copy.m_collider->m_min.x, -20.0f);
    EXPECT_EQ(copy.m_collider->m_min.y, 30.0f);
    EXPECT_EQ(copy.m_collider->m_max.x, -20.0f);
    EXPECT_EQ(copy.m_collider->m_max.y, 30.0f);
}

// Runs QX_ASSERT_MESG on a null pointer in a child process; returns what it printed on stdout and its
// exit status.
std::string RunFailingAssert(int* status)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    // The failing assertion ends its process, so it runs in a child to keep the test runner alive.
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        // The variable's name matters: the macro prints the expression's text, and the test below
        // looks for m_pmesh in the report.
        const void* m_pmesh = nullptr;
        QX_ASSERT_MESG(m_pmesh, "Sprite::Sprite", "Mesg: Failed to create mesh!!");
        _exit(42); // not reached when the assertion ends the process
    }
    // The parent must drop its own write end, or read would never see end of file and the loop
    // would hang.
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // Waiting comes after the pipe is drained, because a child blocked on a full pipe could never
    // exit.
    waitpid(pid, status, 0);
    return out;
}

TEST(AssertMesg, NullPrintsTheReportAndExitsWithOne)
{
    int status = 0;
    const std::string out = RunFailingAssert(&status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string head = "QX_ASSERT_MESG: m_pmesh\nLine: ";
    ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
    const std::string funcFile = "\nFunc: Sprite::Sprite\nFile: ";
    const size_t at = out.find(funcFile);
    ASSERT_NE(at, std::string::npos) << out;
    // The line number lies between the two fixed texts: head is 30 characters long, so the digits
    // start at index 30 and stop at the newline before Func.
    EXPECT_GT(std::stoi(out.substr(head.size(), at - head.size())), 0) << "a real source line";
    // Only the end of the path is compared, since the folders before the file name depend on how
    // the build names its sources.
    const std::string tail = "game_object_test.cpp\nMesg: Failed to create mesh!!\n";
    // Without this check a short report would make the unsigned subtraction below wrap, and substr
    // would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
}

} // namespace
