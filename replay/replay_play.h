#pragma once
// Playing a replay: the game set up as the recorded game began, each frame's
// recorded buttons, the recorded readings handed back, and every frame's hash
// held against the recorded one.
#include <cstdint>

#include "input/buttons.h"
#include "replay/replay_format.h"

// Sets every game module to the recorded game's start and puts the readings
// in replay mode. The replay must stay in place until the play ends.
void StartReplayGame(const Replay* replay);
// The next frame's buttons into *buttons; false once every frame has run.
bool NextReplayButtons(ButtonState* buttons);
// After each frame: its hash, held against the recording.
void ReplayFrameDone();
// Back to recording the player's own games (the game's state is the caller's).
void EndReplayGame();

// What the play has come to so far.
struct ReplayProgress {
    uint32_t frames;         // frames run
    uint64_t hash;           // the hash after them, finished
    int64_t firstDiffering;  // the first frame whose hash differs from the recorded one, or -1
    bool readingsRanOut;     // the game read more than was recorded
};
ReplayProgress CurrentReplayProgress();

// The recorded readings, in order; past their end, 0 (and readingsRanOut).
int NextReplaySeconds();
int32_t NextReplayMusicPosition();
