#include "game/best_score.h"

// Placeholder until the best-score file lands.
int32_t ReadBestScore() { return 0; }
void WriteBestScore(int32_t) {}
int32_t DecodeBestScore(const unsigned char*, size_t) { return 0; }
