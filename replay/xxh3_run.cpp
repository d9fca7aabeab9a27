/*
 * Gathers a tile into a gap-free stack buffer, which holds at most TileGatherLimit values, and
 * hashes its bytes.
 */
#include "replay/xxh3_run.h"

#include "replay/tile_gather.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

uint64_t TileXxh3Plain(const uint32_t* pixels, size_t pitch, int width, int height, Rect skip) {
    alignas(64) uint32_t run[TileGatherLimit];
    GatherTileRows(pixels, pitch, width, height, 0, skip, run);
    return XXH3_64bits(run, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}
