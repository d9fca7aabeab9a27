// live-probe: the whole game on the real clock under a display, measured
// from inside. Run it for some seconds and end it with SIGTERM:
//
//   live-probe [--play] [tobble's options: --scale N, --fullscreen, ...]
//
// --play: played by the benchmarks' scripted player (bench/scripted_keys.h).
// It prints, as "name value" lines:
//
//   live_*                the frame loop's timing (see bench/loop_timing.h):
//                         lateness of every presentation against its slot's
//                         deadline, the composed frame from the clear to the
//                         back buffer complete, the presentation
//   handover_*            every hand-over to the window system and its
//                         return against the slot's deadline, beside a bare
//                         loop sleeping to 13 ms deadlines in the same run,
//                         and each step of the frame (bench/handover_timing.h)
//   allocs_frames         presentations over which allocations were traced
//   allocs_per_frame      every allocation of the process over them, per frame
//   allocs_ours_steady    allocations of our own code in frames that neither
//                         reset the game nor end a round (those read files),
//                         and in those frames
//   alloc_origin ...      where the traced allocations came from
//   play_*                what the scripted player played, with --play
//   startup_*_ns          CLOCK_REALTIME of start-up's moments: the program's
//                         main, the logo presented, the devices ready (the
//                         logo's second being waited out), the first game frame
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "bench/alloc_origins.h"
#include "bench/handover_timing.h"
#include "bench/loop_timing.h"
#include "bench/scripted_keys.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

namespace {
constexpr int TraceAfter = 100;  // presentations of start-up left out

struct Probe {
    long long mainNs = 0, logoNs = 0, devicesNs = 0, firstFrameNs = 0;
    int presentations = 0;
    int64_t tracedFrom = 0;
    int tracedFrames = 0;
    int64_t oursAtFrameStart = 0;
    int64_t oursSteady = 0, oursInOthers = 0;
    FadeState lastFade = FadeIn;
    bool mayAllocate = false;
    int mayAllocateFrames = 0;
    bool scripted = false;
};
Probe probe;

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// The logo's second is waited out in one sleep, once the devices are ready.
void Sleep(uint32_t ms) {
    if (probe.devicesNs == 0) probe.devicesNs = NowNs();
    std::timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

// A frame's allocations are those from its composing to the next one's,
// its presentation included.
void Moment(FrameMoment moment) {
    TimeFrameMoment(moment);
    StampFrameMoment(moment);
    if (probe.scripted && moment == FrameMoment::ComposeStart) PlayScriptedFrame();
    if (moment == FrameMoment::ComposeStart) {
        const int64_t ours = OurAllocationsSoFar();
        if (!probe.mayAllocate)
            probe.oursSteady += ours - probe.oursAtFrameStart;
        else
            probe.oursInOthers += ours - probe.oursAtFrameStart;
        probe.oursAtFrameStart = ours;
        probe.lastFade = sceneFlow.fadeState;
    }
    if (moment == FrameMoment::ComposeEnd) {
        const bool afterReset = sceneFlow.scene == SceneTitle && sceneFlow.fadeState == FadeIn &&
                                sceneFlow.fadeStep == 1;
        const bool roundEnded = probe.lastFade == FadeOut && sceneFlow.fadeState == FadeIn;
        probe.mayAllocate = afterReset || roundEnded;
        probe.mayAllocateFrames += probe.mayAllocate;
    }
}

void Presented() {
    TimePresentEnd();
    StampPresentEnd();
    if (frameClock.slotStart == 0) {
        if (probe.logoNs == 0) probe.logoNs = NowNs();
        return;
    }
    if (probe.firstFrameNs == 0) probe.firstFrameNs = NowNs();
    ++probe.presentations;
    if (probe.presentations == TraceAfter) {
        probe.tracedFrom = AllocationsSoFar();
        TraceAllocations(true);
    }
    if (probe.presentations > TraceAfter) ++probe.tracedFrames;
}
}  // namespace

int main(int argc, char** argv) {
    probe.mainNs = NowNs();
    probe.scripted = argc > 1 && std::strcmp(argv[1], "--play") == 0;
    const int skip = probe.scripted ? 1 : 0;
    argv[skip] = argv[0];
    const CommandLine line = ParseCommandLine(argc - skip, argv + skip);
    if (line.action != CommandLineAction::Run) {
        std::fprintf(stderr, "usage: live-probe [--play] [--scale N] [--fullscreen]\n");
        return 2;
    }
    SetResourceTable(BuiltinResources());
    // The scripted player's fixed seconds beside the probe's own sleep.
    const ClockHooks clock{nullptr, Sleep, probe.scripted ? ScriptedLocalSeconds : nullptr};
    SetClockHooks(&clock);
    if (probe.scripted) StartScriptedPlay();
    SetFrameObserver(Moment);
    SetPresentObserver(Presented);
    StartBareLoop();
    const int status = RunProgram(line.options);
    SetPresentObserver(nullptr);
    SetFrameObserver(nullptr);
    SetClockHooks(nullptr);
    TraceAllocations(false);

    PrintLoopTiming(stdout, "live");
    PrintHandOverTiming(stdout, "handover");
    const int64_t traced = AllocationsSoFar() - probe.tracedFrom;
    std::printf("allocs_frames %d\n", probe.tracedFrames);
    std::printf("allocs_per_frame %.2f\n",
                probe.tracedFrames ? static_cast<double>(traced) / probe.tracedFrames : 0.0);
    PrintAllocationOrigins(stdout, "alloc_origin");
    // Frames that reset the game or end a round read a file or build its
    // name (the next background); every other frame must allocate nothing of ours.
    std::printf("allocs_ours_steady %lld\n", static_cast<long long>(probe.oursSteady));
    std::printf("allocs_ours_resets_and_round_ends %lld\n",
                static_cast<long long>(probe.oursInOthers));
    std::printf("allocs_round_end_frames %d\n", probe.mayAllocateFrames);
    if (probe.scripted) PrintScriptedPlay(stdout, "play");
    std::printf("startup_main_ns %lld\n", probe.mainNs);
    std::printf("startup_logo_ns %lld\n", probe.logoNs);
    std::printf("startup_devices_ns %lld\n", probe.devicesNs);
    std::printf("startup_first_frame_ns %lld\n", probe.firstFrameNs);
    return status == ExitOk && probe.presentations > 0 ? 0 : 1;
}
