#pragma once
// The game's records taken and put back whole: what a game carries over
// from before its first frame, every module's records at one moment (so that
// watching a replay leaves the player's own game as it was), and the records
// as the words a frame's hash is made of.
#include <cstdint>

#include "game/best_score.h"
#include "game/frame_input.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene_flow.h"
#include "game/score_state.h"

CarriedOver TakeCarriedOver();
// Puts the carried-over records into modules that are otherwise at their
// load-time values.
void PutCarriedOver(const CarriedOver& carried);

struct GameSnapshot {
    SceneFlow sceneFlow;
    Lane lanes[LaneCount];
    Dart darts[LaneCount];
    uint8_t laneTick;
    Scores scores;
    Particle particles[ParticleCount];
    uint32_t randomState;
    BestScoreFile bestScoreFile;
};
void TakeGameSnapshot(GameSnapshot* out);
// The records put back; the round's background picture is the caller's to
// load again (LoadRoundBackground).
void PutGameSnapshot(const GameSnapshot& snapshot);

// The records that decide what a frame shows and what follows it, as 32-bit
// words in a fixed order (a drop that has gone and a dart in the quiver leave
// out what no one sees); their count.
inline constexpr int GameRecordWordLimit = 13 + LaneCount * (19 + 4) + 9 + ParticleCount * 6;
int GameRecordWords(int32_t out[GameRecordWordLimit]);
