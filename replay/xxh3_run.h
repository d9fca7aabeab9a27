#pragma once
// XXH3's 64-bit hash (seed 0) of a tile's gathered pixels (replay/tile_gather.h),
// made the fastest way this processor allows. Every way gives the same value:
// XXH3 is defined on the bytes alone, its vector forms are only faster.
#include <cstddef>
#include <cstdint>

#include "graphics/rect.h"

// A tile of width x height values (at most TileGatherLimit), pitch values from
// one row to the next, skip as in HashPixelTileXxh3.
using TileXxh3Function = uint64_t (*)(const uint32_t* pixels, size_t pitch, int width, int height,
                                      Rect skip);

// As the compiler's own target allows (SSE2 on x86-64, plain on WebAssembly).
uint64_t TileXxh3Plain(const uint32_t* pixels, size_t pitch, int width, int height, Rect skip);
// With 256-bit vectors; only where the processor has AVX2.
uint64_t TileXxh3Avx2(const uint32_t* pixels, size_t pitch, int width, int height, Rect skip);
// The way for this processor, chosen by the build's choice file.
TileXxh3Function ChooseTileXxh3();
// Every way this build has that this processor can run, the plain one first,
// so a test can hold each to the others; their count.
int TileXxh3Forms(TileXxh3Function forms[2]);
