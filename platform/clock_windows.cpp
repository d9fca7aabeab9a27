/*
 * Supplies the clock's local time and its sleeps, falling back to whole-millisecond Sleep when the
 * thread's timer cannot be armed or waited on.
 */
#include <windows.h>

#include "platform/clock_system.h"
#include "platform/wait_timer_windows.h"

// A wait is slept on the thread's waitable timer (platform/wait_timer_windows.h).

bool SystemLocalTime(std::time_t when, std::tm* out) {
    // Microsoft's localtime_s takes the result first and returns zero on success.
    return localtime_s(out, &when) == 0;
}

void SystemSleepNanos(uint64_t ns) {
    if (ArmThreadWaitTimer(ns) &&
        WaitForSingleObject(static_cast<HANDLE>(ThreadWaitTimer()), INFINITE) == WAIT_OBJECT_0)
        return;
    // Rounds up so a part millisecond is not cut off: 1200000 ns asks for 2 ms.
    Sleep(static_cast<DWORD>((ns + 999999) / 1000000));
}

uint64_t SystemSleepSlackNs() {
    return WaitTimerSlackNs();
}

const char* SystemSleepKind() {
    switch (ThreadWaitTimerKind()) {
        case WaitTimerKind::HighResolution:
            return "high-resolution-waitable-timer";
        case WaitTimerKind::PlainAtMsPeriod:
            return "waitable-timer-at-1ms-period";
        case WaitTimerKind::None:
            break;
    }
    return "Sleep";
}
