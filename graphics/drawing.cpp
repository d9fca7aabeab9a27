#include "graphics/drawing.h"

// Placeholder until the graphics module lands.
void PutSurface(int, int, Rect, SurfaceId) {}
void PutSurfaceClipped(Rect, int, int, Rect, SurfaceId) {}
void FillBackBuffer(Rect, uint32_t) {}
void FillSurface(const Rect*, uint32_t, SurfaceId) {}
uint32_t MakeDisplayColour(uint32_t) { return 0; }
