#pragma once
// The 64 numbered picture surfaces: loading pictures into the slots, blank
// ones, and letting them go.
#include "graphics/surface_slots.h"

// Every slot free and nameless, as at load; releases nothing (the display's
// set-up calls it once the last display has let go of its surfaces).
void InitSurfaceTable();
int LoadSurfaceBitmap(const char* name, SurfaceId id, int fromFile);
int ReloadSurfaceBitmap(const char* name, SurfaceId id, int fromFile);
int CreateBlankSurface(int width, int height, SurfaceId id);
void ReleaseSurface(SurfaceId id);
void ReleaseAllSurfaces();
int RestoreLostSurfaces();
