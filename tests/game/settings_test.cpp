// The settings file: its lines parsed with a default and a console line for each bad one, its text read
// back as written, where it lives for each environment (and that test-hook runs keep away from it),
// files written, read back, garbled, put where nothing can be written, and a writer killed at any moment
// leaving the old file or the new one whole.
#include "game/settings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Checks the settings code at three levels: text turned into GameSettings and back with no file
// involved, the path chosen from environment variables, and real files written, read, blocked and
// interrupted. The file tests work in a folder that SettingsFileTest makes anew and removes around
// each test. SettingsPathTest walks this process-wide array to save, clear and restore the
// variables that choose the path, so its cases start from a known environment. POSIX leaves the
// declaration of the array to the program.
extern char** environ;

namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string rather than an error, and in the kill
    // test that matches neither of the two expected texts.
    text << in.rdbuf();
    return text.str();
}

// A folder of its own for each test, removed afterwards.
class SettingsFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir =
            fs::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

TEST(SettingsParse, KeysAreReadAndEachBadLineKeepsItsDefaultWithOneLine)
{
    const struct
    {
        const char* text;
        // The expected values are the defaults, 0.5 and true, wherever no line sets them. A bad
        // line also undoes an earlier good one: 0.3 followed by nan expects 0.5, while 0.3
        // followed by 0.4 expects 0.4.
        float volume;
        bool fullScreen;
        std::vector<std::string> faults; // the start of each console line, in order
    } cases[] = {
        {"", 0.5f, true, {}},
        {"volume = 0.25\nfullscreen = no\n", 0.25f, false, {}},
        {"# comment\n\n  volume=1  \r\nfullscreen\t=\tyes", 1.0f, true, {}},
        {"\xEF\xBB\xBFvolume = 0\n", 0.0f, true, {}},
        {"volume = 0.3\nvolume = 0.4\n", 0.4f, true, {}},
        {"volume = 1.5\nfullscreen = no\n", 0.5f, false, {"f:1: volume \"1.5\""}},
        {"volume = -0.1\n", 0.5f, true, {"f:1: volume"}},
        {"volume = loud\nfullscreen = maybe\n", 0.5f, true, {"f:1: volume", "f:2: fullscreen \"maybe\""}},
        {"volume = 0.3\nvolume = nan\n", 0.5f, true, {"f:2: volume"}},
        {"volume = 0.3 0.4\n", 0.5f, true, {"f:1: volume"}},
        {"volume = \n", 0.5f, true, {"f:1: volume"}},
        {"\n\ngarbage\nvolume = 0.2\ncolour = red\n",
         0.2f,
         true,
         {"f:3: not a", "f:5: unknown setting \"colour\""}},
        {"fullscreen = YES\n", 0.5f, true, {"f:1: fullscreen"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<std::string> faults;
        const GameSettings s = ParseSettings(c.text, "f", &faults);
        EXPECT_EQ(s.volume, c.volume);
        EXPECT_EQ(s.fullScreen, c.fullScreen);
        ASSERT_EQ(faults.size(), c.faults.size());
        // rfind with position 0 can match only at the start, so a case fixes the beginning of each
        // message and leaves the rest free.
        for (std::size_t i = 0; i < faults.size(); ++i)
            EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << faults[i];
    }
}

TEST(SettingsParse, AnEmbeddedNulIsABadValueNotTheEndOfTheFile)
{
    // The length is given because a plain literal would end at the NUL, after 12 characters. The
    // full count is 12, plus 1 for the NUL, 2 for the x and its newline, and 16 for the second
    // line: 31.
    const std::string text("volume = 0.2\0x\nfullscreen = no\n", 31);
    std::vector<std::string> faults;
    const GameSettings s = ParseSettings(text, "f", &faults);
    EXPECT_EQ(s.volume, 0.5f);
    EXPECT_FALSE(s.fullScreen) << "the lines after it are read";
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rfind("f:1: volume", 0), 0u);
}

TEST(SettingsParse, WhatIsWrittenReadsBackTheSame)
{
    // Values such as 0.182 and 0.7 have no exact binary form, and 1e-7 would vanish with six fixed
    // decimals, so the exact comparisons below hold only if the text carries enough digits to give
    // the same float back.
    for (float volume : {0.0f, 1.0f, 0.5f, 0.182f, 0.7f, 0.14f, 1e-7f})
    {
        for (bool fullScreen : {true, false})
        {
            std::vector<std::string> faults;
            const GameSettings s = ParseSettings(FormatSettings({volume, fullScreen}), "f", &faults);
            EXPECT_EQ(s.volume, volume);
            EXPECT_EQ(s.fullScreen, fullScreen);
            EXPECT_TRUE(faults.empty()) << faults[0];
        }
    }
}

// Runs with exactly the given variables of the QX_, XDG_CONFIG_HOME and HOME kinds; puts back the
// process's own afterwards.
class SettingsPathTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Saving comes before Clear, which would otherwise take away the values TearDown needs.
        // For the entry HOME=/h the name is HOME and the value starts one character past it,
        // giving /h.
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name.rfind("QX_", 0) == 0 || name == "XDG_CONFIG_HOME" || name == "HOME")
                m_saved[name] = entry.substr(name.size() + 1);
        }
        Clear();
    }
    void TearDown() override
    {
        // Clearing first removes variables that a case set but the process did not have at the
        // start; restoring alone would leave them for later tests.
        Clear();
        for (const auto& [name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
    }
    void Clear()
    {
        // The names are copied out before the first one is unset, because unsetenv changes the
        // array being walked and entries could be skipped.
        std::vector<std::string> names;
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name.rfind("QX_", 0) == 0 || name == "XDG_CONFIG_HOME" || name == "HOME")
                names.push_back(name);
        }
        for (const std::string& name : names)
            unsetenv(name.c_str());
    }

    std::map<std::string, std::string> m_saved;
};

