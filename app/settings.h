#pragma once
// The player's settings, kept between runs in "settings.ini" in the game's
// folder of the user's configuration folder (platform/config_folder.h) and
// replaced atomically, as Best.dat is, whenever the player changes one. A
// missing, unreadable or damaged file gives the defaults without a word. A
// file that is there but cannot be read (no permission, not a plain file, far
// too large) is never replaced during that run, so nothing in it is lost.
// A change is written into the file as it is then, read again, with only the
// changed keys' lines rewritten; one that would make it too large to be read
// is not written. A folder or a link the platform refuses
// (SettingsFilePath) is neither read nor written, with a word on standard
// error once a run.
#include <cstddef>
#include <string_view>

#include "app/settings_text.h"

inline constexpr const char* SettingsFileName = "settings.ini";
inline constexpr size_t SettingsFileLimit = 64 * 1024;

// Reads the file, or starts from the defaults.
void LoadSettings();
const Settings& SavedSettings();
// Keeps the settings and writes those that differ from the ones read or last
// kept; false when they could not be written (they hold for this run all the
// same).
bool SaveSettings(const Settings& settings);
