// scripted-play: the whole program as tobble runs it, with tobble's command
// line (--scale N, --fullscreen, ...), played by the benchmarks' scripted
// player (bench/scripted_keys.h): the same keys at the same game frames every
// run. Ends on SIGTERM or the close box and prints, as "name value" lines,
// what it played (play_frames, play_keys, play_digest_frames, play_digest).
#include <cstdio>

#include "app/command_line.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "bench/scripted_keys.h"
#include "platform/clock.h"
#include "platform/hangup.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

namespace {
void Moment(FrameMoment moment) {
    if (moment == FrameMoment::ComposeStart) PlayScriptedFrame();
}
}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    int status = 0;
    if (AnswerCommandLine(line, &status)) return status;
    SetResourceTable(BuiltinResources());
    TreatHangupAsTermination();
    static const ClockHooks clock{nullptr, nullptr, ScriptedLocalSeconds};
    SetClockHooks(&clock);
    StartScriptedPlay();
    SetFrameObserver(Moment);
    status = RunProgram(line.options);
    SetFrameObserver(nullptr);
    PrintScriptedPlay(stdout, "play");
    return status;
}
