/*
 * Replaces the clock and the message source with simulated ones, so tests run without real
 * waiting. Install stores the queue in a file-level pointer and registers plain functions that
 * reach it from there, so one queue of each kind can be in use at a time and it must outlive its
 * hooks. FakeQueue walks its script from front to back, while PlayedQueue searches its waiting
 * messages for the earliest.
 */
#include "testing/fake_queue.h"

#include "app/window/message_queue.h"
#include "app/window_proc.h"
#include "platform/clock.h"

namespace {
FakeQueue* active = nullptr;

uint32_t Tick() {
    return active->now;
}

void Sleep(uint32_t ms) {
    active->now += ms;
    active->slept += ms;
    ++active->waits;
}

// Only the next entry is looked at, so the script must be in order of time. The signed difference
// holds when the clock wraps: at 5 with now 0xFFFFFFFE gives 7, still to come.
bool Pending() {
    return active->next < active->script.size() &&
           static_cast<int32_t>(active->script[active->next].at - active->now) <= 0;
}

bool Peek() {
    return Pending();
}

bool Get(WindowMessage* out) {
    if (active->next >= active->script.size()) return false;
    const TimedMessage& timed = active->script[active->next++];
    if (static_cast<int32_t>(timed.at - active->now) > 0)
        active->now = timed.at;  // blocked until it came
    // A scripted quit message counts as taken; running off the end of the script does not.
    ++active->gets;
    if (timed.message.message == MsgQuit) return false;
    *out = timed.message;
    return true;
}

// Wakes early when a scripted message comes due before the timeout.
void Wait(uint32_t ms) {
    uint32_t until = active->now + ms;
    // An overdue message does not shorten the wait. One due exactly now ends it after 0 ms, which
    // still counts in waits.
    if (active->next < active->script.size()) {
        const uint32_t at = active->script[active->next].at;
        if (static_cast<int32_t>(at - active->now) >= 0 && static_cast<int32_t>(at - until) < 0)
            until = at;
    }
    active->slept += until - active->now;
    active->now = until;
    ++active->waits;
}
}  // namespace

void FakeQueue::Install() {
    active = this;
    static const ClockHooks clock{Tick, Sleep, nullptr};
    static const MessageSourceHooks queue{Peek, Get, Wait};
    SetClockHooks(&clock);
    SetMessageSourceHooks(&queue);
    SetWindowProcedure(MainWindowProc);  // as start-up has it
}

// The hooks go before the pointer, so none is left that would read a null active.
void FakeQueue::Uninstall() {
    SetClockHooks(nullptr);
    SetMessageSourceHooks(nullptr);
    active = nullptr;
}

namespace {
PlayedQueue* played = nullptr;
int (*playedSeconds)() = nullptr;

// Gives the index of the message due first, or -1 when none waits.
int Earliest() {
    int best = -1;
    for (int i = 0; i < played->count; ++i)
        if (best < 0 || static_cast<int32_t>(played->waiting[i].at - played->waiting[best].at) < 0)
            best = i;
    return best;
}
uint32_t PlayedTick() {
    return played->now;
}
void PlayedSleep(uint32_t ms) {
    played->now += ms;
}
int PlayedSeconds() {
    return playedSeconds();
}
bool PlayedPeek() {
    const int i = Earliest();
    return i >= 0 && static_cast<int32_t>(played->waiting[i].at - played->now) <= 0;
}
bool PlayedGet(WindowMessage* out) {
    const int i = Earliest();
    if (i < 0) return false;
    if (static_cast<int32_t>(played->waiting[i].at - played->now) > 0)
        played->now = played->waiting[i].at;  // blocked until it came
    *out = played->waiting[i].message;
    // The last message fills the gap, so the array is in no order of time and Earliest has to
    // search all of it.
    played->waiting[i] = played->waiting[--played->count];
    return true;
}
// Wakes early when a message comes due before the timeout.
void PlayedWait(uint32_t ms) {
    // From 1000 a wait of 100 ends at 1100, or at 1040 if a message is due then.
    uint32_t until = played->now + ms;
    const int i = Earliest();
    if (i >= 0 && static_cast<int32_t>(played->waiting[i].at - until) < 0 &&
        static_cast<int32_t>(played->waiting[i].at - played->now) >= 0)
        until = played->waiting[i].at;
    played->now = until;
}
}  // namespace

void PlayedQueue::Post(uint32_t delay, uint32_t message, uint32_t wParam, int32_t lParam) {
    if (count == Capacity) return;
    waiting[count++] = {now + delay, {message, wParam, lParam}};
}

void PlayedQueue::Install(int (*localSeconds)()) {
    played = this;
    playedSeconds = localSeconds;
    static const ClockHooks clock{PlayedTick, PlayedSleep, PlayedSeconds};
    static const MessageSourceHooks queue{PlayedPeek, PlayedGet, PlayedWait};
    SetClockHooks(&clock);
    SetMessageSourceHooks(&queue);
}

void PlayedQueue::Uninstall() {
    SetClockHooks(nullptr);
    SetMessageSourceHooks(nullptr);
    played = nullptr;
    playedSeconds = nullptr;
}
