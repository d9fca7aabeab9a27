#include "app/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <pwd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

#include "app/window/sdl_events.h"

#ifndef MSG_NOSIGNAL
#define MSG_NOSIGNAL 0  // where it is missing, SIGPIPE is left to its default
#endif
#ifndef SOCK_CLOEXEC
#define SOCK_CLOEXEC 0
#endif

namespace {
constexpr size_t RequestLength = sizeof(ForwardRequest) - 1;
constexpr size_t ReplayRequestLength = sizeof(ReplayRequest) - 1;
constexpr size_t ReplyLength = sizeof(HandedReply) - 1;

// A replay handed over by a later start: written by the listener, taken by
// the main thread.
struct HandedReplay {
    std::mutex lock;
    std::string path;
};
HandedReplay handed;
// A longer desktop name goes into the file names as a hash of it.
constexpr size_t LongestDesktopName = 64;

std::string standardRuntimeForTesting;

// Ours alone: a real directory (not a link), owned by us, closed to others.
bool IsPrivateDirectory(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// Makes the missing folders of path with mode 0700 (those already there are
// left as they are); true when path is then a private directory.
bool MakePrivateDirectory(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
    mkdir(path.c_str(), 0700);
    return IsPrivateDirectory(path);
}

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        IsAbsolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

// $variable, else home + fallback; empty without either.
std::string UserFolder(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    if (IsAbsolute(set)) return set;
    const std::string home = HomeFolder();
    return home.empty() ? std::string{} : home + fallback;
}

std::string StandardRuntimeDirectory() {
    if (!standardRuntimeForTesting.empty()) return standardRuntimeForTesting;
    return "/run/user/" + std::to_string(getuid());
}

// 64-bit FNV-1a, in hex.
std::string Hash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '.' || c == ':' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out.size() > LongestDesktopName ? Hash(text) : out;
}

// [host]:display[.screen]: the screen is dropped, "unix" is the local host,
// and the display is a number (":057" is ":57").
std::string NormalDisplay(std::string display) {
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) return display;
    const size_t dot = display.find('.', colon);
    if (dot != std::string::npos) display.erase(dot);
    const std::string number = display.substr(colon + 1);
    if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
        const size_t first = number.find_first_not_of('0');
        display.replace(colon + 1, std::string::npos,
                        first == std::string::npos ? "0" : number.substr(first));
    }
    if (display.compare(0, colon, "unix") == 0) display.erase(0, colon);
    return display;
}

// WAYLAND_DISPLAY is a socket's name in $XDG_RUNTIME_DIR or its whole path:
// a path into that folder (by whatever way of writing it) is its name there.
std::string NormalWayland(const std::string& wayland) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const size_t slash = wayland.rfind('/');
    if (wayland[0] != '/' || !IsAbsolute(runtime) || slash + 1 == wayland.size()) return wayland;
    const std::string parent = slash == 0 ? "/" : wayland.substr(0, slash);
    struct stat folder {
    }, runtimeFolder{};
    if (stat(parent.c_str(), &folder) == 0 && stat(runtime, &runtimeFolder) == 0 &&
        folder.st_dev == runtimeFolder.st_dev && folder.st_ino == runtimeFolder.st_ino)
        return wayland.substr(slash + 1);
    return wayland;
}

// Where a socket file is reached: its path when that fits an address, else
// the same file through the folder's open descriptor, which always fits.
struct SocketPlace {
    std::string path;
    int folderFd = -1;
};

SocketPlace FindSocket(const char* name) {
    SocketPlace place;
    place.path = InstanceFilePath(name, ".sock");
    return place;
}

bool FillSocketAddress(SocketPlace* place, sockaddr_un* address) {
    *address = {};
    address->sun_family = AF_UNIX;
    const std::string& path = place->path;
    char* reach = address->sun_path;
    const size_t room = sizeof(address->sun_path);
    if (path.empty()) return false;
    if (path.size() < room) {
        std::memcpy(reach, path.c_str(), path.size() + 1);
        return true;
    }
    const size_t slash = path.rfind('/');
    place->folderFd = open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place->folderFd < 0) return false;
    const int length =
        std::snprintf(reach, room, "/proc/self/fd/%d%s", place->folderFd, path.c_str() + slash);
    return length > 0 && static_cast<size_t>(length) < room;
}

