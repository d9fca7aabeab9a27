#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {
// A fresh name beside path, created exclusively so that nothing already
// there (another file, a planted link) is ever opened or overwritten.
int CreateTemporary(const char* path, std::string* name) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name =
            std::string(path) + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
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
    std::string folder(path);
    size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
}  // namespace

bool ReplaceFileAtomically(const char* path, const void* bytes, size_t size) {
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
    return true;
}
