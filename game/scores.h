#pragma once
// The round score rolling up, the results tables, the rank picture and the best-score box.
#include <cstdint>

#include "graphics/rect.h"

struct Scores {
    int32_t shownScore;
    int32_t roundScores[3];
    int32_t totalScore;
    int32_t bestScore;
    uint32_t countTick;
};
extern Scores scores;

void InitScores();  // load-time values, for tests

void UpdateRoundScore();
void DrawRoundLabel();
void DrawResults();
void DrawRankPicture();
void DrawBestBox(int32_t x, int32_t y);
void RecordRoundScore();
int UpdateBestScore();
