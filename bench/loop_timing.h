#pragma once
// Timing of the real frame loop from inside, for the performance report's
// probes: every frame's composing time (from its clear to the back buffer
// complete), its lateness (when the wait ended against the deadline of the
// slot it waited for) and its presentation time, on the precise counter.
// Fixed arrays: recording allocates nothing.
#include <cstdint>
#include <cstdio>

#include "app/frame_loop.h"

struct LoopTiming {
    static constexpr int Capacity = 1 << 16;
    int skip = 20;  // the first frames after start-up are left out
    int composed = 0, presented = 0;
    uint64_t composeStart = 0, presentStart = 0;
    int presenting = -1;  // the index of the presentation under way, if recorded
    uint64_t composeEnd = 0;
    uint32_t composeUs[Capacity];
    int32_t latenessUs[Capacity];
    uint32_t presentUs[Capacity];
    // The frame was composed before its deadline, so its wait had time to
    // wait: its lateness is the wait's own. Others were due at once (the
    // frame after a slow one, and those catching up after it).
    bool waited[Capacity];
};
extern LoopTiming loopTiming;

// Hand these to SetFrameObserver and SetPresentObserver.
void TimeFrameMoment(FrameMoment moment);
void TimePresentEnd();

// Prints "<prefix>_<figure> <value>" lines: frame counts, percentiles of the
// three timings in microseconds, and the share of presentations within
// 1 ms of their deadline (13 +- 1 ms after the slot's start); the lateness
// and the share once more over the frames whose wait had time to wait
// (<prefix>_waited_*), and how many were due at once (<prefix>_due_frames).
void PrintLoopTiming(std::FILE* out, const char* prefix);
