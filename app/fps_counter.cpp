#include "app/frame_loop.h"
#include "platform/clock.h"

FpsCounter fpsCounter{1, 0, 0, 0};

int CountFps() {
    if (fpsCounter.firstCall) {
        fpsCounter.secondStart = GetTick();
        fpsCounter.firstCall = 0;
    }
    const uint32_t now = GetTick();
    ++fpsCounter.frames;
    // The second moves on by 1000 rather than to now, so after a stall the
    // counter catches up one second per frame.
    if (now - fpsCounter.secondStart >= 1000) {
        fpsCounter.secondStart += 1000;
        fpsCounter.published = fpsCounter.frames;
        fpsCounter.frames = 0;
    }
    return fpsCounter.published;
}
