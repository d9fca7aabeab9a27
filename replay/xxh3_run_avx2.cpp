// Built with -mavx2 (replay/CMakeLists.txt), and called only where the
// processor has it (replay/xxh3_choice_x86.cpp).
#include "replay/tile_gather.h"
#include "replay/xxh3_run.h"

#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>

uint64_t TileXxh3Avx2(const uint32_t* pixels, size_t pitch, int width, int height, Rect skip) {
    alignas(64) uint32_t run[TileGatherLimit];
    GatherTileRows(pixels, pitch, width, height, 0, skip, run);
    return XXH3_64bits(run, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}
