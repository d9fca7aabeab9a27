#pragma once
// The game's random numbers: the classic 15-bit linear congruential generator,
// never reseeded, with variety from discarding as many values as the local
// time's seconds before each draw.
#include <cstdint>

int32_t GameRandom(int32_t low, int32_t high);
void InitGameRandom();  // state back to 1, for tests
// The generator's state, so a replay can start where its game started.
uint32_t GameRandomState();
void SetGameRandomState(uint32_t state);
