#pragma once
// Where this user's recorded games are kept: a folder of the platform's data
// folder. One implementation per platform is chosen by the build: the
// freedesktop.org data folder (data_folder_xdg.cpp), %APPDATA% on Windows
// (data_folder_windows.cpp), the page's persistent storage in the browser
// (data_folder_web.cpp).
// Never the current folder.
#include <cstdint>
#include <string>
#include <vector>

// The folder for replays; empty when the system names none.
std::string ReplayFolder();
// The score board's outbox beside it ("outbox"): the finished games waiting
// to be sent and what the client keeps of the board; empty when the system
// names none. Made and checked as the replays' folder is (MakeReplayFolder).
std::string OutboxFolder();
// Makes the folder and any missing parents, private to the user, and checks
// what is there: true only for a real folder (not a link) that belongs to the
// user and that no one else may write.
bool MakeReplayFolder(const std::string& folder);
// What MakeReplayFolder checks, without making anything: true only when the
// folder is there and passes. Reading the kept games asks it as writing does.
bool ReplayFolderIsPrivate(const std::string& folder);
// The names (not paths) of the regular files in folder ending with suffix,
// sorted; empty when it cannot be read. Common to all (data_folder_files.cpp).
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& suffix);
// Removes the file; true when it is gone.
bool RemoveFolderFile(const std::string& path);

struct FolderFile {
    std::string name;
    uint64_t size;
    int64_t modified;  // in the file system's own units; compared, never shown
};
// The regular files in folder ending with suffix, with their sizes and
// times, taken from the listing without opening any; unsorted.
std::vector<FolderFile> ListFolderFileSizes(const std::string& folder, const std::string& suffix);
