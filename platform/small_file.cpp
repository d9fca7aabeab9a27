#include "platform/small_file.h"

#if defined(_WIN32)

#include <cstdio>

// The fallback: a plain read, a byte past the limit telling a file too large.
SmallFileRead ReadSmallFile(const std::string& path, size_t limit, std::string* contents) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return SmallFileRead::Missing;
    contents->assign(limit + 1, '\0');
    size_t got = std::fread(contents->data(), 1, limit + 1, file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || got > limit) return SmallFileRead::Refused;
    contents->resize(got);
    return SmallFileRead::Read;
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

SmallFileRead ReadSmallFile(const std::string& path, size_t limit, std::string* contents) {
    // Without blocking: a FIFO in the file's place would otherwise hang the
    // open until a writer came. The type is checked on what was opened, so a
    // file swapped in after a check by name cannot get past.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? SmallFileRead::Missing
                                                   : SmallFileRead::Refused;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) > limit) {
        close(fd);
        return SmallFileRead::Refused;
    }
    contents->assign(limit + 1, '\0');
    size_t got = 0;
    while (got <= limit) {
        const ssize_t n = read(fd, contents->data() + got, limit + 1 - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return SmallFileRead::Refused;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got > limit) return SmallFileRead::Refused;  // it grew while being read
    contents->resize(got);
    return SmallFileRead::Read;
}

#endif
