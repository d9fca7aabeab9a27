#include "app/frame_loop.h"
#include "graphics/display.h"
#include "platform/clock.h"
#include "platform/display_refresh.h"

// Frames run in 13 ms slots, as on the desktop, but the page must give the
// browser control back and the browser shows pictures at its own refresh
// rate. So the wait hands over until the next display refresh, and at each
// refresh the frames whose slots have passed run back to back; only the last
// of them is presented. The catch-up rule is the desktop's: a backlog under
// five slots is made up, five slots or more (a hidden tab, a modal box)
// resynchronise the clock, so no burst of frames follows. Ticks wrap at
// 2^32, so every difference is an unsigned modular one.

FrameClock frameClock{};

namespace {
constexpr uint32_t ResyncMs = 5 * FrameMs;
}

int WaitForNextFrame() {
    uint32_t now;
    for (;;) {
        if (!PumpMessages()) return 0;
        now = GetTick();
        if (now - frameClock.slotStart >= FrameMs) break;
        WaitForDisplayRefresh();
    }
    if (now - frameClock.slotStart >= ResyncMs)
        frameClock.slotStart = now;
    else
        frameClock.slotStart += FrameMs;
    // When the next slot has passed as well, its frame runs first; the
    // browser would show only the later picture anyway.
    if (now - frameClock.slotStart < FrameMs) PresentFrame();
    return 1;
}
