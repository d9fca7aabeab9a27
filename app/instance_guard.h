#pragma once
// Only one copy of the game runs per user. The first start holds a lock file
// and, once its window exists, listens on a local socket beside it; a second
// start finds the lock taken, asks the first (if it listens yet) to bring its
// window forward, and ends without making a window of its own.
//
// Both files live in the user's runtime directory ($XDG_RUNTIME_DIR, or a
// private /tmp/tobble-<uid> made with mode 0700). The lock decides who runs: a
// socket file left behind by a crash is not a running instance.
//
// On platforms without flock and local sockets the guard holds nothing and
// every start runs (instance_guard_none.cpp).
#include <string>
#include <thread>

#include "platform/window_handle.h"

// The name every copy of the game shares: "lumovat.lock" and "lumovat.sock".
inline constexpr const char* InstanceName = "lumovat";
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
};

// 1 when this is the first instance (the guard then holds the lock); 0 when
// another runs (anotherRuns is set and it has been asked to come forward) or
// the lock cannot be had.
int CheckFirstInstance(InstanceGuard* guard, const char* name);
// Asks the running instance to bring its window forward. Does nothing when it
// is not listening yet.
void ActivateFirstInstance(const char* name);
// Starts answering later starts for the window; 1 when listening.
int PublishWindow(InstanceGuard* guard, const char* name, WindowHandle window);
// Stops listening, removes the socket and gives the lock back.
void ReleaseGuard(InstanceGuard* guard);

// The directory the guard's files live in, made if needed; empty when no safe
// directory can be had.
std::string InstanceDirectory();
