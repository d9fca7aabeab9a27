#pragma once
// The 64 numbered picture surfaces.
#include <cstdint>

using SurfaceId = int32_t;
inline constexpr int SurfaceCount = 64;

struct DisplaySurface;  // owned by graphics/display_service

struct SurfaceRecord {
    int32_t fromFile;
    char* name;               // owned copy of the name as passed, or null
    DisplaySurface* surface;  // null: the slot is free
    int32_t width;
    int32_t height;
};
extern SurfaceRecord SurfaceTable[SurfaceCount];

// Every slot free and nameless, as at load; releases nothing (the display's
// set-up calls it once the last display has let go of its surfaces).
void InitSurfaceTable();
int LoadSurfaceBitmap(const char* name, SurfaceId id, int fromFile);
int ReloadSurfaceBitmap(const char* name, SurfaceId id, int fromFile);
int CreateBlankSurface(int width, int height, SurfaceId id);
void ReleaseSurface(SurfaceId id);
void ReleaseAllSurfaces();
int RestoreLostSurfaces();
