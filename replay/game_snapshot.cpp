/*
 * Copies the game's global records out and back; both functions must cover the same fields, or one
 * left out would keep the replay's value.
 */
#include "replay/game_snapshot.h"

#include <algorithm>

#include "game/game_random.h"

void TakeGameSnapshot(GameSnapshot* out) {
    out->sceneFlow = sceneFlow;
    std::copy(lanes, lanes + LaneCount, out->lanes);
    std::copy(darts, darts + LaneCount, out->darts);
    out->laneTick = laneTick;
    out->scores = scores;
    std::copy(ParticlePool, ParticlePool + ParticleCount, out->particles);
    out->randomState = GameRandomState();
    out->bestScoreFile = bestScoreFile;
}

void RestoreGameSnapshot(const GameSnapshot& s) {
    sceneFlow = s.sceneFlow;
    std::copy(s.lanes, s.lanes + LaneCount, lanes);
    std::copy(s.darts, s.darts + LaneCount, darts);
    laneTick = s.laneTick;
    scores = s.scores;
    std::copy(s.particles, s.particles + ParticleCount, ParticlePool);
    SetGameRandomState(s.randomState);
    bestScoreFile = s.bestScoreFile;
    // The picture is not in the snapshot, so it is loaded again once the records are back.
    LoadRoundBackground();
}
