#include "platform/wait_timer_windows.h"

#include <windows.h>
// windows.h first: timeapi.h needs its types.
#include <timeapi.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {
struct Timer {
    HANDLE handle = nullptr;
    WaitTimerKind kind = WaitTimerKind::None;
    Timer() {
        handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
        if (handle) {
            kind = WaitTimerKind::HighResolution;
            return;
        }
        RaisePeriod();
        handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        kind = handle ? WaitTimerKind::PlainAtMsPeriod : WaitTimerKind::None;
    }
    ~Timer() {
        if (handle) CloseHandle(handle);
    }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Once for the process; the system lowers it again when the process ends.
    static void RaisePeriod() {
        static const bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
        (void)raised;
    }
};

Timer& TheTimer() {
    thread_local Timer timer;
    return timer;
}
}  // namespace

void* ThreadWaitTimer() {
    return TheTimer().handle;
}

WaitTimerKind ThreadWaitTimerKind() {
    return TheTimer().kind;
}

bool ArmThreadWaitTimer(uint64_t ns) {
    HANDLE timer = TheTimer().handle;
    if (!timer) return false;
    // Negative: relative to now, in 100 ns units, rounded up so it never ends early.
    LARGE_INTEGER due;
    due.QuadPart = -static_cast<LONGLONG>((ns + 99) / 100);
    return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0;
}

uint64_t WaitTimerSlackNs() {
    return TheTimer().kind == WaitTimerKind::HighResolution ? 600000 : 1000000;
}
