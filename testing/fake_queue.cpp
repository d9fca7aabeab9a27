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
    ++active->gets;
    if (timed.message.message == MsgQuit) return false;
    *out = timed.message;
    return true;
}

// Wakes early when a scripted message comes due before the timeout.
void Wait(uint32_t ms) {
    uint32_t until = active->now + ms;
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

void FakeQueue::Uninstall() {
    SetClockHooks(nullptr);
    SetMessageSourceHooks(nullptr);
    active = nullptr;
}
