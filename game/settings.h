// The player's settings kept between runs: the volume and the window mode, in a small text file of
// `key = value` lines, $XDG_CONFIG_HOME/gloamfell/settings (~/.config/gloamfell/settings when unset).
// The file is replaced whole (a new file renamed over the old one), so a crash or a full disk never leaves
// half of it. A run with any QX_ test hook set neither reads nor writes it, unless QX_SETTINGS_DIR names
// the folder to use instead, so that scripted runs play the same every time.
// Parsing and formatting are pure (ParseSettings, FormatSettings); the rest reads the environment and
// the file system, and SwitchWindowMode the system layer's full-screen switch.
#pragma once

#include <string>
#include <vector>

struct KnobStep;

struct GameSettings
{
    float volume = 0.5f;    // 0 silence to 1 full
    bool fullScreen = true; // the window covers its display
};

/// The settings of this run: the file's (SettingsLoad), then the player's changes. Defaults until loaded.
extern GameSettings gSettings;

/// The settings in text, from the defaults: blank lines and lines starting with '#' are skipped, each
/// other line is `key = value` (spaces and a final '\r' ignored) with the keys "volume" (a decimal
/// number from 0 to 1) and "fullscreen" ("yes" or "no"). A line that is none of these leaves its value
/// at the default and appends "PATH:LINE: fault" to *faults (path names the file in those lines).
GameSettings ParseSettings(const std::string& text, const std::string& path,
                           std::vector<std::string>* faults);

/// The text ParseSettings reads back as settings, a comment line first.
std::string FormatSettings(const GameSettings& settings);

/// The settings file of this run: QX_SETTINGS_DIR/settings when that is set; otherwise empty (no file)
/// when any other QX_ variable is set, or when neither XDG_CONFIG_HOME (an absolute path) nor HOME is.
std::string SettingsPath();

/// Reads path: the defaults, silently, when it does not exist; the defaults and one console line naming
/// the file when it cannot be read (a directory, no permission, too large); a console line for each bad
/// line (ParseSettings).
GameSettings ReadSettingsFile(const std::string& path);

/// Writes settings to a new file beside path (its folder made when missing) and renames it over path.
/// False, with the old file as it was, when any step fails; *why then says what failed.
bool WriteSettingsFile(const std::string& path, const GameSettings& settings, std::string* why);

/// Start-up: gSettings from the settings file of this run, or the defaults when there is none.
void SettingsLoad();

/// gSettings into the settings file of this run, when there is one. A write that fails says so in one
/// console line, once in a run; play goes on with the settings in memory.
void SettingsSave();

/// A volume knob's frame (step, and the volume where the knob now stands): while it moves the volume
/// follows it (gVolume and gSettings), and once it is let go the choice is saved.
void KeepKnobVolume(const KnobStep& step, float volume);

/// The window into the other mode than the one it is in (full screen or windowed), kept in gSettings and
/// saved. Returns the mode the window is in afterwards (true: full screen).
bool SwitchWindowMode();
