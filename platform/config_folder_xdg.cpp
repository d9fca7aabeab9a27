// The configuration folder of the freedesktop.org convention:
// $XDG_CONFIG_HOME/tobble, or ~/.config/tobble when that is unset, empty or
// not an absolute path (the convention says to ignore a relative one).
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/config_folder.h"

namespace {
bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::string SettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(config)) return std::string(config) + "/tobble";
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return std::string(home) + "/.config/tobble";
    return "";
}

bool MakeSettingsFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    // Each missing level in turn, 0700 as the convention asks.
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        const std::string level = folder.substr(0, at);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsFolder(folder);
}
