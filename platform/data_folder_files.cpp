// Listing and removing replays, through the standard library's file system
// calls; paths are UTF-8 text, turned into the platform's own by u8 strings.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/data_folder.h"
#include "platform/storage.h"

namespace {
std::filesystem::path FromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Calls found(entry, name) for each regular file (not a link) ending with suffix.
template <typename Found>
void EachFile(const std::string& folder, const std::string& suffix, Found found) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(FromUtf8(folder), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        const std::u8string name = it->path().filename().u8string();
        const std::string text(name.begin(), name.end());
        if (text.size() > suffix.size() &&
            text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
            found(*it, text);
    }
}
}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> names;
    EachFile(folder, suffix, [&](const std::filesystem::directory_entry&, const std::string& name) {
        names.push_back(name);
    });
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<FolderFile> ListFolderFileSizes(const std::string& folder, const std::string& suffix) {
    std::vector<FolderFile> files;
    EachFile(folder, suffix,
             [&](const std::filesystem::directory_entry& entry, const std::string& name) {
                 std::error_code error;
                 const uint64_t size = entry.file_size(error);
                 if (error) return;
                 const auto modified = entry.last_write_time(error);
                 if (error) return;
                 files.push_back(
                     {name, size, static_cast<int64_t>(modified.time_since_epoch().count())});
             });
    return files;
}

bool RemoveFolderFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(FromUtf8(path), error);
    // In the browser the removal reaches the stored folder too, or a game
    // the outbox delivered would be back there at the next visit.
    if (!error) PersistFiles();
    return !error;
}
