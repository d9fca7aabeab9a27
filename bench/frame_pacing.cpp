// frame-pacing: the whole game on the real clock, with the time of every
// presentation recorded (SDL_GetPerformanceCounter). Run it under a display
// for some seconds and end it with SIGTERM; it prints, as "name value" lines:
//
//   pacing_frames        game frames looked at (the first 20 are left out)
//   pacing_slot_pct      share of frames presented within 1 ms after their slot's
//                        deadline (13 ms after the slot before), on the game's tick
//   pacing_within_pct    share of frame intervals within 13 +- 1 ms
//   pacing_max_gap_ms    the longest interval between two presentations
//   pacing_fps           frames presented a second, over the frames looked at
//   wait_*               the frame loop's own timing (bench/loop_timing.h): how
//                        late each wait ended against its slot's deadline,
//                        before the presentation, and the presentation's time
//   pacing_sleep         the system's sleep behind the wait's last stretch
//   first_game_frame_ns  CLOCK_REALTIME of the first game frame's presentation,
//                        for timing start-up from outside
#include <SDL.h>

#include <cstdio>
#include <ctime>

#include "app/frame_loop.h"
#include "app/startup.h"
#include "bench/loop_timing.h"
#include "graphics/display.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

namespace {
constexpr int Capacity = 1 << 16;
constexpr int StartUp = 20;
Uint64 times[Capacity];
int count = 0;
timespec firstGameFrame{};
uint32_t lastSlot = 0;
int slotted = 0, onTime = 0;

// The start-up logo is presented before the frame loop has set its clock.
void Presented() {
    TimePresentEnd();
    if (frameClock.slotStart == 0) return;
    if (count == 0) clock_gettime(CLOCK_REALTIME, &firstGameFrame);
    if (count < Capacity) times[count++] = SDL_GetPerformanceCounter();
    // The slot this frame waited for began 13 ms after the one before; catch-up
    // frames after a late one are late too, and a resynchronised frame counts late.
    const uint32_t now = GetTick();
    if (count > StartUp + 1) {
        ++slotted;
        onTime += now - (lastSlot + FrameMs) <= 1;
    }
    lastSlot = frameClock.slotStart;
}
}  // namespace

int main() {
    SetResourceTable(BuiltinResources());
    SetFrameObserver(TimeFrameMoment);
    SetPresentObserver(Presented);
    const int status = RunProgram();
    SetPresentObserver(nullptr);
    SetFrameObserver(nullptr);
    PrintLoopTiming(stdout, "wait");

    const double msPerTick = 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    int within = 0, intervals = 0;
    double maxGap = 0;
    for (int i = StartUp + 1; i < count; ++i) {
        const double gap = static_cast<double>(times[i] - times[i - 1]) * msPerTick;
        ++intervals;
        within += gap >= 12.0 && gap <= 14.0;
        if (gap > maxGap) maxGap = gap;
    }
    std::printf("pacing_frames %d\n", intervals);
    std::printf("pacing_within_pct %.1f\n", intervals ? 100.0 * within / intervals : 0.0);
    std::printf("pacing_slot_pct %.1f\n", slotted ? 100.0 * onTime / slotted : 0.0);
    std::printf("pacing_max_gap_ms %.1f\n", maxGap);
    const double span =
        intervals ? static_cast<double>(times[count - 1] - times[StartUp]) * msPerTick : 0;
    std::printf("pacing_fps %.1f\n", span > 0 ? 1000.0 * intervals / span : 0.0);
    std::printf("pacing_sleep %s\n", PreciseSleepKind());
    std::printf(
        "first_game_frame_ns %lld\n",
        static_cast<long long>(firstGameFrame.tv_sec) * 1000000000LL + firstGameFrame.tv_nsec);
    return status == ExitOk && intervals > 0 ? 0 : 1;
}
