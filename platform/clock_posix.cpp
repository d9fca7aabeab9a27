#include <ctime>

#include "platform/clock_system.h"

// A relative nanosleep; the kernel ends it up to the thread's timer slack
// (50 us by default) after the time asked.

int SystemLocalSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts.tm_sec % 60;  // a leap second reads as 0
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
