#include "game/scores.h"

// Placeholder until the scores land.
Scores scores{};
void InitScores() {}
void UpdateRoundScore() {}
void DrawRoundLabel() {}
void DrawResults() {}
void DrawRankPicture() {}
void DrawBestBox(int32_t, int32_t) {}
void RecordRoundScore() {}
int UpdateBestScore() { return 0; }
