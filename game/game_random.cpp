#include "game/game_random.h"

// Placeholder until the lanes land.
int32_t GameRandom(int32_t low, int32_t) { return low; }
void InitGameRandom() {}
