#pragma once
// Only one copy of the game runs per user. A second start asks the first to
// bring its window forward and ends without making a window of its own; a
// start while the first has not published its window yet ends and leaves it
// alone.
//
// POSIX (instance_guard.cpp): the first start holds a lock file and, once its
// window exists, listens on a local socket beside it, both in the user's
// runtime directory ($XDG_RUNTIME_DIR, or a private /tmp/tobble-<uid> made
// with mode 0700). The lock decides who runs: a socket file left behind by a
// crash is not a running instance.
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

// The name every copy of the game shares: "lumovat.lock" and "lumovat.sock";
// on Windows the mutex "lumovat" and the mapping "map_lumovat".
inline constexpr const char* InstanceName = "lumovat";
inline constexpr const char* MappingPrefix = "map_";
// The one request the first instance understands.
inline constexpr char ForwardRequest[] = "tobble:forward\n";

struct InstanceGuard {
    int lockFd = -1;           // the held lock file
    int listenFd = -1;         // the listening socket, once the window is published
    int stopFd[2] = {-1, -1};  // wakes the listener when the guard is released
    std::thread listener;
    std::string socketPath;       // set while this instance owns the socket file
    bool anotherRuns = false;     // CheckFirstInstance found a running instance
    void (*forward)() = nullptr;  // called on a valid request; null: PostWakeMessage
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

// The directory the guard's files live in, made if needed; empty when no safe
// directory can be had.
std::string InstanceDirectory();
