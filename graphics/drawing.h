#pragma once
// The drawing vocabulary of the game: keyed copies from table surfaces onto
// the back buffer, fills, and colour conversion. A pixel value of 0 (black)
// is transparent in every keyed copy.
#include <cstdint>

#include "graphics/rect.h"
#include "graphics/surface_table.h"

void PutSurface(int x, int y, Rect source, SurfaceId id);
void PutSurfaceClipped(Rect clip, int x, int y, Rect source, SurfaceId id);
void FillBackBuffer(Rect area, uint32_t colour);
// area null: the slot's whole picture.
void FillSurface(const Rect* area, uint32_t colour, SurfaceId id);
// rgb as 0x00BBGGRR; the back buffer's pixel value, black 0, or 0xFFFFFFFF without a back buffer.
uint32_t MakeDisplayColour(uint32_t rgb);
