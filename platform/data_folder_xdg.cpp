// The data folder of the freedesktop.org convention: $XDG_DATA_HOME/tobble,
// or ~/.local/share/tobble when that is unset, empty or relative; replays in
// its folder "replays", the score board's outbox in "outbox".
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data_folder.h"
#include "platform/xdg_folder.h"

namespace {
// A real folder of ours that only we may write to.
bool IsPrivateFolder(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
}  // namespace

std::string ReplayFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share", "tobble/replays");
}

std::string OutboxFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share", "tobble/outbox");
}

bool ReplayFolderIsPrivate(const std::string& folder) {
    // The game's own folder and the replays' both: no one else may put files there.
    return !folder.empty() && IsPrivateFolder(folder.substr(0, folder.rfind('/'))) &&
           IsPrivateFolder(folder);
}

bool MakeReplayFolder(const std::string& folder) {
    return MakeFolderLevels(folder) && ReplayFolderIsPrivate(folder);
}
