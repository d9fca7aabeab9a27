#include <windows.h>
// windows.h first: SDL_syswm.h uses its types.
#include <SDL.h>
#include <SDL_syswm.h>

#include "app/window/window_wait.h"
#include "platform/clock.h"
#include "platform/wait_timer_windows.h"

// The thread's message queue waited on beside its high-resolution waitable
// timer (platform/wait_timer_windows.h), set for the slot's deadline: one
// wake-up a frame without messages, ended within a fraction of a millisecond.
// SDL's own wait ends on a window timer, never sooner than 10 ms and only on
// the system timer's ticks, so it cannot end a 13 ms slot on time.

namespace {
bool attached = false;

// Another thread's message for SDL's queue sets this, as it never shows in
// the thread's own queue. Made once and kept for the whole run, so a late
// ring from another thread never meets a closed handle.
HANDLE Bell() {
    static const HANDLE bell = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return bell;
}
}  // namespace

bool AttachDisplayWait(WindowHandle window) {
    attached = false;
    Bell();  // made here, on the main thread, before any other thread rings it
    if (!window || !Bell() || !ThreadWaitTimer()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info)) return false;
    attached = info.subsystem == SDL_SYSWM_WINDOWS;
    return attached;
}

void DetachDisplayWait() {
    attached = false;
}

bool DisplayWaitAttached() {
    return attached;
}

void InterruptDisplayWait() {
    if (Bell()) SetEvent(Bell());
}

DisplayWaitEnd WaitOnDisplay(uint64_t deadline) {
    if (!attached) return DisplayWaitEnd::Unavailable;
    const uint64_t slack = WaitTimerSlackNs();
    for (;;) {
        const uint64_t ns = NanosUntilCounter(deadline);
        if (ns == 0) return DisplayWaitEnd::Deadline;
        if (ns <= slack) continue;  // spun out: the timer would overshoot it
        if (!ArmThreadWaitTimer(ns - slack)) {
            DetachDisplayWait();
            return DisplayWaitEnd::Unavailable;
        }
        const HANDLE watched[2] = {static_cast<HANDLE>(ThreadWaitTimer()), Bell()};
        // Input already in the queue ends the wait too, seen or not.
        const DWORD woke =
            MsgWaitForMultipleObjectsEx(2, watched, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) continue;  // the timer: the counter decides
        if (woke == WAIT_OBJECT_0 + 1 || woke == WAIT_OBJECT_0 + 2) return DisplayWaitEnd::Readable;
        DetachDisplayWait();  // failed: SDL's own wait takes over
        return DisplayWaitEnd::Unavailable;
    }
}
