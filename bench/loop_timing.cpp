/*
 * Keeps three timings of the running frame loop, composing, lateness and presentation, and prints
 * them as percentiles and shares. TimeFrameMoment leaves in loopTiming what a later moment needs:
 * at Presenting it books the lateness and puts the entry's index in presenting, where
 * TimePresentEnd finds the entry to complete. PrintLoopTiming reads the arrays afterwards.
 * Composings and presentations have counters of their own, so the same index need not mean the
 * same frame in both.
 */
#include "bench/loop_timing.h"

#include <algorithm>
#include <vector>

#include "bench/percentile.h"
#include "platform/clock.h"

LoopTiming loopTiming;

namespace {
// from must not lie after to: the difference stays unsigned here, and a negative one would come
// out huge.
uint32_t MicrosBetween(uint64_t from, uint64_t to) {
    const uint64_t rate = PreciseCounterRate();
    return static_cast<uint32_t>((to - from) * 1000000 / rate);
}
}  // namespace

void TimeFrameMoment(FrameMoment moment) {
    LoopTiming& t = loopTiming;
    const uint64_t now = GetPreciseCounter();
    switch (moment) {
        case FrameMoment::ComposeStart:
            t.composeStart = now;
            break;
        case FrameMoment::ComposeEnd:
            if (t.composeStart && t.composed < LoopTiming::Capacity)
                t.composeUs[t.composed++] = MicrosBetween(t.composeStart, now);
            // Zeroed so that a ComposeEnd without a new ComposeStart records no time.
            t.composeStart = 0;
            t.composeEnd = now;
            break;
        case FrameMoment::Ready:
            break;
        case FrameMoment::Presenting: {
            t.presentStart = now;
            // Set before the test below, so that an unrecorded presentation leaves TimePresentEnd
            // nothing to write.
            t.presenting = -1;
            if (frameClock.slotStart == 0 || t.presented >= LoopTiming::Capacity) break;
            // The deadline of the slot this wait was for; a frame that is due
            // at once (a catch-up frame) or after a stall counts as late by
            // all it missed.
            const uint64_t deadline = CounterAtTick(frameClock.slotStart, FrameMs);
            // Negative when the wait ended early: 4000 counts before the deadline, at 10 million a
            // second, give -400 us.
            const int64_t late = static_cast<int64_t>(now - deadline);
            const int64_t us = late * 1000000 / static_cast<int64_t>(PreciseCounterRate());
            t.presenting = t.presented;
            // With no composing since the last recorded presentation composeEnd is 0, and the
            // frame does not count as waited.
            t.waited[t.presented] = t.composeEnd != 0 && t.composeEnd < deadline;
            t.composeEnd = 0;
            // The bounds, 1 s early and 1000 s late, fit int32_t. presented moves on only here,
            // after the lines above have used it as the index.
            t.latenessUs[t.presented++] =
                static_cast<int32_t>(std::clamp<int64_t>(us, -1000000, 1000000000));
            break;
        }
    }
}

void TimePresentEnd() {
    LoopTiming& t = loopTiming;
    if (t.presenting >= 0)
        t.presentUs[t.presenting] = MicrosBetween(t.presentStart, GetPreciseCounter());
    t.presenting = -1;
}

void PrintLoopTiming(std::FILE* out, const char* prefix) {
    const LoopTiming& t = loopTiming;
    std::vector<uint32_t> compose, present;
    std::vector<int32_t> late, waitedLate;
    for (int i = t.skip; i < t.composed; ++i) compose.push_back(t.composeUs[i]);
    for (int i = t.skip; i < t.presented; ++i) {
        late.push_back(t.latenessUs[i]);
        if (t.waited[i]) waitedLate.push_back(t.latenessUs[i]);
        present.push_back(t.presentUs[i]);
    }
    int within = 0, waitedWithin = 0;
    // Early presentations are negative and so count as within; exactly 1000 us still does.
    for (int32_t us : late) within += us <= 1000;
    for (int32_t us : waitedLate) waitedWithin += us <= 1000;
    std::fprintf(out, "%s_frames %zu\n", prefix, late.size());
    std::fprintf(out, "%s_within_pct %.2f\n", prefix,
                 late.empty() ? 0.0 : 100.0 * within / static_cast<double>(late.size()));
    // Percentile sorts a copy of its own, so late keeps its order; of 101 figures, p99 takes index
    // 99.
    std::fprintf(out, "%s_late_p50_us %.0f\n", prefix, Percentile(late, 0.5));
    std::fprintf(out, "%s_late_p99_us %.0f\n", prefix, Percentile(late, 0.99));
    // A share of 1.0 picks the last of the sorted values, the largest.
    std::fprintf(out, "%s_late_max_us %.0f\n", prefix, Percentile(late, 1.0));
    std::fprintf(out, "%s_waited_frames %zu\n", prefix, waitedLate.size());
    std::fprintf(out, "%s_due_frames %zu\n", prefix, late.size() - waitedLate.size());
    std::fprintf(
        out, "%s_waited_within_pct %.2f\n", prefix,
        waitedLate.empty() ? 0.0 : 100.0 * waitedWithin / static_cast<double>(waitedLate.size()));
    std::fprintf(out, "%s_waited_late_p50_us %.0f\n", prefix, Percentile(waitedLate, 0.5));
    std::fprintf(out, "%s_waited_late_p99_us %.0f\n", prefix, Percentile(waitedLate, 0.99));
    std::fprintf(out, "%s_waited_late_max_us %.0f\n", prefix, Percentile(waitedLate, 1.0));
    std::fprintf(out, "%s_compose_frames %zu\n", prefix, compose.size());
    std::fprintf(out, "%s_compose_p50_us %.0f\n", prefix, Percentile(compose, 0.5));
    std::fprintf(out, "%s_compose_p99_us %.0f\n", prefix, Percentile(compose, 0.99));
    std::fprintf(out, "%s_present_p50_us %.0f\n", prefix, Percentile(present, 0.5));
    std::fprintf(out, "%s_present_p99_us %.0f\n", prefix, Percentile(present, 0.99));
}
