#include "platform/clock.h"

#include <SDL.h>

#include "platform/clock_system.h"

namespace {
ClockHooks activeHooks{};

// The counter's reading at the first use of the clock is tick 0.
struct Counter {
    uint64_t origin;
    uint64_t rate;  // counts per second
};
const Counter& TheCounter() {
    static const Counter counter{SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency()};
    return counter;
}

// The counter's reading now; the origin is taken first, so no reading ever
// comes before it.
uint64_t Now() {
    TheCounter();
    return SDL_GetPerformanceCounter();
}

// Whole milliseconds since the origin, 64 bits wide (no wrap for ages).
uint64_t MsAt(uint64_t count) {
    const Counter& c = TheCounter();
    const uint64_t d = count - c.origin;
    return d / c.rate * 1000 + d % c.rate * 1000 / c.rate;
}

// The first reading at which MsAt gives ms.
uint64_t CountAtMs(uint64_t ms) {
    const Counter& c = TheCounter();
    return c.origin + ms / 1000 * c.rate + (ms % 1000 * c.rate + 999) / 1000;
}

// The reading at which the tick from + ms begins, seen from the reading now.
uint64_t DeadlineCount(uint64_t now, uint32_t from, uint32_t ms) {
    const uint64_t nowMs = MsAt(now);
    const uint32_t elapsed = static_cast<uint32_t>(nowMs) - from;
    if (elapsed < ms) return CountAtMs(nowMs + (ms - elapsed));
    const uint64_t past = elapsed - ms;  // a deadline before the clock's start is its start
    return past > nowMs ? TheCounter().origin : CountAtMs(nowMs - past);
}

uint64_t NanosFromNow(uint64_t target, uint64_t now, uint64_t rate) {
    if (now >= target) return 0;
    const uint64_t left = target - now;
    return left / rate * 1000000000 + left % rate * 1000000000 / rate;
}

// The sleep asks for the time left short of the system sleep's slack and the
// rest is spun out, so the wait ends close after the deadline, never before,
// with one wake-up.
void SleepUntilCount(uint64_t target) {
    const uint64_t slack = SystemSleepSlackNs();
    for (;;) {
        const uint64_t ns = NanosFromNow(target, Now(), TheCounter().rate);
        if (ns == 0) return;
        if (ns > slack) SystemSleepNanos(ns - slack);
    }
}
}  // namespace

uint32_t GetTick() {
    return activeHooks.tick ? activeHooks.tick() : static_cast<uint32_t>(MsAt(Now()));
}

void SleepMs(uint32_t ms) {
    if (activeHooks.sleep)
        activeHooks.sleep(ms);
    else
        SDL_Delay(ms);
}

int GetLocalTimeSeconds() {
    if (activeHooks.localSeconds) return activeHooks.localSeconds();
    std::tm parts{};
    if (!SystemLocalTime(std::time(nullptr), &parts)) return 0;
    return parts.tm_sec % 60;  // a leap second reads as 0
}

bool GetLocalTime(int64_t when, std::tm* out) {
    *out = std::tm{};
    return SystemLocalTime(static_cast<std::time_t>(when), out);
}

uint32_t MicrosUntilTick(uint32_t from, uint32_t ms) {
    if (activeHooks.tick) {
        const uint32_t elapsed = activeHooks.tick() - from;
        return elapsed < ms ? (ms - elapsed) * 1000 : 0;
    }
    const uint64_t now = Now();
    const uint64_t target = DeadlineCount(now, from, ms);
    if (now >= target) return 0;
    const uint64_t rate = TheCounter().rate;
    const uint64_t left = target - now;
    return static_cast<uint32_t>(left / rate * 1000000 + (left % rate * 1000000 + rate - 1) / rate);
}

void SleepUntilTick(uint32_t from, uint32_t ms) {
    if (activeHooks.tick) {
        const uint32_t elapsed = activeHooks.tick() - from;
        if (elapsed < ms) SleepMs(ms - elapsed);
        return;
    }
    SleepUntilCount(DeadlineCount(Now(), from, ms));
}

uint64_t GetPreciseCounter() {
    return activeHooks.tick ? uint64_t{activeHooks.tick()} * 1000 : Now();
}

uint64_t PreciseCounterRate() {
    return activeHooks.tick ? 1000000 : TheCounter().rate;
}

uint64_t CounterAtTick(uint32_t from, uint32_t ms) {
    if (activeHooks.tick) return uint64_t{from + ms} * 1000;
    return DeadlineCount(Now(), from, ms);
}

uint64_t NanosUntilCounter(uint64_t deadline) {
    return NanosFromNow(deadline, GetPreciseCounter(), PreciseCounterRate());
}

const char* PreciseSleepKind() {
    return SystemSleepKind();
}

bool PreciseCounterIsReal() {
    return !activeHooks.tick;
}

void SetClockHooks(const ClockHooks* hooks) {
    activeHooks = hooks ? *hooks : ClockHooks{};
}
