#include "graphics/surface_table.h"

// Placeholder until the graphics module lands.
SurfaceRecord SurfaceTable[SurfaceCount] = {};
int LoadSurfaceBitmap(const char*, SurfaceId, int) { return 0; }
int ReloadSurfaceBitmap(const char*, SurfaceId, int) { return 0; }
int CreateBlankSurface(int, int, SurfaceId) { return 0; }
void ReleaseSurface(SurfaceId) {}
void ReleaseAllSurfaces() {}
int RestoreLostSurfaces() { return 0; }
