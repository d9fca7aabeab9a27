#include "bench/handover_timing.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

#include "bench/percentile.h"
#include "platform/clock.h"

namespace {
// Recording stops when the arrays are full and overwrites nothing: 65536 slots of 13 ms are about
// 14 minutes.
constexpr int Capacity = 1 << 16;
constexpr int Skip = 20;  // presentations of start-up left out, as bench/loop_timing.h does
constexpr int64_t SlotNs = FrameMs * 1000000LL;
constexpr int64_t InSlotUs = 1000;

struct HandOver {
    uint64_t deadline, composed, ready, waitEnd, call, back;  // 0: not seen
    uint64_t synced;  // counts spent in XSync inside the call: the X server's answer
};
struct Stamps {
    HandOver frames[Capacity];
    int count = 0;
    int current = -1;  // the presentation under way, when it is a game frame's
    int depth = 0;     // presentation calls nested in one another
    uint64_t composed = 0, ready = 0;
};
Stamps stamps;

struct BareLoop {
    int32_t lateUs[Capacity];
    std::atomic<int> count{0};
    std::atomic<bool> measuring{false}, stop{false};
    std::thread thread;
};
BareLoop bare;

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Sleeps to absolute deadlines 13 ms apart and notes how late each wake-up
// is; five slots or more behind, it starts again from now, as the game does.
void RunBareLoop() {
    int64_t deadline = MonotonicNs() + SlotNs;
    while (!bare.stop.load(std::memory_order_relaxed)) {
        const timespec at{static_cast<time_t>(deadline / 1000000000LL),
                          static_cast<long>(deadline % 1000000000LL)};
        // An interrupted sleep returns nonzero and is taken up again; the deadline is absolute, so
        // the retry does not lengthen the wait.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        const int64_t late = MonotonicNs() - deadline;
        const int n = bare.count.load(std::memory_order_relaxed);
        if (bare.measuring.load(std::memory_order_relaxed) && n < Capacity) {
            // The cap of 1000 s keeps the microseconds within int32_t.
            bare.lateUs[n] = static_cast<int32_t>(std::min<int64_t>(late / 1000, 1000000000));
            bare.count.store(n + 1, std::memory_order_relaxed);
        }
        // Woken 40 ms late, the loop keeps its old grid: the next deadlines have passed already,
        // so it wakes at once and notes about 27, 14 and 1 ms. From 65 ms on it starts a new grid
        // instead.
        deadline = late >= 5 * SlotNs ? MonotonicNs() + SlotNs : deadline + SlotNs;
    }
}

// The unsigned difference is read as signed, so a moment before the deadline gives a negative
// figure instead of a huge one.
int64_t MicrosBetween(uint64_t from, uint64_t to) {
    return static_cast<int64_t>(to - from) * 1000000 / static_cast<int64_t>(PreciseCounterRate());
}

double Share(int part, size_t whole) {
    return whole ? 100.0 * part / static_cast<double>(whole) : 0.0;
}

// The depth is counted even when no record is open, so that Entered and Returned stay in balance.
// Only an outermost call stamps, and of several in one presentation the first sets the hand-over.
void Entered() {
    if (stamps.depth++ > 0 || stamps.current < 0) return;
    HandOver& f = stamps.frames[stamps.current];
    if (f.call == 0) f.call = GetPreciseCounter();
}

// A later outermost return overwrites an earlier one, so the record ends with the return of the
// presentation's last call.
void Returned() {
    if (--stamps.depth > 0 || stamps.current < 0) return;
    stamps.frames[stamps.current].back = GetPreciseCounter();
}

template <typename Fn>
Fn Real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

// SDL's presentation calls, stamped on the way in and out.
extern "C" {
int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto real = Real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    Entered();
    const int result = real(window);
    Returned();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real =
        Real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    Entered();
    const int result = real(window, rects, count);
    Returned();
    return result;
}

// SDL's X11 framebuffer puts the areas and then waits for the X server to
// have taken them (XSync): the wait is counted apart.
int XSync(Display* display, Bool discard) {
    static const auto real = Real<int (*)(Display*, Bool)>("XSync");
    // An XSync outside a recorded presentation passes straight through, uncounted.
    if (stamps.depth == 0 || stamps.current < 0) return real(display, discard);
    const uint64_t from = GetPreciseCounter();
    const int result = real(display, discard);
    // Added up, since one presentation may wait for the server more than once.
    stamps.frames[stamps.current].synced += GetPreciseCounter() - from;
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    Entered();
    real(renderer);
    Returned();
}
}

// Call it once, and PrintHandOverTiming before the program ends: a std::thread still joinable when
// it is assigned over or destroyed terminates the process.
void StartBareLoop() {
    bare.thread = std::thread(RunBareLoop);
}

