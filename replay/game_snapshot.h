#pragma once
// Every game module's records at one moment, so that watching a replay
// leaves the player's own game exactly as it was: the scene flow, the lanes
// and darts, the scores, the drops, the random numbers and what the
// best-score file was found to be.
#include <cstdint>

#include "game/best_score.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"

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
// Puts the records back and reloads the round's background picture.
void RestoreGameSnapshot(const GameSnapshot& snapshot);
