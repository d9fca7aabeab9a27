#pragma once
// The millisecond clock, sleeping and the local time of day.
//
// GetTick is a 32-bit millisecond count that wraps; callers take every
// difference as an unsigned modular subtraction. It counts whole milliseconds
// of the high-resolution counter, so the moment a tick begins is known to the
// counter's precision and a wait can end right at it. Tests put in a fake
// clock with SetClockHooks; nothing else changes behaviour under test.
#include <cstdint>
#include <ctime>

uint32_t GetTick();         // milliseconds since an arbitrary start, wrapping at 2^32
void SleepMs(uint32_t ms);  // gives the processor up for at least ms milliseconds
int GetLocalTimeSeconds();  // the seconds field (0-59) of the local wall-clock time
// The moment when (seconds since 1970) in the local time zone; false when the
// system cannot tell it.
bool GetLocalTime(int64_t when, std::tm* out);

// Deadlines given as "ms milliseconds after the tick from" (from within the
// last 2^31 ms). MicrosUntilTick: microseconds left until GetTick() - from
// reaches ms, rounded up; 0 once it has.
uint32_t MicrosUntilTick(uint32_t from, uint32_t ms);
// Sleeps until GetTick() - from >= ms and wakes within a fraction of a
// millisecond after that moment; returns at once when it has passed.
void SleepUntilTick(uint32_t from, uint32_t ms);

// The high-resolution counter behind GetTick, for measuring: its reading, its
// counts per second, and its reading at the moment GetTick() - from reaches ms.
uint64_t GetPreciseCounter();
uint64_t PreciseCounterRate();
uint64_t CounterAtTick(uint32_t from, uint32_t ms);
// Nanoseconds until GetPreciseCounter() reaches deadline; 0 once it has.
uint64_t NanosUntilCounter(uint64_t deadline);
// The system's sleep behind SleepUntilTick, for the performance report.
const char* PreciseSleepKind();
// False while a fake tick is in: its deadlines pass only through the sleep
// function, so no other kind of wait may take them.
bool PreciseCounterIsReal();

struct ClockHooks {
    uint32_t (*tick)();          // replaces GetTick
    void (*sleep)(uint32_t ms);  // replaces SleepMs
    int (*localSeconds)();       // replaces GetLocalTimeSeconds
};
// Installs fake clock functions; a null pointer (or a null member) restores
// the real one. With a fake tick the deadlines above are whole milliseconds of
// it, slept through the sleep function, and the counter counts microseconds.
void SetClockHooks(const ClockHooks* hooks);
