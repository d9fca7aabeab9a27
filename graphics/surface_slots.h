#pragma once
// The 64 numbered picture slots: what each one holds. The drawing reads them;
// the surface table (surface_table.h) fills and empties them.
#include <cstdint>

using SurfaceId = int32_t;
inline constexpr int SurfaceCount = 64;

struct DisplaySurface;  // owned by graphics/sdl_surfaces

struct SurfaceRecord {
    int32_t fromFile;
    char* name;               // owned copy of the name as passed, or null
    DisplaySurface* surface;  // null: the slot is free
    int32_t width;
    int32_t height;
    // The last write put the built-in picture `name` there (loaded or loaded
    // again): loading that picture again would change no pixel.
    bool asLoaded;
};
inline SurfaceRecord SurfaceTable[SurfaceCount] = {};
