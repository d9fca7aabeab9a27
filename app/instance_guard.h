#pragma once
// Only one copy of the game runs per desktop. A second start asks the first
// to bring its window forward and ends without making a window of its own; a
// start while the first has not published its window yet ends and leaves it
// alone.
//
// POSIX (instance_guard_posix.cpp): the first start holds a lock file and, once its
// window exists, listens on a local socket beside it; a start on another
// display of the same user runs a copy there. Both files live in a folder of
// the user's that no one else can make or change (InstanceDirectory), and
// their names carry the desktop: X11's DISPLAY without its screen number
// (":0", ":0.0" and ":00" are one desktop), else WAYLAND_DISPLAY (its name,
// or its path into XDG_RUNTIME_DIR as that name). The lock decides
// who runs: a socket file left behind by a crash is not a running instance.
//
// Windows (instance_guard_windows.cpp): the named mutex <name> decides who
// runs, and the 4-byte shared mapping "map_<name>" holds the first window's
// handle; a second start restores that window and brings it to the front
// itself. Both names go with the last handle, so a crash leaves nothing.
//
// Elsewhere the guard holds nothing and every start runs
// (instance_guard_none.cpp).
#include <string>
#include <thread>

#include "platform/window_handle.h"

// The name every copy of the game shares: "lumovat@:0.lock" and
// "lumovat@:0.sock" on the X display :0, "lumovat.lock" with no desktop; on
// Windows the mutex "lumovat" and the mapping "map_lumovat" (the names live
// in the session, which is the desktop there).
inline constexpr const char* InstanceName = "lumovat";
inline constexpr const char* MappingPrefix = "map_";
// The requests the first instance understands: to come forward, and to play
// a replay file, whose canonical absolute path follows the request (at most
// MaxHandedPathBytes of it, then the end of what is sent). The first answers
// a replay it has taken with HandedReply.
inline constexpr char ForwardRequest[] = "tobble:forward\n";
inline constexpr char ReplayRequest[] = "tobble:replay\n";
inline constexpr char HandedReply[] = "tobble:taken\n";
inline constexpr size_t MaxHandedPathBytes = 4096;

struct InstanceGuard {
    int lockFd = -1;           // the held lock file
    int listenFd = -1;         // the listening socket, once the window is published
    int stopFd[2] = {-1, -1};  // wakes the listener when the guard is released
    std::thread listener;
    std::string socketPath;       // set while this instance owns the socket file
    bool anotherRuns = false;     // CheckFirstInstance found a running instance
    void (*forward)() = nullptr;  // called on a valid request; null: PostWakeMessage
    // Windows: the window's own procedure, which the guard's hands the rest to.
    void* windowProcedure = nullptr;
    void* window = nullptr;
    // Windows: the mutex, the shared mapping and its mapped view, or null.
    void* mutex = nullptr;
    void* mapping = nullptr;
    void* view = nullptr;
};

// 1 when this is the first instance (the guard then holds the lock); 0 when
// another runs (anotherRuns is set and it has been asked to come forward) or
// the lock cannot be had.
int CheckFirstInstance(InstanceGuard* guard, const char* name);
// Asks the running instance to bring its window forward. Does nothing when it
// is not listening yet.
void ActivateFirstInstance(const char* name);
// Starts answering later starts for the window; 1 when listening (on
// Windows: when the window's handle is in the mapping).
int PublishWindow(InstanceGuard* guard, const char* name, WindowHandle window);
// Stops listening, removes the socket and gives the lock back.
void ReleaseGuard(InstanceGuard* guard);

// A later start's --replay: hands the file (made a canonical absolute path
// here) to the running instance, which plays it. Null when it was taken,
// otherwise why not. Where there is no channel (the browser) it never is.
const char* HandReplayToFirstInstance(const char* name, const char* file);
// The path of a replay a later start handed over, taken once, on the main
// thread after the wake-up; false when none came.
bool TakeHandedReplay(std::string* path);

// The folder the guard's files live in, the first of these that is a real
// folder owned by the user and closed to everyone else: $XDG_RUNTIME_DIR; the
// session's standard runtime folder (/run/user/<uid>), which a start that
// lacks the variable thus still shares with one that has it; then, made with
// mode 0700 where missing, "tobble" in the user's state folder
// ($XDG_STATE_HOME, else ~/.local/state) and in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache). Empty when none can be had.
std::string InstanceDirectory();
// Points the standard runtime folder elsewhere, for tests; empty restores it.
void SetStandardRuntimeDirectoryForTesting(const std::string& folder);
// The desktop part of the guard's file names: DISPLAY without a screen number
// or a "unix" host and with the display as a number, else WAYLAND_DISPLAY as
// a name in the runtime folder where it is a path there; characters other than letters,
// digits and ".:_-" as %XX. Empty without either.
std::string DesktopName();
// The path of the guard's file: the folder, name, "@" and the desktop when
// there is one, then suffix (".lock" or ".sock"). Empty when there is no folder.
std::string InstanceFilePath(const char* name, const char* suffix);
