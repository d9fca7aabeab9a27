#pragma once
// Drawing numbers: small and big digits from the text sheet, tiny digits from
// the character sheet (the frame counter).
#include <cstdint>

#include "game/sprite.h"
#include "graphics/rect.h"

void DrawSmallNumber(Rect clip, int32_t x, int32_t y, int32_t value);
void DrawBigNumber(Rect clip, int32_t x, int32_t y, int32_t value);
int32_t DrawNumber(Rect clip, int32_t x, int32_t y, int32_t value, uint32_t flags);

// The largest value the text-sheet drawers show; anything above shows as this.
inline constexpr int32_t LargestShownNumber = 9999;
inline constexpr int MaxNumberCells = 6;

// The digit pictures a drawer above puts down, leftmost first; the count is returned.
int SmallNumberSprites(int32_t x, int32_t y, int32_t value, Sprite out[4]);
int BigNumberSprites(int32_t x, int32_t y, int32_t value, Sprite out[4]);
// *endX receives the x just after the field, as DrawNumber returns it.
int TinyNumberSprites(int32_t x, int32_t y, int32_t value, uint32_t flags,
                      Sprite out[MaxNumberCells], int32_t* endX);
