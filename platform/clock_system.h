#pragma once
// The system's side of the clock (platform/clock.h): the local time of day and
// the sleep a deadline is waited out with. One file per system, chosen by the
// build: clock_windows.cpp on Windows, clock_posix.cpp everywhere else.
#include <cstdint>
#include <ctime>

// when in the local time zone into *out (the system's thread-safe call);
// false when it cannot be told.
bool SystemLocalTime(std::time_t when, std::tm* out);
// Gives the processor up for about ns nanoseconds: never less, and at most
// SystemSleepSlackNs() more on a machine with time to spare.
void SystemSleepNanos(uint64_t ns);
// What is spun out of a wait instead of slept, so the sleep never overshoots.
uint64_t SystemSleepSlackNs();
// The kind of sleep behind SystemSleepNanos, for the performance report.
const char* SystemSleepKind();
