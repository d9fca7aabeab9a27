#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/storage.h"

namespace {
// Temporaries are named <path>.tmp<pid>-<attempt>: the pid says whose they are.
constexpr const char* TemporaryMark = ".tmp";

std::string FolderOf(const char* path) {
    const std::string folder(path);
    const size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
}

// A fresh name beside path, created exclusively so that nothing already
// there (another file, a planted link) is ever opened or overwritten.
int CreateTemporary(const char* path, std::string* name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = std::string(path) + TemporaryMark + std::to_string(getpid()) + "-" +
                std::to_string(attempt);
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The pid in entry when it is <base>.tmp<pid>-<attempt>, with *baseLength
// set to the length of <base>; 0 otherwise.
long TemporaryOwner(const char* entry, size_t* baseLength) {
    const size_t markLength = std::strlen(TemporaryMark);
    const char* mark = nullptr;
    for (const char* at = std::strstr(entry, TemporaryMark); at;
         at = std::strstr(at + 1, TemporaryMark))
        mark = at;
    if (!mark) return 0;
    const char* at = mark + markLength;
    auto digits = [](const char** p) {
        const char* start = *p;
        while (**p >= '0' && **p <= '9') ++*p;
        return *p - start;
    };
    const char* pidStart = at;
    const auto pidDigits = digits(&at);
    if (pidDigits == 0 || pidDigits > 9 || *at != '-') return 0;
    ++at;
    if (digits(&at) == 0 || *at != '\0') return 0;
    *baseLength = static_cast<size_t>(mark - entry);
    return std::strtol(pidStart, nullptr, 10);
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
        const long pid = TemporaryOwner(entry->d_name, &baseLength);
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

bool Replace(const char* path, const void* bytes, size_t size) {
    RemoveStaleTemporaries(path);
    std::string temporary;
    int fd = CreateTemporary(path, &temporary);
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

bool ReplaceFileAtomically(const char* path, const void* bytes, size_t size) {
    try {
        return Replace(path, bytes, size);
    } catch (const std::bad_alloc&) {
        return false;  // nothing was created before the names were built
    }
}

void RemoveStaleTemporariesIn(const char* folder, const char* suffix) {
    try {
        const std::string end(suffix);
        RemoveStale(folder, [&](const std::string& name) {
            return name.size() > end.size() &&
                   name.compare(name.size() - end.size(), end.size(), end) == 0;
        });
    } catch (const std::bad_alloc&) {
        // left for the next save
    }
}