void StampFrameMoment(FrameMoment moment) {
    // Read before the switch, so that the bookkeeping below does not delay the stamp.
    const uint64_t now = GetPreciseCounter();
    switch (moment) {
        case FrameMoment::ComposeStart:
            break;
        case FrameMoment::ComposeEnd:
            stamps.composed = now;
            break;
        case FrameMoment::Ready:
            stamps.ready = now;
            break;
        case FrameMoment::Presenting:
            stamps.current = -1;
            // Presentations before the frame clock has a slot, such as the logo's, have no
            // deadline: current stays -1 and SDL's calls leave no stamp.
            if (frameClock.slotStart == 0 || stamps.count >= Capacity) break;
            stamps.current = stamps.count++;
            // Entered takes a zero call as not yet stamped and XSync adds to synced, so both must
            // start from zero.
            stamps.frames[stamps.current] = HandOver{};
            stamps.frames[stamps.current].deadline = CounterAtTick(frameClock.slotStart, FrameMs);
            stamps.frames[stamps.current].composed = stamps.composed;
            stamps.frames[stamps.current].ready = stamps.ready;
            stamps.frames[stamps.current].waitEnd = now;
            // Cleared so that a presentation with no composing before it shows 0, not the former
            // frame's moments.
            stamps.composed = stamps.ready = 0;
            // The bare loop begins noting as the 20th presentation starts, just before the first
            // one reported (index 20), so both sets of figures start together.
            if (stamps.count == Skip) bare.measuring.store(true);
            break;
    }
}

void StampPresentEnd() {
    stamps.current = -1;
}

void PrintHandOverTiming(std::FILE* out, const char* prefix) {
    bare.measuring.store(false);
    bare.stop.store(true);
    // The join waits out the thread's current sleep; after it nothing writes the bare figures any
    // more, and all that the thread wrote can be read here.
    if (bare.thread.joinable()) bare.thread.join();

    std::vector<int64_t> callLate, backLate, atDeadline, call, synced, prepare;
    int handIn = 0, backIn = 0, lateAtWake = 0, lateAfterWake = 0, due = 0;
    std::vector<int64_t> lostAfterWake;
    for (int i = Skip; i < stamps.count; ++i) {
        const HandOver& f = stamps.frames[i];
        // Taken before the test below, so the ready figures include frames that were not handed
        // over.
        if (f.ready && f.composed) prepare.push_back(MicrosBetween(f.composed, f.ready));
        if (f.call == 0) continue;  // nothing differed: nothing handed over
        const int64_t late = MicrosBetween(f.deadline, f.call);
        const int64_t back = MicrosBetween(f.deadline, f.back);
        callLate.push_back(late);
        backLate.push_back(back);
        atDeadline.push_back(MicrosBetween(f.waitEnd, f.call));
        call.push_back(MicrosBetween(f.call, f.back));
        // synced is already a length of time, so it is converted as if counted from 0.
        synced.push_back(MicrosBetween(0, f.synced));
        // An early hand-over has a negative lateness and counts as in its slot.
        handIn += late <= InSlotUs;
        backIn += back <= InSlotUs;
        if (late <= InSlotUs) continue;
        // Where a late hand-over lost its time: composed after its deadline
        // (the frame itself), the wait waking late, or after the wake.
        const uint64_t made = f.ready ? f.ready : f.composed;
        // With the deadline at 0: a frame ready at +2000 us counts as due; one ready at -3000 and
        // woken at +1500 as late at the wake; one woken at +200 and handed over at +1400 as late
        // after it, with 1200 us lost.
        if (made > f.deadline)
            ++due;
        else if (MicrosBetween(f.deadline, f.waitEnd) > InSlotUs)
            ++lateAtWake;
        else {
            ++lateAfterWake;
            lostAfterWake.push_back(MicrosBetween(f.waitEnd, f.call));
        }
    }
    const int wakes = bare.count.load();
    std::vector<int32_t> bareLate(bare.lateUs, bare.lateUs + wakes);
    int bareIn = 0;
    for (int32_t us : bareLate) bareIn += us <= InSlotUs;

    const auto line = [&](const char* name, double value, int digits) {
        std::fprintf(out, "%s_%s %.*f\n", prefix, name, digits, value);
    };
    // A run that ends within the start-up presentations gives 0 frames, not a negative count.
    line("frames", std::max(stamps.count - Skip, 0), 0);
    line("handed", static_cast<double>(callLate.size()), 0);
    line("in_slot_pct", Share(handIn, callLate.size()), 2);
    line("return_in_slot_pct", Share(backIn, backLate.size()), 2);
    line("bare_wakes", wakes, 0);
    line("bare_in_slot_pct", Share(bareIn, bareLate.size()), 2);
    line("late_p50_us", Percentile(callLate, 0.5), 0);
    line("late_p99_us", Percentile(callLate, 0.99), 0);
    line("return_late_p99_us", Percentile(backLate, 0.99), 0);
    line("bare_late_p50_us", Percentile(bareLate, 0.5), 0);
    line("bare_late_p99_us", Percentile(bareLate, 0.99), 0);
    line("late_frame_due", due, 0);
    line("late_at_wake", lateAtWake, 0);
    line("late_after_wake", lateAfterWake, 0);
    line("late_after_wake_lost_p50_us", Percentile(lostAfterWake, 0.5), 0);
    line("ready_p50_us", Percentile(prepare, 0.5), 0);
    line("ready_p99_us", Percentile(prepare, 0.99), 0);
    line("at_deadline_p50_us", Percentile(atDeadline, 0.5), 0);
    line("at_deadline_p99_us", Percentile(atDeadline, 0.99), 0);
    line("call_p50_us", Percentile(call, 0.5), 0);
    line("call_p99_us", Percentile(call, 0.99), 0);
    line("sync_p50_us", Percentile(synced, 0.5), 0);
    line("sync_p99_us", Percentile(synced, 0.99), 0);
}