void CloseFolder(SocketPlace* place) {
    if (place->folderFd >= 0) close(place->folderFd);
    place->folderFd = -1;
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

// What a later start asked for.
enum class Request { Refused, Forward, Replay };

// A valid caller is the same user sending exactly the forward request, or the
// replay request and an absolute path of at most MaxHandedPathBytes without a
// NUL, and nothing more; the path is then in *path. Whatever else comes is
// refused unread. A silent peer costs the listener at most a second.
Request ReadRequest(int fd, std::string* path) {
    if (PeerUid(fd) != static_cast<long>(getuid())) return Request::Refused;
    SetTimeout(fd, SO_RCVTIMEO, 1);
    char received[ReplayRequestLength + MaxHandedPathBytes + 1];
    size_t total = 0;
    while (total < sizeof received) {
        ssize_t got = recv(fd, received + total, sizeof received - total, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    if (total == RequestLength && std::memcmp(received, ForwardRequest, RequestLength) == 0)
        return Request::Forward;
    if (total <= ReplayRequestLength || total == sizeof received ||
        std::memcmp(received, ReplayRequest, ReplayRequestLength) != 0)
        return Request::Refused;
    const char* named = received + ReplayRequestLength;
    const size_t length = total - ReplayRequestLength;
    if (named[0] != '/' || std::memchr(named, '\0', length)) return Request::Refused;
    path->assign(named, length);
    return Request::Replay;
}

// The listener only vets callers; the main thread brings the window forward.
void Serve(int listenFd, int stopFd, void (*forward)()) {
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
        std::string path;
        Request request = Request::Refused;
        try {
            request = ReadRequest(peer, &path);
            if (request == Request::Replay) {
                const std::lock_guard<std::mutex> hold(handed.lock);
                handed.path.swap(path);
            }
        } catch (const std::bad_alloc&) {
            request = Request::Refused;
        }
        if (request == Request::Replay) {
            SetTimeout(peer, SO_SNDTIMEO, 1);
            send(peer, HandedReply, ReplyLength, MSG_NOSIGNAL);
        }
        close(peer);
        if (request != Request::Refused) forward();
    }
}

void CloseFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}
}  // namespace

std::string InstanceDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsAbsolute(runtime) && IsPrivateDirectory(runtime)) return runtime;
    const std::string standard = StandardRuntimeDirectory();
    if (IsPrivateDirectory(standard)) return standard;
    // Folders under the user's home, which no other user can make first.
    for (const std::string& user :
         {UserFolder("XDG_STATE_HOME", "/.local/state"), UserFolder("XDG_CACHE_HOME", "/.cache")}) {
        if (user.empty()) continue;
        const std::string folder = user + "/tobble";
        if (MakePrivateDirectory(folder)) return folder;
    }
    return {};
}

void SetStandardRuntimeDirectoryForTesting(const std::string& folder) {
    standardRuntimeForTesting = folder;
}

std::string DesktopName() {
    const char* display = std::getenv("DISPLAY");
    if (display && display[0]) return Escaped(NormalDisplay(display));
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && wayland[0]) return Escaped(NormalWayland(wayland));
    return {};
}

std::string InstanceFilePath(const char* name, const char* suffix) {
    const std::string folder = InstanceDirectory();
    if (folder.empty()) return {};
    const std::string desktop = DesktopName();
    return folder + "/" + name + (desktop.empty() ? "" : "@" + desktop) + suffix;
}

