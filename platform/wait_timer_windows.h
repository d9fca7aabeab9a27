#pragma once
// The waitable timer every precise wait on Windows sleeps on: the clock's
// sleep (platform/clock_windows.cpp) and the frame wait on the window's
// messages (app/window/window_wait_windows.cpp). The high-resolution kind (Windows 10
// 1803 and later) ends within a fraction of a millisecond whatever the
// system's timer period; where the system refuses it, the timer period is
// raised to 1 ms for the rest of the run and a plain timer is used, which then
// ends within about a millisecond. Each thread that waits has a timer of its own.
#include <cstdint>

enum class WaitTimerKind { HighResolution, PlainAtMsPeriod, None };

// The calling thread's timer (a HANDLE), made at its first use; null when
// none can be made.
void* ThreadWaitTimer();
WaitTimerKind ThreadWaitTimerKind();
// Sets the calling thread's timer to signal ns nanoseconds from now; false
// when it has none or it cannot be set.
bool ArmThreadWaitTimer(uint64_t ns);
// How far before a deadline a wait on the timer is to end, the rest spun out,
// so the wait never overshoots: the timer's wake-up is late by up to about this.
uint64_t WaitTimerSlackNs();
