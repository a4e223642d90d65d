/*
 * Keeps the volume and window mode in a text file between runs. Loading finds the path from the
 * environment, reads the file and parses it line by line; saving formats gSettings and swaps a new
 * file into place. Both work the path out afresh, and an empty path means that this run has no
 * file. Bad input never stops the game: it becomes a console line and a default value. The
 * functions that handle a player's change update gSettings first, because saving writes whatever
 * it holds.
 */
#include "game/settings.h"

#include "game/game_state.h"
#include "game/knob.h"

#include "engine/system/file_open.h"
#include "engine/system/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

GameSettings gSettings;

namespace
{
const char kVolumeKey[] = "volume";
const char kFullScreenKey[] = "fullscreen";
// A settings file is a few lines; anything this large is not one.
const std::size_t kMaxFileBytes = 64 * 1024;

std::string Trim(const std::string& s)
{
    // Text of blanks alone has no first character to keep; without the early return substr would
    // throw on npos. For " a b " first is 1 and last is 3, so 3 characters remain.
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// A decimal number from 0 to 1, the whole text: no sign games, no "nan", no trailing words.
bool ParseVolume(const std::string& text, float* volume)
{
    float v = 0.0f;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, v);
    // The parse must reach the end of the text, so "0.5x" fails. The range test is written as a
    // negation because every comparison with NaN is false, which refuses "nan" as well.
    if (r.ec != std::errc() || r.ptr != end || !(v >= 0.0f && v <= 1.0f))
        return false;
    *volume = v;
    return true;
}

bool ParseYesNo(const std::string& text, bool* value)
{
    // The match is exact, so "Yes" is refused, and *value is left untouched on failure.
    if (text != "yes" && text != "no")
        return false;
    *value = text == "yes";
    return true;
}

// Any variable of the test hooks' family, set and not empty, other than the settings folder itself.
bool AnyTestHookSet()
{
    for (char** e = environ; e && *e; ++e)
    {
        const char* entry = *e;
        // The 16 characters include the '=', so only that exact name is passed over, not a longer
        // one that begins the same way.
        if (std::strncmp(entry, "QX_", 3) != 0 || std::strncmp(entry, "QX_SETTINGS_DIR=", 16) == 0)
            continue;
        const char* eq = std::strchr(entry, '=');
        if (eq && eq[1] != '\0')
            return true;
    }
    return false;
}

std::string EnvOrEmpty(const char* name)
{
    // getenv gives null for an unset name, which a std::string cannot be built from; unset and
    // empty look alike to the callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Makes dir and the folders above it that are missing; false with errno set when one cannot be made.
bool MakeFolders(const std::string& dir)
{
    if (dir.empty())
        return true;
    struct stat info;
    if (stat(dir.c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            return true;
        // stat succeeded and so set no error; the caller turns errno into words, so it needs one
        // here.
        errno = ENOTDIR;
        return false;
    }
    // Parents come first, by recursion. A slash at position 0 is the root, which ends the climb:
    // "/a" goes straight to mkdir.
    const std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash)))
        return false;
    // EEXIST counts as success because another process may have made the folder since the stat
    // above.
    return mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        // write may take only part of the text, so each pass goes on from what is done; an
        // interrupted call is simply repeated.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

GameSettings ParseSettings(const std::string& text, const std::string& path, std::vector<std::string>* faults)
{
    GameSettings settings;
    // A byte-order mark left by an editor is not part of the first key.
    std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The <= gives a last line without a newline, and even an empty text, its pass. The loop ends
    // because pos becomes end + 1, past the size.
    for (int number = 1; pos <= text.size(); ++number)
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::size_t stop = end;
        if (stop > pos && text[stop - 1] == '\r')
            --stop;
        const std::string line = Trim(text.substr(pos, stop - pos));
        // Moved on before any continue below, so that a skipped line cannot be read again.
        pos = end + 1;
        if (line.empty() || line[0] == '#')
            continue;

        auto fault = [&](const std::string& what)
        { faults->push_back(path + ":" + std::to_string(number) + ": " + what); };
        // The first '=' splits the line; later ones belong to the value.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
        {
            fault("not a \"key = value\" line; ignored");
            continue;
        }
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (key == kVolumeKey)
        {
            if (!ParseVolume(value, &settings.volume))
            {
                // Undoes an earlier good line too: "volume = 0.2" followed by "volume = x" ends at
                // 0.5. Among good duplicates the last one wins.
                settings.volume = GameSettings().volume;
                fault("volume \"" + value + "\" is not a number from 0 to 1; the default is used");
            }
        }
        else if (key == kFullScreenKey)
        {
            if (!ParseYesNo(value, &settings.fullScreen))
            {
                settings.fullScreen = GameSettings().fullScreen;
                fault("fullscreen \"" + value + "\" is not yes or no; the default is used");
            }
        }
        else
        {
            fault("unknown setting \"" + key + "\"; ignored");
        }
    }
    return settings;
}

