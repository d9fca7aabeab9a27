#pragma once
// Where this user's settings for the game are kept. One implementation per
// platform is chosen by the build; without one the game keeps no settings.
#include <string>

// The game's own folder in the user's configuration folder, by the
// platform's convention; empty when the system names none.
std::string SettingsFolder();
// Makes the folder and any missing parents, private to the user; true when it is a folder
// afterwards.
bool MakeSettingsFolder(const std::string& folder);
