/*
 * Plays a recorded game back by feeding its stored runs to the game and checking the result.
 * StartReplayGame points the shared player at a replay, then NextReplayButtons before a frame and
 * ReplayFrameDone after it move the play on, while the game pulls readings through ReplayReadings.
 * Buttons, seconds and music each have their own cursor, so one can run out before the others.
 */
#include "replay/replay_play.h"

#include "game/frame_step.h"
#include "replay/replay_hash.h"
#include "replay/replay_record.h"

namespace {
struct Cursor {
    int run;
    // Stays below the run's count: Next moves to the following run as soon as the two are equal.
    uint32_t used;  // of that run
};

struct Player {
    const Replay* replay = nullptr;
    Cursor buttons{}, seconds{}, music{};
    uint64_t hash = ReplayHashStart;
    ReplayProgress progress{0, 0, -1, false};
    uint16_t previous = 0;
};
Player player;

// The next value of the runs, or false past their end.
bool Next(const ReplayRun* runs, int count, Cursor* at, int32_t* value) {
    if (at->run >= count) return false;
    *value = runs[at->run].value;
    if (++at->used == runs[at->run].count) {
        ++at->run;
        at->used = 0;
    }
    return true;
}
}  // namespace

void StartReplayGame(const Replay* replay) {
    player = Player{};
    player.replay = replay;
    player.progress.hash = FinishHash(player.hash);
    player.previous = replay->start.previousButtons;
    FrameReport report;
    // The player must be ready by now, since readings made during the start already come out of
    // the recording.
    StartGameFrom(replay->start, ReplayReadings, &report);
}

// Undoes ButtonWord: 259 gives held 3 (259 & 0x7F) and newly pressed 2 (259 >> 7). The previous
// buttons are not recorded per frame but carried over from the last call.
bool NextReplayButtons(ButtonState* buttons) {
    const Replay* r = player.replay;
    int32_t word = 0;
    if (!r || !Next(r->buttons, r->buttonRuns, &player.buttons, &word)) return false;
    buttons->held = static_cast<ButtonMask>(word & 0x7F);
    buttons->newlyPressed = static_cast<ButtonMask>(word >> 7 & 0x7F);
    buttons->previous = player.previous;
    player.previous = static_cast<uint16_t>(buttons->held);
    return true;
}

void ReplayFrameDone() {
    const Replay* r = player.replay;
    if (!r) return;
    player.hash = HashFrame(player.hash, r->format);
    ReplayProgress& p = player.progress;
    const uint32_t frame = p.frames++;
    p.hash = FinishHash(player.hash);
    // Frames past the recording are still counted and hashed, but have nothing to be compared
    // with.
    if (p.firstDiffering >= 0 || frame >= r->frames) return;
    // A checkpoint says for certain; the check byte of each frame names where.
    const bool checkpoint = (frame + 1) % ReplayCheckpointInterval == 0;
    const bool differs = checkpoint
                             ? r->checkpoint[(frame + 1) / ReplayCheckpointInterval - 1] != p.hash
                             : r->frameCheck[frame] != static_cast<uint8_t>(p.hash);
    if (differs) p.firstDiffering = frame;
}

// Also clears the progress, so read CurrentReplayProgress first.
void EndReplayGame() {
    player = Player{};
}

ReplayProgress CurrentReplayProgress() {
    return player.progress;
}

namespace {
// Past the recording (a replay watched on after its end) the world answers.
int NextReplaySeconds() {
    int32_t value = 0;
    if (player.replay &&
        Next(player.replay->seconds, player.replay->secondsRuns, &player.seconds, &value))
        return value;
    player.progress.readingsRanOut = true;
    return LiveReadings.localSeconds();
}

int32_t NextReplayMusicPosition() {
    int32_t value = 0;
    if (player.replay &&
        Next(player.replay->music, player.replay->musicRuns, &player.music, &value))
        return value;
    player.progress.readingsRanOut = true;
    return LiveReadings.musicPosition();
}
}  // namespace

const FrameReadings ReplayReadings{NextReplaySeconds, NextReplayMusicPosition};
