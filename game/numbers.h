#pragma once
// Drawing numbers: small and big digits from the text sheet, tiny digits from
// the character sheet (the frame counter).
#include <cstdint>

#include "graphics/rect.h"

void DrawSmallNumber(Rect clip, int32_t x, int32_t y, int32_t value);
void DrawBigNumber(Rect clip, int32_t x, int32_t y, int32_t value);
int32_t DrawNumber(Rect clip, int32_t x, int32_t y, int32_t value, uint32_t flags);