int CheckFirstInstance(InstanceGuard* guard, const char* name) {
    guard->anotherRuns = false;
    std::string path;
    try {
        path = InstanceFilePath(name, ".lock");
    } catch (const std::bad_alloc&) {
    }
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

namespace {
// Connects to the running instance's socket, checking that the same user
// listens there; -1 when it cannot be reached.
int ConnectToFirst(const char* name) {
    SocketPlace place = FindSocket(name);
    sockaddr_un address;
    int fd =
        FillSocketAddress(&place, &address) ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    if (fd >= 0) {
        SetTimeout(fd, SO_SNDTIMEO, 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            PeerUid(fd) != static_cast<long>(getuid())) {
            close(fd);
            fd = -1;
        }
    }
    CloseFolder(&place);
    return fd;
}

bool SendAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}
}  // namespace

const char* HandReplayToFirstInstance(const char* name, const char* file) {
    char canonical[PATH_MAX];
    if (!file || !realpath(file, canonical)) return std::strerror(errno);
    const size_t length = std::strlen(canonical);
    if (length > MaxHandedPathBytes) return "its path is too long to hand over";
    int fd = -1;
    try {
        fd = ConnectToFirst(name);
    } catch (const std::bad_alloc&) {
    }
    // Not listening yet: the first instance is still starting.
    if (fd < 0) return "the game running is not answering yet";
    const bool sent = SendAll(fd, ReplayRequest, ReplayRequestLength) &&
                      SendAll(fd, canonical, length) && shutdown(fd, SHUT_WR) == 0;
    // The answer comes once the listener has read the whole request; it waits
    // a second at most for a silent caller, so two are plenty.
    SetTimeout(fd, SO_RCVTIMEO, 2);
    char answer[ReplyLength + 1];
    size_t total = 0;
    while (sent && total < sizeof answer) {
        const ssize_t got = recv(fd, answer + total, sizeof answer - total, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += static_cast<size_t>(got);
    }
    close(fd);
    if (total == ReplyLength && std::memcmp(answer, HandedReply, ReplyLength) == 0) return nullptr;
    return "the game running did not take it";
}

bool TakeHandedReplay(std::string* path) {
    const std::lock_guard<std::mutex> hold(handed.lock);
    if (handed.path.empty()) return false;
    path->swap(handed.path);
    handed.path.clear();
    return true;
}

void ActivateFirstInstance(const char* name) {
    try {
        // Not listening yet (or a file left by a crash): the first instance is
        // still starting and is left alone.
        const int fd = ConnectToFirst(name);
        if (fd >= 0) {
            send(fd, ForwardRequest, RequestLength, MSG_NOSIGNAL);
            close(fd);
        }
    } catch (const std::bad_alloc&) {
    }
}

namespace {
int Listen(InstanceGuard* guard, const char* name) {
    SocketPlace place = FindSocket(name);
    sockaddr_un address;
    if (!FillSocketAddress(&place, &address)) {
        CloseFolder(&place);
        return 0;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        CloseFolder(&place);
        return 0;
    }
    unlink(place.path.c_str());  // we hold the lock, so any socket file here is stale
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    CloseFolder(&place);
    if (!bound || listen(fd, 4) != 0 || pipe(guard->stopFd) != 0) {
        close(fd);
        return 0;
    }
    fcntl(guard->stopFd[0], F_SETFD, FD_CLOEXEC);
    fcntl(guard->stopFd[1], F_SETFD, FD_CLOEXEC);
    guard->listenFd = fd;
    guard->socketPath = place.path;
    guard->listener =
        std::thread(Serve, fd, guard->stopFd[0], guard->forward ? guard->forward : PostWakeMessage);
    return 1;
}
}  // namespace

int PublishWindow(InstanceGuard* guard, const char* name, WindowHandle) {
    if (guard->lockFd < 0) return 0;
    try {
        return Listen(guard, name);
    } catch (const std::exception&) {  // no memory, or no thread to answer with
        CloseFd(&guard->stopFd[0]);
        CloseFd(&guard->stopFd[1]);
        CloseFd(&guard->listenFd);
        if (!guard->socketPath.empty()) unlink(guard->socketPath.c_str());
        guard->socketPath.clear();
        return 0;
    }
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
