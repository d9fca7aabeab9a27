/*
 * Plays a copy of the replay through the game frame by frame, storing the running hash as it goes.
 * The copy replaces the caller's replay only if the frame count, readings, score and checkpoint
 * count all agree with the recording. The game draws while it plays, so the display and assets
 * come first.
 */
#include "testing/replay_rehash.h"

#include <memory>

#include "app/asset_loader.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "replay/frame_run.h"
#include "replay/replay_play.h"

bool RehashReplay(Replay* replay, uint32_t format, std::string* why) {
    if (!InitDisplay(nullptr, "") ||
        !CreateDisplaySurfaces(nullptr, PlayfieldWidth, PlayfieldHeight, 1) || !LoadGameAssets()) {
        *why = "cannot make a back buffer and load the game";
        return false;
    }
    // Played on a copy in the new format, so a game that does not end as
    // recorded leaves the replay as it was.
    auto again = std::make_unique<Replay>(*replay);
    Replay& r = *again;
    r.format = format;
    static constexpr FramePlan CheckPlan{&ReplayReadings, nullptr, FrameKeeping::Check};
    static FrameReport report;
    StartReplayGame(&r);
    ButtonState buttons{};
    uint32_t frame = 0;
    int checkpoints = 0;
    while (NextReplayButtons(&buttons)) {
        RunFrame(buttons, CheckPlan, &report);
        const uint64_t hash = CurrentReplayProgress().hash;
        // Only the low byte is kept per frame, so a hash ending in 0x1234 stores 0x34. The
        // increment makes the next test count frames played, not the index.
        r.frameCheck[frame++] = static_cast<uint8_t>(hash);
        if (frame % ReplayCheckpointInterval == 0) r.checkpoint[checkpoints++] = hash;
    }
    // Progress and score are read before EndReplayGame, so the comparison does not depend on what
    // ending the game leaves behind.
    const ReplayProgress progress = CurrentReplayProgress();
    const int32_t score = scores.totalScore;
    EndReplayGame();
    ReleaseDisplay(nullptr);
    if (progress.frames != r.frames || progress.readingsRanOut || score != r.finalScore ||
        checkpoints != r.checkpoints) {
        *why = "does not play to its recorded end and score";
        return false;
    }
    r.hash = progress.hash;
    *replay = r;
    return true;
}
