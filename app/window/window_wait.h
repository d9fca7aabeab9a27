#pragma once
// The frame wait on the display's own connection, where the system has one a
// program can wait on (X11's socket, Windows' message queue). SDL's wait for
// events ends only in whole milliseconds (on Windows on a window timer of at
// least 10 ms); a wait on the connection ends at a deadline of the precise
// counter (platform/clock.h), so a frame without messages wakes once. One file
// per platform, chosen by the build: window_wait_x11.cpp on the Linux desktop,
// window_wait_windows.cpp on Windows, window_wait_none.cpp everywhere else (no
// such wait: SDL's is used).
#include <cstdint>

#include "platform/window_handle.h"

// Learns the connection of the window just made, once; false when its video
// driver has none to wait on (Wayland, dummy, offscreen, other systems).
bool AttachDisplayWait(WindowHandle window);
void DetachDisplayWait();
bool DisplayWaitAttached();

enum class DisplayWaitEnd {
    Unavailable,  // no connection, or it failed (it is given up for good)
    Readable,     // something came in, or was read already: pump, then look
    Deadline,     // GetPreciseCounter() has reached the deadline
};
// Blocks until the connection has something to read or the precise counter
// reaches deadline, waking within a fraction of a millisecond after it. The
// caller has pumped SDL's events just before, so the connection's own queue is
// empty and its requests are sent.
DisplayWaitEnd WaitOnDisplay(uint64_t deadline);
// Thread-safe: ends a WaitOnDisplay under way (or the next one) as Readable,
// for a message another thread has just put in SDL's queue.
void InterruptDisplayWait();
