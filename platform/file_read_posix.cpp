#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {
FileRead WhyNotOpened(int error) {
    return error == ENOENT || error == ENOTDIR ? FileRead::Missing : FileRead::Refused;
}

// A descriptor of the regular file at path, or -1 with *why set. The look at
// the name keeps devices from being opened at all (opening some of them does
// something); the look at the open descriptor is the one that counts.
int OpenRegular(const char* path, FileRead* why) {
    struct stat info {};
    if (!path || stat(path, &info) != 0) {
        *why = path ? WhyNotOpened(errno) : FileRead::Missing;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = FileRead::Refused;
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
        *why = FileRead::Refused;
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

FileRead ReadFileStart(const char* path, void* buffer, size_t capacity, size_t* got) {
    *got = 0;
    FileRead why = FileRead::Done;
    int fd = OpenRegular(path, &why);
    if (fd < 0) return why;
    const bool read = ReadUpTo(fd, static_cast<unsigned char*>(buffer), capacity, got);
    close(fd);
    if (!read) *got = 0;
    return read ? FileRead::Done : FileRead::Refused;
}

FileRead ReadWholeFile(const char* path, size_t limit, std::vector<unsigned char>* bytes) {
    bytes->clear();
    FileRead why = FileRead::Done;
    int fd = OpenRegular(path, &why);
    if (fd < 0) return why;
    struct stat info {};
    FileRead result = FileRead::Refused;
    if (fstat(fd, &info) == 0 && info.st_size >= 0 &&
        static_cast<unsigned long long>(info.st_size) <= limit) {
        try {
            // One byte more than the size, to see a file that grows while we read.
            const auto size = static_cast<size_t>(info.st_size);
            bytes->resize(size + 1);
            size_t got = 0;
            if (ReadUpTo(fd, bytes->data(), bytes->size(), &got) && got <= size) {
                bytes->resize(got);
                result = FileRead::Done;
            }
        } catch (const std::bad_alloc&) {
        }
    }
    close(fd);
    if (result != FileRead::Done) std::vector<unsigned char>().swap(*bytes);
    return result;
}

bool FileIsReadable(const char* path) {
    FileRead why = FileRead::Done;
    int fd = OpenRegular(path, &why);
    if (fd < 0) return false;
    close(fd);
    return true;
}