TEST_F(SettingsPathTest, TheFileFollowsTheEnvironmentAndTestHookRunsKeepAway)
{
    const struct
    {
        std::map<std::string, std::string> env;
        // An empty path stands for no settings file. The cases expect it without HOME, or when a
        // QX_ variable has a non-empty value, unless QX_SETTINGS_DIR names a folder, which wins
        // over the rest. A relative or empty XDG_CONFIG_HOME counts as unset.
        const char* path;
    } cases[] = {
        {{{"HOME", "/h"}}, "/h/.config/gloamfell/settings"},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x"}}, "/x/gloamfell/settings"},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "relative"}}, "/h/.config/gloamfell/settings"},
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}}, "/h/.config/gloamfell/settings"},
        {{}, ""},
        {{{"HOME", "/h"}, {"QX_TRACE", "t"}}, ""},
        {{{"HOME", "/h"}, {"QX_MAX_FRAMES", "5"}}, ""},
        {{{"HOME", "/h"}, {"QX_ANY_OTHER", "1"}}, ""},
        {{{"HOME", "/h"}, {"QX_TRACE", ""}}, "/h/.config/gloamfell/settings"},
        {{{"HOME", "/h"}, {"QX_TRACE", "t"}, {"QX_SETTINGS_DIR", "/d"}}, "/d/settings"},
        {{{"QX_SETTINGS_DIR", "/d"}}, "/d/settings"},
        {{{"HOME", "/h"}, {"QX_SETTINGS_DIR", ""}, {"QX_INPUT_SCRIPT", "s"}}, ""},
    };
    for (const auto& c : cases)
    {
        Clear();
        std::string trace;
        for (const auto& [name, value] : c.env)
        {
            setenv(name.c_str(), value.c_str(), 1);
            trace += name + "=" + value + " ";
        }
        EXPECT_EQ(SettingsPath(), c.path) << trace;
    }
}

