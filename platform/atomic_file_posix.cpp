#include "platform/atomic_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/storage.h"

namespace {
constexpr const char* TemporaryMark = ".tmp";

std::string FolderOf(const char* path) {
    const std::string folder(path);
    const size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
}

// A fresh name beside path, created exclusively so that nothing already
// there (another file, a planted link) is ever opened or overwritten.
int CreateTemporary(const char* path, mode_t mode, std::string* name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = std::string(path) + TemporaryMark + std::to_string(getpid()) + "-" +
                std::to_string(attempt);
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A temporary is stale when the process that made it is gone. One of another
// user's live processes answers EPERM and keeps its file; a file bearing our
// own pid came from an earlier process that had the same number, as this
// process leaves none of its own behind.
bool OwnerIsGone(long pid) {
    if (pid == static_cast<long>(getpid())) return true;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes from folder the stale temporaries whose base name `belongs`.
template <typename Belongs>
void RemoveStale(const std::string& folder, Belongs belongs) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        size_t baseLength = 0;
        const long pid =
            static_cast<long>(TemporaryOwner(entry->d_name, TemporaryMark, &baseLength));
        if (pid > 0 && belongs(std::string(entry->d_name, baseLength)) && OwnerIsGone(pid))
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

void RemoveStaleTemporaries(const char* path) {
    const std::string whole(path);
    const size_t slash = whole.find_last_of('/');
    const std::string base = slash == std::string::npos ? whole : whole.substr(slash + 1);
    RemoveStale(FolderOf(path), [&](const std::string& name) { return name == base; });
}

bool WriteAll(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void SyncFolderOf(const char* path) {
    int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool Replace(const char* path, const void* bytes, size_t size, bool ownerOnly) {
    RemoveStaleTemporaries(path);
    std::string temporary;
    // Made with the owner's bits alone from the start, so the bytes are
    // never readable by others for a moment.
    int fd = CreateTemporary(path, ownerOnly ? 0600 : 0666, &temporary);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes, size) && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (written && rename(temporary.c_str(), path) != 0) written = false;
    if (!written) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);
    PersistFiles();
    return true;
}
}  // namespace

bool SystemReplaceFile(const char* path, const void* bytes, size_t size, bool ownerOnly) {
    return Replace(path, bytes, size, ownerOnly);
}

void SystemRemoveStaleTemporaries(const char* folder, const char* suffix) {
    const std::string end(suffix);
    RemoveStale(folder, [&](const std::string& name) {
        return name.size() > end.size() &&
               name.compare(name.size() - end.size(), end.size(), end) == 0;
    });
}
