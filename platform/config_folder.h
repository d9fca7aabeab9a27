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
// Where the settings file name in folder may be read and written: mostly the
// name in the folder, whether a file is there or not. Empty, with *why saying
// so in a line for the player, when neither may be done. POSIX
// (config_folder_xdg.cpp): an existing folder must be the user's own and
// writable by no one else, as one the game makes is; a link in the file's
// place is followed only to a regular file of the user's own inside the
// user's home (a dotfiles folder), whose path is then the answer; any other
// link is left alone. Elsewhere the name in the folder.
std::string SettingsFilePath(const std::string& folder, const char* name, std::string* why);
