#pragma once
// The system's side of the clock (platform/clock.h): the local time of day and
// the sleep a deadline is waited out with. One file per system, chosen by the
// build: clock_windows.cpp on Windows, clock_posix.cpp everywhere else.
#include <cstdint>

// The seconds field (0-59) of the local wall-clock time.
int SystemLocalSeconds();
// Gives the processor up for about ns nanoseconds: never less, and at most
// SystemSleepSlackNs() more on a machine with time to spare.
void SystemSleepNanos(uint64_t ns);
// What is spun out of a wait instead of slept, so the sleep never overshoots.
uint64_t SystemSleepSlackNs();
// The kind of sleep behind SystemSleepNanos, for the performance report.
const char* SystemSleepKind();
