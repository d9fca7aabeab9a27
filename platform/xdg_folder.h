#pragma once
// The folders of the freedesktop.org convention, shared by the settings and
// the replays.
#include <string>

// $<variable>/<leaf>, or $HOME/<underHome>/<leaf> when the variable is unset,
// empty or relative; "" when neither is a full path.
std::string XdgFolder(const char* variable, const char* underHome, const char* leaf);
// Makes each missing level of a full path, 0700 as the convention asks.
// False when a level cannot be made (one that is there already is fine).
bool MakeFolderLevels(const std::string& folder);
