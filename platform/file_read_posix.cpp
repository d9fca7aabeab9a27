#include "platform/file_read_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
FileOpen WhyNotOpened(int error) {
    return error == ENOENT || error == ENOTDIR ? FileOpen::Missing : FileOpen::Refused;
}

// A descriptor of the regular file at path, or -1 with *why set. The look at
// the name keeps devices from being opened at all (opening some of them does
// something); the look at the open descriptor is the one that counts.
int OpenRegular(const char* path, FileOpen* why) {
    struct stat info {};
    if (!path || stat(path, &info) != 0) {
        *why = path ? WhyNotOpened(errno) : FileOpen::Missing;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = FileOpen::Refused;
        return -1;
    }
    // O_NONBLOCK: a FIFO put there since the look opens at once instead of
    // waiting for a writer that may never come.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = WhyNotOpened(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *why = FileOpen::Refused;
        return -1;
    }
    // A regular file never blocks; clearing the flag keeps reads plain.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Fills up to capacity bytes; false on a read error.
bool ReadUpTo(int fd, unsigned char* buffer, size_t capacity, size_t* got) {
    *got = 0;
    while (*got < capacity) {
        ssize_t n = read(fd, buffer + *got, capacity - *got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        *got += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

FileOpen OpenRegularFile(const char* path, OpenedFile* file) {
    FileOpen why = FileOpen::Opened;
    const int fd = OpenRegular(path, &why);
    file->system = fd;
    return fd >= 0 ? FileOpen::Opened : why;
}

bool RegularFileSize(OpenedFile file, uint64_t* size) {
    struct stat info {};
    if (fstat(static_cast<int>(file.system), &info) != 0 || info.st_size < 0) return false;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool ReadFromFile(OpenedFile file, unsigned char* buffer, size_t capacity, size_t* got) {
    return ReadUpTo(static_cast<int>(file.system), buffer, capacity, got);
}

void CloseFile(OpenedFile file) {
    close(static_cast<int>(file.system));
}
