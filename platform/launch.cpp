/*
 * Starts a desktop volume control from a fixed list, in order. Each name is first looked for on
 * PATH, then handed to posix_spawnp, which searches PATH itself. When a spawn fails the next name
 * is tried, and 0 means that none could be started.
 */
#include "platform/launch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + program;
        // An empty entry, such as the middle one of "/a::/b", is skipped; it would otherwise test
        // the program in the root folder.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}
}  // namespace

int LaunchVolumeControl() {
    for (const VolumeControl& control : kVolumeControls) {
        if (!OnPath(control.program)) continue;
        // The argument list ends at its first null, so a null argument passes the name alone.
        char* argv[3] = {const_cast<char*>(control.program), const_cast<char*>(control.argument),
                         nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, control.program, nullptr, nullptr, argv, environ) == 0) return 1;
    }
    return 0;
}
