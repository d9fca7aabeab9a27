#include "app/frame_loop.h"
#include "app/window.h"
#include "app/window_proc.h"
#include "graphics/display.h"
#include "platform/clock.h"

// Frames run in 13 ms slots. A frame that ends late by less than five slots
// is made up by shorter waits; five slots or more (a modal box, an inactive
// window) resynchronise the clock, so no burst of frames follows. Ticks wrap
// at 2^32, so every difference is an unsigned modular one.

FrameClock frameClock{};

namespace {
constexpr uint32_t kResyncMs = 5 * FrameMs;
}

int PumpMessages() {
    // While the window is inactive the whole game stands still in the blocking get.
    bool shownBeforeBlocking = false;
    while (PeekWindowMessage() || AppActive == 0) {
        // The frame composed for the coming slot is shown before the game stands
        // still, so what the window repaints while inactive is what it shows.
        if (AppActive == 0 && !shownBeforeBlocking && !PeekWindowMessage()) {
            RepaintFrame();
            shownBeforeBlocking = true;
        }
        WindowMessage message;
        if (!GetWindowMessage(&message)) return 0;
        DispatchWindowMessage(message);
    }
    return 1;
}

int WaitForNextFrame() {
    uint32_t now;
    for (;;) {
        if (!PumpMessages()) return 0;
        // Wait for the next message or the end of the slot, and at least 1 ms
        // even when the frame is already due, so the processor is given up.
        const uint32_t elapsed = GetTick() - frameClock.slotStart;
        WaitForWindowMessage(elapsed < FrameMs ? FrameMs - elapsed : 1);
        now = GetTick();
        if (now - frameClock.slotStart >= FrameMs) break;
    }
    if (now - frameClock.slotStart >= kResyncMs)
        frameClock.slotStart = now;
    else
        frameClock.slotStart += FrameMs;
    PresentFrame();
    return 1;
}
