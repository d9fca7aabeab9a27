#include "platform/launch.h"

#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

extern char** environ;

namespace {
// Desktop volume controls, most common first. Each is started with fixed
// arguments; the first one found on PATH wins.
struct VolumeControl {
    const char* program;
    const char* argument;  // or null
};
constexpr VolumeControl kVolumeControls[] = {
    {"pavucontrol", nullptr},          {"pavucontrol-qt", nullptr},
    {"gnome-control-center", "sound"}, {"mate-volume-control", nullptr},
    {"xfce4-mixer", nullptr},          {"kmix", nullptr},
};

// The program's path in the first absolute folder of PATH that holds it as an
// executable, or "". Empty and relative entries are passed over: both name
// places inside the current folder, which is nobody's choice of program.
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    const std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (end > start && dirs[start] == '/') {
            std::string candidate = dirs.substr(start, end - start) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Waits for one started program to end, so it never lingers as a zombie;
// the game's own threads never wait for it.
void* ReapWhenEnded(void* child) {
    const pid_t pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(child));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// Without a thread (none can be had) the ended program stays a zombie until
// the game ends; nothing else goes wrong.
void WatchChild(pid_t pid) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    pthread_create(&thread, &attributes, ReapWhenEnded,
                   reinterpret_cast<void*>(static_cast<intptr_t>(pid)));
    pthread_attr_destroy(&attributes);
}
}  // namespace

int LaunchVolumeControl() {
    for (const VolumeControl& control : kVolumeControls) {
        std::string found;
        try {
            found = FindOnPath(control.program);
        } catch (const std::bad_alloc&) {
            return 0;  // no memory to look for one: nothing is started
        }
        if (found.empty()) continue;
        char* argv[3] = {const_cast<char*>(control.program), const_cast<char*>(control.argument),
                         nullptr};
        pid_t pid = 0;
        // posix_spawn, not posix_spawnp: the very file found above, with no second search.
        if (posix_spawn(&pid, found.c_str(), nullptr, nullptr, argv, environ) != 0) continue;
        WatchChild(pid);
        return 1;
    }
    return 0;
}
