#include "app/frame_loop.h"
#include "app/window/message_queue.h"
#include "graphics/display.h"
#include "platform/clock.h"

// Frames run in 13 ms slots. A frame that ends late by less than five slots
// is made up by shorter waits; five slots or more (a modal box, an inactive
// window) resynchronise the clock, so no burst of frames follows. Ticks wrap
// at 2^32, so every difference is an unsigned modular one.

FrameClock frameClock{};

namespace {
constexpr uint32_t ResyncMs = 5 * FrameMs;
// A wait for messages ends only in whole milliseconds, so it stops this long
// before the slot's deadline and one short sleep on the precise counter ends
// the slot on time. Where the display's connection can be waited on to the
// deadline itself, that one wait ends the slot.
constexpr uint32_t PreciseUs = 1000;

// Handles messages until the slot's deadline; false when the game is to end.
bool WaitOutSlot() {
    bool woken = false;  // by messages in the wait to the deadline
    for (;;) {
        if (!PumpMessages()) return false;
        const uint32_t left = MicrosUntilTick(frameClock.slotStart, FrameMs);
        if (left == 0) {
            // The deadline came while the messages the wait woke for were
            // handled: what came in is handled, the frame goes out.
            if (woken) return true;
            // Due already: the processor is still given up once, and what
            // came in meanwhile is handled before the frame goes out.
            WaitForWindowMessage(1);
            return PumpMessages() != 0;
        }
        switch (WaitForWindowMessageUntil(CounterAtTick(frameClock.slotStart, FrameMs))) {
            case PreciseWait::Deadline:
                return true;
            case PreciseWait::Message:
                woken = true;
                continue;
            case PreciseWait::Unavailable:
                break;
        }
        if (left >= PreciseUs + 1000) {
            // Until the next message, or the last moment a message wait can
            // end without overshooting; either way the loop looks again.
            WaitForWindowMessage((left - PreciseUs) / 1000);
            continue;
        }
        SleepUntilTick(frameClock.slotStart, FrameMs);
        return true;
    }
}
}  // namespace

int WaitForNextFrame() {
    // The frame is composed: what presenting it takes is done now, so that at
    // the deadline it is only handed over.
    PrepareFrame();
    ObserveFrame(FrameMoment::Ready);
    if (!WaitOutSlot()) return 0;
    ObserveFrame(FrameMoment::Presenting);
    const uint32_t now = GetTick();
    if (now - frameClock.slotStart >= ResyncMs)
        frameClock.slotStart = now;
    else
        frameClock.slotStart += FrameMs;
    PresentFrame();
    return 1;
}
