#include <ctime>

#include "platform/clock_system.h"

// A relative nanosleep; the kernel ends it up to the thread's timer slack
// (50 us by default) after the time asked.

bool SystemLocalTime(std::time_t when, std::tm* out) {
    return localtime_r(&when, out) != nullptr;
}

void SystemSleepNanos(uint64_t ns) {
    timespec left{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // A signal ends it early; the caller looks at the counter again anyway.
    nanosleep(&left, &left);
}

uint64_t SystemSleepSlackNs() {
    return 50000;
}

const char* SystemSleepKind() {
    return "nanosleep";
}
