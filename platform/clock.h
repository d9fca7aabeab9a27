#pragma once
// The millisecond clock, sleeping and the local time of day.
//
// GetTick is a 32-bit millisecond count that wraps; callers take every
// difference as an unsigned modular subtraction. Tests put in a fake clock
// with SetClockHooks; nothing else changes behaviour under test.
#include <cstdint>

uint32_t GetTick();         // milliseconds since an arbitrary start, wrapping at 2^32
void SleepMs(uint32_t ms);  // gives the processor up for at least ms milliseconds
int GetLocalTimeSeconds();  // the seconds field (0-59) of the local wall-clock time

struct ClockHooks {
    uint32_t (*tick)();          // replaces GetTick
    void (*sleep)(uint32_t ms);  // replaces SleepMs
    int (*localSeconds)();       // replaces GetLocalTimeSeconds
};
// Installs fake clock functions; a null pointer (or a null member) restores the real one.
void SetClockHooks(const ClockHooks* hooks);
