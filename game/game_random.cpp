#include "game/game_random.h"

#include "game/frame_report.h"

namespace {
// The generator starts at 1 with every run and is never reseeded.
uint32_t randomState = 1;

int32_t NextRandomValue() {
    randomState = randomState * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return static_cast<int32_t>((randomState >> 16) & 0x7FFF);
}
}  // namespace

int32_t GameRandom(int32_t low, int32_t high) {
    // Discarding as many values as the clock's seconds is all the variety the
    // game has: two runs started at different seconds see different sequences.
    int seconds = ReadLocalSeconds();
    for (int i = 0; i < seconds; ++i) NextRandomValue();
    int64_t span = static_cast<int64_t>(high) - low + 1;
    int64_t r = NextRandomValue();
    if (span <= 0) return low;  // a reversed range is a caller's slip; keep it harmless
    return static_cast<int32_t>(low + r % span);
}

uint32_t GameRandomState() {
    return randomState;
}

void SetGameRandomState(uint32_t state) {
    randomState = state;
}

void InitGameRandom() {
    randomState = 1;
}
