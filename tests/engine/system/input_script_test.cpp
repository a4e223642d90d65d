/*
 * Tests the text format for scripted input from parsing to playback. QXInputScriptParse turns text
 * into frame-numbered lines, or fails with a line number and a reason. QXInputScriptAdvance then
 * applies the lines that are due to the script's key table and cursor, and returns whether a close
 * came up. That state carries over from one call to the next, so the tests pass frame numbers that
 * only rise. Key lookup and loading from a file are checked on their own.
 */
#include "engine/system/input_script.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>

namespace
{
TEST(InputScriptTest, ParsesEveryCommandAndPlaysItBackFrameByFrame)
{
    const char* text = "# demo\n"
                       "\n"
                       "@0 cursor 400 300 ; down W 0x41 LBUTTON   # trailing comment\r\n"
                       "@0 down F12\n"
                       "@3 up W; cursor -5 700\n"
                       "@3 up 0x41\n"
                       "@10 close\n";
    QXInputScript script;
    int line = 0;
    std::string fault;
    ASSERT_TRUE(QXInputScriptParse(text, &script, &line, &fault)) << line << ": " << fault;
    // Seven lines of text give five entries: the comment and the empty line produce none, and
    // lines for the same frame are not merged.
    ASSERT_EQ(script.lines.size(), 5u);
    EXPECT_EQ(script.lines[0].sourceLine, 3);
    // One down with three keys is a single command, so this line holds two; the trailing comment
    // and the carriage return add nothing.
    EXPECT_EQ(script.lines[0].commands.size(), 2u);

    EXPECT_FALSE(QXInputScriptAdvance(&script, 0));
    // 0x7B is F12 from the second @0 line, so one call applies every line of its frame.
    EXPECT_TRUE(script.down[0x57] && script.down[0x41] && script.down[0x01] && script.down[0x7B]);
    EXPECT_EQ(script.cursorX, 400);
    EXPECT_EQ(script.cursorY, 300);

    EXPECT_FALSE(QXInputScriptAdvance(&script, 2)); // nothing new: the state lasts
    EXPECT_TRUE(script.down[0x57]);

    EXPECT_FALSE(QXInputScriptAdvance(&script, 3));
    EXPECT_FALSE(script.down[0x57] || script.down[0x41]);
    // LBUTTON was never named in an up, so it stays held while W and A go; the cursor also takes a
    // negative value as it stands.
    EXPECT_TRUE(script.down[0x01]);
    EXPECT_EQ(script.cursorX, -5);
    EXPECT_EQ(script.cursorY, 700);

    EXPECT_FALSE(QXInputScriptAdvance(&script, 9));
    EXPECT_TRUE(QXInputScriptAdvance(&script, 10));
    EXPECT_FALSE(QXInputScriptAdvance(&script, 11)); // a close is reported once
}

// The first call is already for frame 7, so the lines for 2 and 4 are both overdue. Matching on
// the exact frame number would lose the key and the close.
TEST(InputScriptTest, AFrameSkippedOverStillAppliesItsLines)
{
    QXInputScript script;
    int line = 0;
    std::string fault;
    ASSERT_TRUE(QXInputScriptParse("@2 down A\n@4 close\n", &script, &line, &fault));
    EXPECT_TRUE(QXInputScriptAdvance(&script, 7));
    EXPECT_TRUE(script.down['A']);
}

// Letters must be upper case, while the hex prefix and hex digits take either case. Function keys
// run from F1 to F12 with no leading zero, and a hex code must fit in one byte, so 0xff passes and
// 0x100 does not.
TEST(InputScriptTest, KeyNamesAndCodes)
{
    struct Case
    {
        const char* name;
        int code; // -1: refused
    } cases[] = {
        {"LBUTTON", 0x01}, {"RBUTTON", 0x02}, {"MBUTTON", 0x04}, {"BACK", 0x08},  {"TAB", 0x09},
        {"RETURN", 0x0D},  {"SHIFT", 0x10},   {"CONTROL", 0x11}, {"MENU", 0x12},  {"ESCAPE", 0x1B},
        {"SPACE", 0x20},   {"LEFT", 0x25},    {"UP", 0x26},      {"RIGHT", 0x27}, {"DOWN", 0x28},
        {"A", 0x41},       {"Z", 0x5A},       {"0", 0x30},       {"9", 0x39},     {"F1", 0x70},
        {"F12", 0x7B},     {"0x57", 0x57},    {"0xff", 0xFF},    {"0X1b", 0x1B},  {"a", -1},
        {"F13", -1},       {"F0", -1},        {"F01", -1},       {"0x", -1},      {"0x100", -1},
        {"0xg1", -1},      {"ENTER", -1},     {"", -1},          {"AB", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::uint8_t code = 0;
        bool known = QXInputScriptKeyCode(c.name, &code);
        EXPECT_EQ(known, c.code >= 0);
        // A refused name has no code to compare, and the table's -1 could never equal an unsigned
        // byte.
        if (known)
        {
            EXPECT_EQ(code, c.code);
        }
    }
}

TEST(InputScriptTest, MalformedScriptsNameTheLineAndTheFault)
{
    struct Case
    {
        const char* text;
        // Counted from 1 with empty and comment lines included, which is why the second case
        // expects 4.
        int line;
        // Only a part of the reason, looked up with find, so the full message may say more around
        // it.
        const char* fault;
    } cases[] = {
        {"down A\n", 1, "expected @N"},
        {"@0 down A\n\n# note\nup A\n", 4, "expected @N"},
        {"@ down A\n", 1, "bad frame number"},
        {"@x down A\n", 1, "bad frame number"},
        {"@-1 down A\n", 1, "bad frame number"},
        {"@3down A\n", 1, "bad frame number"},
        {"@99999999999 down A\n", 1, "too large"},
        {"@5\n", 1, "no command"},
        {"@5 down A\n@4 up A\n", 2, "frame 4 comes after frame 5"},
        {"@1 down\n", 1, "down needs at least one key"},
        {"@1 up\n", 1, "up needs at least one key"},
        {"@1 down A FOO\n", 1, "unknown key \"FOO\""},
        {"@1 press A\n", 1, "unknown command \"press\""},
        {"@1 down A;; up A\n", 1, "empty command"},
        {"@1 down A;\n", 1, "empty command"},
        {"@1 cursor 10\n", 1, "cursor needs two integers"},
        {"@1 cursor 10 20 30\n", 1, "cursor needs two integers"},
        {"@1 cursor 1.5 20\n", 1, "cursor needs two integers"},
        {"@1 cursor 10 99999999999\n", 1, "cursor needs two integers"},
        {"@1 cursor +10 20\n", 1, "cursor needs two integers"},
        {"@1 cursor 10 2O\n", 1, "cursor needs two integers"},
        {"@1 cursor - 20\n", 1, "cursor needs two integers"},
        {"@1 cursor 10 -2147483649\n", 1, "cursor needs two integers"},
        {"@1 close now\n", 1, "close takes no arguments"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        QXInputScript script;
        int line = 0;
        std::string fault;
        EXPECT_FALSE(QXInputScriptParse(c.text, &script, &line, &fault));
        EXPECT_EQ(line, c.line);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // A failed parse leaves no lines behind, even when good ones came before the fault, as in
        // the case where frame 4 follows frame 5.
        EXPECT_TRUE(script.lines.empty());
    }
}

// Bytes after the digits are refused even when a NUL hides them from C string functions; the ends of
// the int range are accepted; a line longer than the cap is refused without being split into words.
TEST(InputScriptTest, CursorValuesAreDigitsOnlyAndLinesAreCapped)
{
    QXInputScript script;
    int line = 0;
    std::string fault;
    // The length is passed because a plain C string would end at the NUL. The 22 bytes are the 21
    // written ones and the literal's own terminator.
    EXPECT_FALSE(QXInputScriptParse(std::string("@0 cursor 10 20\0junk\n", 22), &script, &line, &fault));
    EXPECT_EQ(fault, "cursor needs two integers X Y");

    ASSERT_TRUE(QXInputScriptParse("@0 cursor -2147483648 2147483647\n", &script, &line, &fault)) << fault;
    QXInputScriptAdvance(&script, 0);
    EXPECT_EQ(script.cursorX, INT_MIN);
    EXPECT_EQ(script.cursorY, INT_MAX);

    // Seven bytes of "@0 down", the padding and two bytes of " A" add up to exactly the cap, hence
    // the 9.
    const std::string longest = "@0 down" + std::string(QXInputScriptMaxLineBytes - 9, ' ') + " A";
    ASSERT_EQ(longest.size(), QXInputScriptMaxLineBytes);
    // The cap is inclusive and the newline does not count towards it; two more bytes on the same
    // line are refused below.
    EXPECT_TRUE(QXInputScriptParse(longest + "\n", &script, &line, &fault)) << fault;
    EXPECT_FALSE(QXInputScriptParse("@0 down A\n" + longest + " A\n", &script, &line, &fault));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(fault, "the line is longer than 4096 bytes");
}

TEST(InputScriptTest, LoadNamesTheFileInItsMessage)
{
    std::string path = ::testing::TempDir() + "input_script_test.input";
    {
        // The inner scope closes the stream, so the text is on disk before the loader reads it.
        std::ofstream out(path);
        out << "@0 down A\n@1 down QQ\n";
    }
    QXInputScript script;
    std::string message;
    EXPECT_FALSE(QXInputScriptLoad(path.c_str(), &script, &message));
    EXPECT_EQ(message, path + ":2: unknown key \"QQ\"");

    std::remove(path.c_str());
    EXPECT_FALSE(QXInputScriptLoad(path.c_str(), &script, &message));
    EXPECT_EQ(message, path + ":0: cannot read the file: not found");
}

// Text as some editors save it: a byte-order mark first is skipped, so the first line still counts;
// bytes that could drive or cut a terminal line come back escaped in the reason.
TEST(InputScriptTest, SkipsALeadingByteOrderMarkAndEscapesUnprintableBytesInReasons)
{
    QXInputScript script;
    int line = 0;
    std::string fault;
    ASSERT_TRUE(QXInputScriptParse("\xEF\xBB\xBF@0 down A\n", &script, &line, &fault)) << fault;
    ASSERT_EQ(script.lines.size(), 1u);
    EXPECT_EQ(script.lines[0].frame, 0u);

    // The same three bytes away from the start are ordinary text, so they become part of the key
    // name and make it unknown.
    EXPECT_FALSE(QXInputScriptParse("@0 down A\xEF\xBB\xBF\n", &script, &line, &fault));
    EXPECT_EQ(fault, "unknown key \"A\\xef\\xbb\\xbf\"");
    EXPECT_FALSE(QXInputScriptParse(std::string("@0 go\x1b[2J\0!\n", 12), &script, &line, &fault));
    // The reason goes on past the NUL to the exclamation mark, and printable bytes such as the
    // bracket stay as they are.
    EXPECT_EQ(fault, "unknown command \"go\\x1b[2J\\x00!\"");
}
} // namespace