std::string FormatSettings(const GameSettings& settings)
{
    char number[32];
    // With no precision given, to_chars writes the shortest digits that read back as the same
    // float, and uses a point in every locale, as from_chars expects.
    const std::to_chars_result r =
        std::to_chars(number, number + sizeof number, settings.volume, std::chars_format::fixed);
    return "# Gloamfell settings, rewritten whole whenever one changes.\n" + std::string(kVolumeKey) + " = " +
           std::string(number, r.ptr) + "\n" + kFullScreenKey + " = " + (settings.fullScreen ? "yes" : "no") +
           "\n";
}

std::string SettingsPath()
{
    // Asked before the test hooks, so a scripted run can still name a folder of its own.
    const std::string dir = EnvOrEmpty("QX_SETTINGS_DIR");
    if (!dir.empty())
        return dir + "/settings";
    if (AnyTestHookSet())
        return "";
    // A relative XDG_CONFIG_HOME is to be ignored: it would depend on where the game was started.
    const std::string config = EnvOrEmpty("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/')
        return config + "/gloamfell/settings";
    const std::string home = EnvOrEmpty("HOME");
    if (home.empty())
        return "";
    return home + "/.config/gloamfell/settings";
}

GameSettings ReadSettingsFile(const std::string& path)
{
    std::string text, why;
    if (!QXSysReadRegularFile(path.c_str(), kMaxFileBytes, &text, &why))
    {
        // Compares the reader's own wording, so this text must stay in step with
        // QXSysReadRegularFile.
        if (why != "not found")
            std::printf("Settings \"%s\" cannot be read (%s): the defaults are used\n", path.c_str(),
                        why.c_str());
        return GameSettings();
    }
    std::vector<std::string> faults;
    const GameSettings settings = ParseSettings(text, path, &faults);
    for (const std::string& line : faults)
        std::printf("Settings %s\n", line.c_str());
    return settings;
}

bool WriteSettingsFile(const std::string& path, const GameSettings& settings, std::string* why)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
    if (!MakeFolders(dir))
    {
        *why = "its folder cannot be made: " + QXSysOpenErrorWords(errno);
        return false;
    }
    // A name of its own beside the file, so that two runs never write into one new file.
    std::string temporary = path + ".new.XXXXXX";
    // mkstemp creates the file and replaces the X's in place; from here on temporary holds the
    // real name that rename and unlink need.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        *why = "cannot be written: " + QXSysOpenErrorWords(errno);
        return false;
    }
    // Whole and on the disk before it takes the old file's name: the old one stays until then.
    bool done = WriteAll(fd, FormatSettings(settings)) && fsync(fd) == 0;
    // Saved now because close and later calls may overwrite errno.
    int error = errno;
    // The descriptor is closed in either case, but its error is reported only when nothing failed
    // earlier.
    if (close(fd) != 0 && done)
    {
        done = false;
        error = errno;
    }
    if (done && std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        done = false;
        error = errno;
    }
    if (!done)
    {
        *why = "cannot be written: " + QXSysOpenErrorWords(error);
        unlink(temporary.c_str());
    }
    return done;
}

void SettingsLoad()
{
    const std::string path = SettingsPath();
    // Sets gSettings alone; neither gVolume nor the window is touched here.
    gSettings = path.empty() ? GameSettings() : ReadSettingsFile(path);
}

void SettingsSave()
{
    static bool sSaidSo = false;
    const std::string path = SettingsPath();
    std::string why;
    // The order matters: no path means no write, and sSaidSo is tested last, so each later save
    // still tries the file and only the message is held back.
    if (path.empty() || WriteSettingsFile(path, gSettings, &why) || sSaidSo)
        return;
    sSaidSo = true;
    std::printf("Settings \"%s\" %s: the settings of this run are not kept\n", path.c_str(), why.c_str());
}

void KeepKnobVolume(const KnobStep& step, float volume)
{
    // Memory follows every moving frame, while the file, with its sync to disk, waits until the
    // knob settles.
    if (step.moved)
        gVolume = gSettings.volume = volume;
    if (step.settled)
        SettingsSave();
}

bool SwitchWindowMode()
{
    QXToggleFullScreen(!QXSysIsFullScreen());
    // The mode is read back rather than assumed, so a switch that did not happen is not saved as
    // if it had.
    gSettings.fullScreen = QXSysIsFullScreen();
    SettingsSave();
    return gSettings.fullScreen;
}
