#pragma once
// The scores' record: the round score as shown, each round's, the game's
// total and the best. Below the scores so that the lanes read it.
#include <cstdint>

struct Scores {
    int32_t shownScore;
    int32_t roundScores[3];
    int32_t totalScore;
    int32_t bestScore;
    uint32_t countTick;
};
extern Scores scores;
