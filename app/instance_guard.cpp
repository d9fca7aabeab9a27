#include "app/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/window.h"

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0  // where it is missing, SIGPIPE is left to its default
#endif
#ifndef SOCK_CLOEXEC
#define SOCK_CLOEXEC 0
#endif

namespace {
constexpr size_t RequestLength = sizeof(ForwardRequest) - 1;

// Ours alone: a real directory (not a link), owned by us, closed to others.
bool IsPrivateDirectory(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::string FilePath(const char* name, const char* suffix) {
    std::string folder = InstanceDirectory();
    if (folder.empty()) return {};
    return folder + "/" + name + suffix;
}

bool FillSocketAddress(const std::string& path, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path)) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

void SetTimeout(int fd, int option, int seconds) {
    timeval limit{seconds, 0};
    setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

// The user id at the other end of a connected local socket, or -1.
long PeerUid(int fd) {
#if defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return -1;
    return static_cast<long>(credentials.uid);
#else
    uid_t uid;
    gid_t gid;
    if (getpeereid(fd, &uid, &gid) != 0) return -1;
    return static_cast<long>(uid);
#endif
}

// A valid caller is the same user sending exactly the forward request and
// nothing more. A silent peer costs the listener at most a second.
bool IsForwardRequest(int fd) {
    if (PeerUid(fd) != static_cast<long>(getuid())) return false;
    SetTimeout(fd, SO_RCVTIMEO, 1);
    char received[RequestLength + 1];
    size_t total = 0;
    while (total < sizeof received) {
        ssize_t got = recv(fd, received + total, sizeof received - total, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    return total == RequestLength && std::memcmp(received, ForwardRequest, RequestLength) == 0;
}

// The listener only vets callers; the main thread brings the window forward.
void Listen(int listenFd, int stopFd, void (*forward)()) {
    for (;;) {
        pollfd watched[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if ((watched[0].revents & POLLIN) == 0) continue;
        int peer = accept(listenFd, nullptr, nullptr);
        if (peer < 0) continue;
        bool valid = IsForwardRequest(peer);
        close(peer);
        if (valid) forward();
    }
}

void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}
}  // namespace

std::string InstanceDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateDirectory(runtime)) return runtime;
    std::string fallback = "/tmp/tobble-" + std::to_string(getuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateDirectory(fallback) ? fallback : std::string{};
}

int CheckFirstInstance(InstanceGuard* guard, const char* name) {
    guard->anotherRuns = false;
    std::string path = FilePath(name, ".lock");
    if (path.empty()) {
        std::fprintf(stderr, "tobble: no private runtime directory for the instance lock\n");
        return 0;
    }
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "tobble: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return 0;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        if (!held) return 0;
        guard->anotherRuns = true;
        ActivateFirstInstance(name);
        return 0;
    }
    guard->lockFd = fd;
    return 1;
}

void ActivateFirstInstance(const char* name) {
    sockaddr_un address;
    if (!FillSocketAddress(FilePath(name, ".sock"), &address)) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    SetTimeout(fd, SO_SNDTIMEO, 1);
    // Not listening yet (or a file left by a crash): the first instance is
    // still starting and is left alone.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        PeerUid(fd) == static_cast<long>(getuid()))
        send(fd, ForwardRequest, RequestLength, MSG_NOSIGNAL);
    close(fd);
}

int PublishWindow(InstanceGuard* guard, const char* name, WindowHandle) {
    if (guard->lockFd < 0) return 0;
    std::string path = FilePath(name, ".sock");
    sockaddr_un address;
    if (!FillSocketAddress(path, &address)) return 0;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    unlink(path.c_str());  // we hold the lock, so any socket file here is stale
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0 || pipe(guard->stopFd) != 0) {
        close(fd);
        return 0;
    }
    fcntl(guard->stopFd[0], F_SETFD, FD_CLOEXEC);
    fcntl(guard->stopFd[1], F_SETFD, FD_CLOEXEC);
    guard->listenFd = fd;
    guard->socketPath = path;
    guard->listener = std::thread(Listen, fd, guard->stopFd[0],
                                  guard->forward ? guard->forward : PostWakeMessage);
    return 1;
}

void ReleaseGuard(InstanceGuard* guard) {
    if (guard->listener.joinable()) {
        char stop = 1;
        while (write(guard->stopFd[1], &stop, 1) < 0 && errno == EINTR) {
        }
        guard->listener.join();
    }
    CloseFd(&guard->stopFd[0]);
    CloseFd(&guard->stopFd[1]);
    CloseFd(&guard->listenFd);
    if (!guard->socketPath.empty()) unlink(guard->socketPath.c_str());
    guard->socketPath.clear();
    CloseFd(&guard->lockFd);  // the lock file stays; removing it would race a new start
}
