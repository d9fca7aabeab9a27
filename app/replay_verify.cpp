#include "app/replay_verify.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/asset_loader.h"
#include "app/replay_library.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "platform/paths.h"
#include "replay/frame_run.h"
#include "replay/replay_play.h"

namespace {
Replay replay;
// The recorded game again, each frame held against its recording.
constexpr FramePlan CheckPlan{&ReplayReadings, nullptr, FrameKeeping::Check};
FrameReport report;

int Refuse(const char* path, const char* why) {
    std::fprintf(stderr, "tobble: %s: %s\n", path, why);
    return ExitNotAReplay;
}

// The lines reached standard output: else the reason on standard error and
// the status of a check that could not be made (a full disk, a closed pipe).
int Delivered(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "tobble: cannot write the answer: %s\n", std::strerror(errno));
    return ExitNotAReplay;
}

// The file read and held against this version: -1 when it is a replay to
// play, else the status of a file that is none (its reason said).
int ReadForVerify(const char* path) {
    std::string version;
    bool unreadable = false;
    const ReplayFault fault = ReadReplayFile(path, &replay, &version, &unreadable);
    if (unreadable) return Refuse(path, "cannot be read as a file of at most 1 MiB");
    if (fault == ReplayFault::OtherVersion) {
        const std::string why =
            "a replay of version " + version + "; this is version " + ReplayGameVersion();
        return Refuse(path, why.c_str());
    }
    if (fault != ReplayFault::None) return Refuse(path, ReplayFaultText(fault));
    return -1;
}

// The replay read, on the back buffer made: its lines and its status.
int PlayReadReplay(const char* path) {
    // How long it will take, before it starts; the result line stays alone on standard output.
    std::fprintf(stderr, "tobble: %s: %" PRIu32 " frames to play\n", path, replay.frames);
    StartReplayGame(&replay);
    ButtonState buttons{};
    while (NextReplayButtons(&buttons)) RunFrame(buttons, CheckPlan, &report);
    const ReplayProgress progress = CurrentReplayProgress();
    const int32_t score = scores.totalScore;
    EndReplayGame();
    ReleaseDisplay(nullptr);
    std::printf("score %" PRId32 " frames %" PRIu32 " hash %016" PRIx64 "\n", score,
                progress.frames, progress.hash);
    const bool same = score == replay.finalScore && progress.hash == replay.hash &&
                      progress.firstDiffering < 0 && !progress.readingsRanOut;
    if (same) return Delivered(0);
    const int64_t frame = progress.firstDiffering >= 0 ? progress.firstDiffering
                                                       : static_cast<int64_t>(progress.frames) - 1;
    std::printf("differs from frame %" PRId64 " (recorded: score %" PRId32 " hash %016" PRIx64
                ")\n",
                frame, replay.finalScore, replay.hash);
    return Delivered(ExitReplayDiffers);
}
}  // namespace

bool PrepareVerification() {
    // Only the back buffer: no window, no presentation, no sound device.
    if (!InitDisplay(nullptr, ProgramFolder().c_str()) ||
        !CreateDisplaySurfaces(nullptr, PlayfieldWidth, PlayfieldHeight, 1)) {
        std::fprintf(stderr, "tobble: cannot make a back buffer: %s\n", DisplayFailureReason());
        return false;
    }
    return LoadGameAssets();
}

int VerifyReplayFile(const char* path) {
    // A file that is no replay is said so before anything is made.
    const int refused = ReadForVerify(path);
    if (refused >= 0) return refused;
    if (!PrepareVerification()) return ExitNotAReplay;
    return PlayReadReplay(path);
}

int VerifyPreparedReplay(const char* path) {
    const int refused = ReadForVerify(path);
    return refused >= 0 ? refused : PlayReadReplay(path);
}
