#pragma once
// Playing a replay: the game set up as the recorded game began, each frame's
// recorded buttons, the recorded readings handed back, and every frame's hash
// held against the recorded one.
#include <cstdint>

#include "game/frame_input.h"
#include "input/buttons.h"
#include "replay/replay_format.h"

// The recorded readings, in order; past their end (a replay watched on after
// its last frame), the world's, and the progress says they ran out.
extern const FrameReadings ReplayReadings;

// Sets every game module to the recorded game's start. The replay must stay
// in place until the play ends.
void StartReplayGame(const Replay* replay);
// The next frame's buttons into *buttons; false once every frame has run.
bool NextReplayButtons(ButtonState* buttons);
// After each frame: its hash, held against the recording.
void ReplayFrameDone();
// The play over (the game's state is the caller's).
void EndReplayGame();

// What the play has come to so far.
struct ReplayProgress {
    uint32_t frames;         // frames run
    uint64_t hash;           // the hash after them, finished
    int64_t firstDiffering;  // the first frame whose hash differs from the recorded one, or -1
    bool readingsRanOut;     // the game read more than was recorded
};
ReplayProgress CurrentReplayProgress();
