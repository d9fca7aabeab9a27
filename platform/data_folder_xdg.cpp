// The data folder of the freedesktop.org convention: $XDG_DATA_HOME/tobble,
// or ~/.local/share/tobble when that is unset, empty or relative; replays in
// its folder "replays".
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/data_folder.h"

namespace {
bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

// A real folder of ours that only we may write to.
bool IsPrivateFolder(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}  // namespace

std::string ReplayFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(data)) return std::string(data) + "/tobble/replays";
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return std::string(home) + "/.local/share/tobble/replays";
    return "";
}

bool MakeReplayFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
        const std::string level = folder.substr(0, at);
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // The game's own folder and the replays' both: no one else may put files there.
    return IsPrivateFolder(folder.substr(0, folder.rfind('/'))) && IsPrivateFolder(folder);
}
