#pragma once
// The record behind a DisplaySurface, seen only by the SDL surfaces and the
// SDL presenter: the presenter makes back buffers of the window's or a
// texture's memory and moves them between the two.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "graphics/rect.h"

// Every surface is SDL_PIXELFORMAT_RGB888: 0x00RRGGBB in a 32-bit word, so
// black is pixel value 0 and that value is the colour key of every keyed surface.
struct DisplaySurface {
    SDL_Surface* pixels;
    void* memory;  // the pixels' allocation, when the service made it
    bool keyed;
    // A keyed surface's runs of pixels other than 0, row by row: a copy of any
    // part of it reads only the runs of the rows it covers. Made again after
    // every write (PrepareServiceCopies); until then copies go through SDL.
    bool runs;  // kept for this surface at all
    bool runsCurrent;
    std::vector<uint32_t> rowStart;  // height + 1 indices into runEdges
    std::vector<uint16_t> runEdges;  // first x and x past the end of each run
};

inline constexpr Uint32 SurfaceFormat = SDL_PIXELFORMAT_RGB888;

inline SDL_Rect ToSdl(Rect r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A record for pixels SDL made; null (and the pixels freed) when none can be made.
DisplaySurface* WrapSurface(SDL_Surface* pixels);
// A surface of the one format, its pixels SDL's own; null unless both sizes are positive.
SDL_Surface* NewSurface(int width, int height);
