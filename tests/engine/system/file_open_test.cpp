/*
 * Puts real files, directories, pipes and links in the test's temporary folder and checks that
 * only regular files can be opened for reading. Each test takes a cleared path from Scratch, sets
 * something up there, then calls the opener or the reader that loads a whole file. A refusal must
 * come with an exact phrase in the caller's string, so changing the wording breaks these tests.
 */
#include "engine/system/file_open.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace
{
// Clears what an earlier run left, since mkdir, mkfifo and symlink fail on a path that exists. The
// results are ignored because the path is normally absent; a directory with something in it would
// stay.
std::string Scratch(const std::string& name)
{
    const std::string path = testing::TempDir() + "file_open_" + name;
    std::remove(path.c_str());
    rmdir(path.c_str());
    return path;
}

// What stands in place of a data file, and the words its refusal must use. Every case returns at once:
// the named pipe has no writer, so an open that waited for one would hang the test until its timeout.
TEST(FileOpenTest, RefusesWhatIsNotARegularFileInWordsThatSayWhatItIs)
{
    const std::string dir = Scratch("dir");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string fifo = Scratch("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string loop = Scratch("loop");
    // The link names itself as its target, so following it never reaches a file.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    const std::string notDir = Scratch("plain");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is used.
    std::ofstream(notDir) << "x";

    const struct
    {
        std::string path;
        const char* why;
    } cases[] = {
        {Scratch("missing"), "not found"},
        {dir, "a directory"},
        {fifo, "a named pipe"},
        {"/dev/null", "a character device"},
        {loop, "a loop of symbolic links"},
        {notDir + "/inside", "a folder on its path is not a directory"},
        {"", "no file named"},
    };
    for (const auto& c : cases)
    {
        std::string why;
        std::FILE* file = QXSysOpenRegularFile(c.path.c_str(), &why);
        EXPECT_EQ(file, nullptr) << c.path;
        if (file)
            std::fclose(file);
        EXPECT_EQ(why, c.why) << c.path;
    }
}

TEST(FileOpenTest, SaysPermissionDeniedWhenTheFileCannotBeRead)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = Scratch("locked");
    std::ofstream(path) << "x";
    // Mode 0 takes read permission from the owner too.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    std::string why;
    EXPECT_EQ(QXSysOpenRegularFile(path.c_str(), &why), nullptr);
    EXPECT_EQ(why, "permission denied");
}

TEST(FileOpenTest, OpensARegularFileThroughALinkAndReadsItWholeWithinItsCap)
{
    const std::string path = Scratch("data");
    std::ofstream(path, std::ios::binary) << std::string(40000, 'a') << "end";
    const std::string link = Scratch("link");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);

    std::string why;
    std::FILE* file = QXSysOpenRegularFile(link.c_str(), &why);
    ASSERT_NE(file, nullptr) << why;
    std::fclose(file);

    std::string bytes;
    // The cap is inclusive: 40000 + 3 bytes fit a cap of 40003, and a cap of 40002 is refused
    // below.
    ASSERT_TRUE(QXSysReadRegularFile(link.c_str(), 40003, &bytes, &why)) << why;
    EXPECT_EQ(bytes.size(), 40003u);
    EXPECT_EQ(bytes.substr(40000), "end");

    EXPECT_FALSE(QXSysReadRegularFile(path.c_str(), 40002, &bytes, &why));
    EXPECT_EQ(why, "larger than 40002 bytes");
    // bytes still held the earlier 40003 characters, so this shows that a refused read empties it.
    EXPECT_TRUE(bytes.empty());

    EXPECT_FALSE(QXSysReadRegularFile(Scratch("gone").c_str(), 10, &bytes, &why));
    EXPECT_EQ(why, "not found");
}
} // namespace
