// The browser: replays live in the page's persistent folder "/tobble" (kept in
// the browser's storage, platform/storage_web.cpp), in its folder "replays".
#include <sys/stat.h>

#include <cerrno>

#include "platform/data_folder.h"

std::string ReplayFolder() {
    return "/tobble/replays";
}

std::string OutboxFolder() {
    return "/tobble/outbox";
}

// The page's storage is this browser profile's alone.
bool ReplayFolderIsPrivate(const std::string& folder) {
    struct stat info;
    return !folder.empty() && stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeReplayFolder(const std::string& folder) {
    if (folder.empty()) return false;
    mkdir("/tobble", 0700);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return ReplayFolderIsPrivate(folder);
}
