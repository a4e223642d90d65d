/*
 * Turns script text into frame-stamped lines of key, cursor and close commands, then replays them
 * into a table of held keys and a cursor position. Loading reads the file whole and parses it line
 * by line; a line is split at semicolons and a command into words. The parsing helpers hand back a
 * fault as text, an empty string meaning success, and the first fault ends the parse. Playback
 * walks the lines with a stored index, so it relies on the parser's rule that frame numbers never
 * go down.
 */
#include "engine/system/input_script.h"

#include "engine/system/file_open.h"
#include "engine/system/printable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace
{
struct NamedKey
{
    const char* name;
    std::uint8_t code;
};

// Names match exactly, upper case included: "LEFT" gives 0x25, "left" is an unknown key.
const NamedKey kNamedKeys[] = {
    {"LBUTTON", 0x01}, {"RBUTTON", 0x02}, {"MBUTTON", 0x04}, {"BACK", 0x08},  {"TAB", 0x09},
    {"RETURN", 0x0D},  {"SHIFT", 0x10},   {"CONTROL", 0x11}, {"MENU", 0x12},  {"ESCAPE", 0x1B},
    {"SPACE", 0x20},   {"LEFT", 0x25},    {"UP", 0x26},      {"RIGHT", 0x27}, {"DOWN", 0x28},
};

std::string Trim(const std::string& s)
{
    const char* space = " \t\r\n\f\v";
    std::size_t first = s.find_first_not_of(space);
    // Text of nothing but white space must leave here, since find_last_not_of would find no end
    // either.
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// An optionally negative decimal integer, digits and nothing else (no sign but '-', no spaces, no
// bytes after the digits, a NUL among them included).
bool ParseInt(const std::string& s, int* value)
{
    // first is 1 when a minus sign leads, so the digits start there; a lone "-" or an empty string
    // has first == size and is refused.
    const std::size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
    if (first == s.size() || s.find_first_not_of("0123456789", first) != std::string::npos)
        return false;
    long long magnitude = 0;
    for (std::size_t i = first; i < s.size(); ++i)
    {
        magnitude = magnitude * 10 + (s[i] - '0');
        // Checked after every digit, so the long long can't overflow however long the text is. The
        // limit is one above INT_MAX to let -2147483648 through; the range check below then
        // refuses a positive 2147483648.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long v = first ? -magnitude : magnitude;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// One command (already split off at ';' and trimmed). Returns an empty string or the fault.
std::string ParseCommand(const std::string& text, QXInputScriptCommand* command)
{
    std::vector<std::string> words = Words(text);
    // Stray semicolons end up here: "@5 down A;" yields "down A" and then an empty command, which
    // is a fault.
    if (words.empty())
        return "empty command";
    const std::string& verb = words[0];
    if (verb == "down" || verb == "up")
    {
        command->kind = verb == "down" ? QXInputScriptCommand::Down : QXInputScriptCommand::Up;
        if (words.size() < 2)
            return verb + " needs at least one key";
        for (std::size_t i = 1; i < words.size(); ++i)
        {
            std::uint8_t code = 0;
            if (!QXInputScriptKeyCode(words[i], &code))
                return "unknown key \"" + QXSysPrintable(words[i]) + "\"";
            command->keys.push_back(code);
        }
        return "";
    }
    if (verb == "cursor")
    {
        command->kind = QXInputScriptCommand::Cursor;
        // x may already be written when y turns out bad; that does no harm because the caller
        // drops the command on a fault.
        if (words.size() != 3 || !ParseInt(words[1], &command->x) || !ParseInt(words[2], &command->y))
            return "cursor needs two integers X Y";
        return "";
    }
    if (verb == "close")
    {
        command->kind = QXInputScriptCommand::Close;
        if (words.size() != 1)
            return "close takes no arguments";
        return "";
    }
    return "unknown command \"" + QXSysPrintable(verb) + "\"";
}

// One non-blank line without its comment. Returns an empty string or the fault.
std::string ParseLine(const std::string& text, QXInputScriptLine* line)
{
    // text must not be empty; QXInputScriptParse calls this only for a non-empty trimmed body.
    if (text[0] != '@')
        return "expected @N at the start of the line";
    std::size_t pos = 1;
    std::uint64_t frame = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
    {
        frame = frame * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        // Testing inside the loop keeps the 64-bit sum from wrapping on a long run of digits, and
        // makes the later cast to 32 bits lossless.
        if (frame > UINT32_MAX)
            return "frame number too large";
        ++pos;
    }
    // The number must be followed by a space, a tab or the end: "@12down A" is refused, while
    // "@12" alone passes here and fails below for want of a command.
    if (pos == 1 || (pos < text.size() && text[pos] != ' ' && text[pos] != '\t'))
        return "bad frame number after @";
    line->frame = static_cast<std::uint32_t>(frame);
    std::string rest = Trim(text.substr(pos));
    if (rest.empty())
        return "no command after @" + std::to_string(frame);
    std::size_t start = 0;
    for (;;)
    {
        std::size_t semicolon = rest.find(';', start);
        QXInputScriptCommand command;
        // With no semicolon left, semicolon is npos and the count is huge, which substr cuts to
        // the end of the text. After a final semicolon start equals rest.size(), still a valid
        // position, giving "".
        std::string fault = ParseCommand(rest.substr(start, semicolon - start), &command);
        if (!fault.empty())
            return fault;
        line->commands.push_back(command);
        if (semicolon == std::string::npos)
            return "";
        start = semicolon + 1;
    }
}
} // namespace

bool QXInputScriptKeyCode(const std::string& name, std::uint8_t* code)
{
    for (const NamedKey& key : kNamedKeys)
    {
        if (name == key.name)
        {
            *code = key.code;
            return true;
        }
    }
    // "F" alone is the letter key and is settled here, before the function keys are tried.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    {
        *code = static_cast<std::uint8_t>(name[0]); // virtual-key codes of letters and digits are ASCII
        return true;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F')
    {
        int n = 0;
        // F1 gives 0x70 and F12 gives 0x7B. The test for '0' refuses padded forms such as "F05",
        // which ParseInt would read as 5.
        if (ParseInt(name.substr(1), &n) && n >= 1 && n <= 12 && name[1] != '0' && name[1] != '+' &&
            name[1] != '-')
        {
            *code = static_cast<std::uint8_t>(0x70 + n - 1);
            return true;
        }
    }
    // One or two hex digits after the prefix, so the value is at most 0xFF and fits the byte:
    // "0x57" is 5 * 16 + 7 = 87, the code of W.
    if (name.size() >= 3 && name.size() <= 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X'))
    {
        unsigned value = 0;
        for (std::size_t i = 2; i < name.size(); ++i)
        {
            char c = name[i];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + digit;
        }
        *code = static_cast<std::uint8_t>(value);
        return true;
    }
    return false;
}

bool QXInputScriptParse(const std::string& text, QXInputScript* script, int* faultLine, std::string* fault)
{
    *script = QXInputScript();
    // A byte-order mark that some editors write first is no part of the first line.
    std::size_t start = QXSysStartsWithByteOrderMark(text) ? 3 : 0;
    int number = 0;
    // Line by line straight from the text: no copy of it, and no line longer than the cap is split up.
    while (start < text.size())
    {
        ++number;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string reason;
        QXInputScriptLine line;
        line.sourceLine = number;
        // Measured before the line is copied, on the raw bytes, so comments, indentation and a
        // carriage return count too.
        if (end - start > QXInputScriptMaxLineBytes)
            reason = "the line is longer than " + std::to_string(QXInputScriptMaxLineBytes) + " bytes";
        else
        {
            const std::string raw = text.substr(start, end - start);
            // The comment is cut before trimming, so a line holding just a comment becomes an
            // empty body and is skipped like a blank one.
            const std::string body = Trim(raw.substr(0, raw.find('#')));
            if (!body.empty())
                reason = ParseLine(body, &line);
            // Equal frames are allowed and keep their file order. Blank lines are left out of the
            // test because their frame is still 0 and would seem to go backwards.
            if (reason.empty() && !body.empty() && !script->lines.empty() &&
                line.frame < script->lines.back().frame)
            {
                reason = "frame " + std::to_string(line.frame) + " comes after frame " +
                         std::to_string(script->lines.back().frame);
            }
        }
        // For a last line without a newline this is text.size() + 1, which ends the loop.
        start = end + 1;
        if (!reason.empty())
        {
            *faultLine = number;
            *fault = reason;
            // Lines accepted before the fault are dropped too, so a failed parse leaves nothing to
            // play.
            script->lines.clear();
            return false;
        }
        if (!line.commands.empty())
            script->lines.push_back(std::move(line));
    }
    return true;
}

bool QXInputScriptLoad(const char* path, QXInputScript* script, std::string* message)
{
    std::string text, why;
    if (!QXSysReadRegularFile(path, QXInputScriptMaxBytes, &text, &why))
    {
        *message = std::string(path) + ":0: cannot read the file: " + why;
        return false;
    }
    int line = 0;
    std::string fault;
    if (!QXInputScriptParse(text, script, &line, &fault))
    {
        *message = std::string(path) + ":" + std::to_string(line) + ": " + fault;
        return false;
    }
    return true;
}

bool QXInputScriptAdvance(QXInputScript* script, std::uint32_t frame)
{
    bool close = false;
    // Catches up when frames are skipped: going from frame 3 to 10 applies the lines for 4 to 10
    // in order. A key put down and up within one call therefore ends up, with no trace of the
    // press.
    while (script->next < script->lines.size() && script->lines[script->next].frame <= frame)
    {
        for (const QXInputScriptCommand& command : script->lines[script->next].commands)
        {
            switch (command.kind)
            {
            case QXInputScriptCommand::Down:
            case QXInputScriptCommand::Up:
                // A key code is one byte, so it can't index outside the 256 entries of down.
                for (std::uint8_t key : command.keys)
                    script->down[key] = command.kind == QXInputScriptCommand::Down;
                break;
            case QXInputScriptCommand::Cursor:
                script->cursorX = command.x;
                script->cursorY = command.y;
                break;
            case QXInputScriptCommand::Close:
                // Only noted: the remaining commands and due lines are still applied before the
                // caller hears of the close.
                close = true;
                break;
            }
        }
        // next stays in the script between calls, so no line is applied twice.
        ++script->next;
    }
    return close;
}