TEST_F(SettingsFileTest, WrittenThenReadBackAndAMissingFileGivesTheDefaultsSilently)
{
    const fs::path path = m_dir / "deeper" / "gloamfell" / "settings";
    testing::internal::CaptureStdout();
    const GameSettings missing = ReadSettingsFile(path.string());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(missing.volume, GameSettings().volume);
    EXPECT_EQ(missing.fullScreen, GameSettings().fullScreen);

    std::string why;
    ASSERT_TRUE(WriteSettingsFile(path.string(), {0.7f, false}, &why)) << why;
    GameSettings s = ReadSettingsFile(path.string());
    EXPECT_EQ(s.volume, 0.7f);
    EXPECT_FALSE(s.fullScreen);
    ASSERT_TRUE(WriteSettingsFile(path.string(), {0.0f, true}, &why)) << why;
    s = ReadSettingsFile(path.string());
    EXPECT_EQ(s.volume, 0.0f);
    EXPECT_TRUE(s.fullScreen);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, AGarbledOrUnreadableFileGivesDefaultsAndLinesNamingItAndTheLine)
{
    const fs::path path = m_dir / "settings";
    std::ofstream(path) << "volume = 0.3\nfullscreen = sideways\n\x01\x02\x03\n";
    testing::internal::CaptureStdout();
    const GameSettings s = ReadSettingsFile(path.string());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.volume, 0.3f);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_NE(console.find(path.string() + ":2: fullscreen"), std::string::npos) << console;
    EXPECT_NE(console.find(path.string() + ":3: not a"), std::string::npos) << console;
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 2) << console;

    // A directory where the file should be: one line, the defaults.
    fs::remove(path);
    fs::create_directory(path);
    testing::internal::CaptureStdout();
    const GameSettings d = ReadSettingsFile(path.string());
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.volume, GameSettings().volume);
    EXPECT_NE(line.find(path.string()), std::string::npos);
    EXPECT_NE(line.find("a directory"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenCostsOneLineAndTheRunGoesOn)
{
    // A regular file where the folder should be: nothing can be made under it (also for root).
    std::ofstream(m_dir / "blocked") << "not a folder\n";
    std::string why;
    EXPECT_FALSE(WriteSettingsFile((m_dir / "blocked" / "settings").string(), {0.2f, false}, &why));
    EXPECT_FALSE(why.empty());
    // A directory in the file's place: the new file cannot take its name, and nothing is left behind.
    fs::create_directory(m_dir / "settings");
    EXPECT_FALSE(WriteSettingsFile((m_dir / "settings").string(), {0.2f, false}, &why));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);

    // SettingsSave takes no path, so the variable steers it to the settings name under the blocked
    // file, just as /d leads to /d/settings in the path cases.
    setenv("QX_SETTINGS_DIR", (m_dir / "blocked").c_str(), 1);
    gSettings = {0.9f, false};
    testing::internal::CaptureStdout();
    SettingsSave();
    // The second save meets the same obstacle but must stay silent, so the count below expects one
    // line for both calls.
    SettingsSave();
    const std::string console = testing::internal::GetCapturedStdout();
    unsetenv("QX_SETTINGS_DIR");
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 1) << console;
    EXPECT_NE(console.find((m_dir / "blocked" / "settings").string()), std::string::npos) << console;
    EXPECT_EQ(gSettings.volume, 0.9f) << "the settings in memory stay";
}

TEST_F(SettingsFileTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNewOneWhole)
{
    const fs::path path = m_dir / "settings";
    const GameSettings a{0.25f, true}, b{0.75f, false};
    std::string why;
    // A whole file exists before the first child starts, so a child killed before it finishes any
    // write still leaves the text of a to be found.
    ASSERT_TRUE(WriteSettingsFile(path.string(), a, &why)) << why;
    const std::string textA = FormatSettings(a), textB = FormatSettings(b);
    for (int round = 0; round < 12; ++round)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The loop never ends on its own, so the child never gets back into the test
            // framework, whose TearDown would delete the folder under the parent. It writes b at i
            // = 0 and then alternates.
            for (int i = 0;; ++i)
                WriteSettingsFile(path.string(), i % 2 ? a : b, &why);
        }
        // The delay grows from 300 microseconds in round 0 to 4700 in round 11, so the kills land
        // at different points of the child's writing.
        usleep(static_cast<useconds_t>(300 + 400 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone; it could otherwise still be writing when the file
        // is read.
        waitpid(child, &status, 0);
        const std::string text = ReadText(path);
        EXPECT_TRUE(text == textA || text == textB) << "round " << round << ": \"" << text << "\"";
    }
}
} // namespace
