#pragma once
// A tile's pixels gathered into one run for XXH3: the top bytes cleared, the
// area left out set to 0, rows one after another with no gaps. Included by
// each XXH3 form's file, so the gathering is compiled for the same vectors as
// the hash that reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/rect.h"

// The largest tile gathered at one go: 64 x 64 (16 KB); a 640 x 480 back
// buffer's tiles are 32 x 32.
inline constexpr size_t TileGatherLimit = 64 * 64;

// rows rows of width values from pixels (pitch values apart) into out; skip is
// in the tile's coordinates, its columns already within 0 to width, firstRow
// the tile row of the first row gathered.
inline void GatherTileRows(const uint32_t* __restrict pixels, size_t pitch, int width, int rows,
                           int firstRow, Rect skip, uint32_t* __restrict out) {
    for (int y = 0; y < rows; ++y, pixels += pitch, out += width) {
        if (width == 32) {
            // The tile every back buffer of the game's own size has: a fixed
            // count the compiler turns into a few vector operations.
            for (int x = 0; x < 32; ++x) out[x] = pixels[x] & 0x00FFFFFFu;
        } else {
            for (int x = 0; x < width; ++x) out[x] = pixels[x] & 0x00FFFFFFu;
        }
        const int row = firstRow + y;
        if (row >= skip.top && row < skip.bottom && skip.left < skip.right)
            std::fill(out + skip.left, out + skip.right, 0u);
    }
}
