#include "game/numbers.h"

// Placeholder until the number drawers land.
void DrawSmallNumber(Rect, int32_t, int32_t, int32_t) {}
void DrawBigNumber(Rect, int32_t, int32_t, int32_t) {}
int32_t DrawNumber(Rect, int32_t x, int32_t, int32_t, uint32_t) { return x; }
