// The configuration folder of the freedesktop.org convention:
// $XDG_CONFIG_HOME/tobble, or ~/.config/tobble when that is unset, empty or
// not an absolute path (the convention says to ignore a relative one).
//
// What another user can change is never used: the folder must be the user's
// own and closed to the writes of others, or another user could read or
// replace what the game writes there, and a link in the file's place (which
// could lead to any of the user's files) is followed only into the user's
// own home, to a file of the user's.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/config_folder.h"
#include "platform/xdg_folder.h"

namespace {
bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The user's alone to change: the user's own, writable by no one else.
bool IsOwnAndClosed(const struct stat& info) {
    return info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// path with every link and "." or ".." resolved; empty when it leads nowhere.
std::string Resolved(const char* path) {
    char* real = realpath(path, nullptr);
    if (!real) return "";
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// A regular file of the user's own inside the user's home.
bool IsOwnFileAtHome(const std::string& target) {
    const char* home = std::getenv("HOME");
    const std::string root = IsAbsolute(home) ? Resolved(home) : "";
    if (root.empty() || target.size() <= root.size() || target.compare(0, root.size(), root) != 0)
        return false;
    if (root != "/" && target[root.size()] != '/') return false;
    struct stat info;
    return stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
}
}  // namespace

std::string SettingsFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config", "tobble");
}

bool MakeSettingsFolder(const std::string& folder) {
    if (!MakeFolderLevels(folder)) return false;
    return IsFolder(folder);
}

std::string SettingsFilePath(const std::string& folder, const char* name, std::string* why) {
    struct stat info;
    // A folder not made yet is made private; a name that is no folder fails the write.
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && !IsOwnAndClosed(info)) {
        *why = folder +
               " is not the player's own, or others may write to it: the settings are neither "
               "read nor written there";
        return "";
    }
    const std::string path = folder + "/" + name;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    const std::string target = Resolved(path.c_str());
    if (!target.empty() && IsOwnFileAtHome(target)) return target;
    *why = path +
           " is a link to something other than a file of the player's own in the home folder: "
           "it is neither read nor replaced";
    return "";
}
