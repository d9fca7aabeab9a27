#include "replay/replay_hash.h"

#include <algorithm>

#include "replay/tile_gather.h"
#include "replay/xxh3_run.h"

// XXH3 compiled in here, nothing linked (the same on every platform): the
// streaming form for tiles larger than the gathered run.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {
constexpr uint64_t Prime = 0x100000001B3ull * 0x9E3779B97F4A7C15ull | 1u;
constexpr uint64_t LanePrimes[4] = {0x9E3779B185EBCA87ull, 0xC2B2AE3D27D4EB4Full,
                                    0x165667B19E3779F9ull, 0x85EBCA77C2B2AE63ull};
constexpr uint64_t PixelMask = 0x00FFFFFF00FFFFFFull;

uint64_t Rotate(uint64_t value, int by) {
    return value << by | value >> (64 - by);
}

uint64_t Pair(const uint32_t* p) {
    return (uint64_t{p[0]} | uint64_t{p[1]} << 32) & PixelMask;
}
}  // namespace

uint64_t HashWord(uint64_t state, uint64_t word) {
    return Rotate((state ^ word) * Prime, 29);
}

uint64_t HashValues(uint64_t state, const int32_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i) state = HashWord(state, static_cast<uint32_t>(values[i]));
    return state;
}

uint64_t HashPixelTile(uint64_t state, const uint32_t* pixels, size_t pitch, int width, int height,
                       Rect skip) {
    uint64_t lane[4] = {state, ~state, Rotate(state, 16), Rotate(state, 48)};
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + pitch * static_cast<size_t>(y);
        const bool skipped = y >= skip.top && y < skip.bottom && skip.left < skip.right;
        int x = 0;
        if (!skipped) {
            // Four independent chains of multiplications keep the processor busy.
            for (; x + 8 <= width; x += 8) {
                for (int i = 0; i < 4; ++i)
                    lane[i] = Rotate((lane[i] ^ Pair(row + x + 2 * i)) * LanePrimes[i], 31);
            }
        }
        // The row's tail, or a row that meets the area left out, a pixel at a time.
        for (; x < width; ++x) {
            const bool out = skipped && x >= skip.left && x < skip.right;
            lane[0] = HashWord(lane[0], out ? 0u : row[x] & 0x00FFFFFFu);
        }
    }
    for (int i = 0; i < 4; ++i) state = HashWord(state, lane[i]);
    return state;
}

uint64_t HashPixelTileXxh3(const uint32_t* pixels, size_t pitch, int width, int height, Rect skip) {
    if (width <= 0 || height <= 0) return XXH3_64bits(nullptr, 0);
    skip.left = std::clamp(skip.left, 0, width);
    skip.right = std::clamp(skip.right, skip.left, width);
    const size_t wide = static_cast<size_t>(width);
    // Chosen at the first tile, whatever order the program's start runs in.
    static const TileXxh3Function tileXxh3 = ChooseTileXxh3();
    if (wide * static_cast<size_t>(height) <= TileGatherLimit)
        return tileXxh3(pixels, pitch, width, height, skip);
    // A larger tile (a back buffer made larger) in runs of whole rows, or of
    // parts of a row wider than a run; XXH3's streaming form takes them to the
    // value of the whole at one go.
    static uint32_t run[TileGatherLimit];
    XXH3_state_t state;
    XXH3_INITSTATE(&state);
    XXH3_64bits_reset(&state);
    const size_t rowsAtOnce = TileGatherLimit / wide;
    for (int y = 0; y < height;) {
        if (rowsAtOnce == 0) {
            for (int x = 0; x < width; x += static_cast<int>(TileGatherLimit)) {
                const int part = std::min(width - x, static_cast<int>(TileGatherLimit));
                const Rect shifted{std::clamp(skip.left - x, 0, part), skip.top,
                                   std::clamp(skip.right - x, 0, part), skip.bottom};
                GatherTileRows(pixels + pitch * static_cast<size_t>(y) + x, pitch, part, 1, y,
                               shifted, run);
                XXH3_64bits_update(&state, run, static_cast<size_t>(part) * 4);
            }
            ++y;
            continue;
        }
        const int rows = std::min(height - y, static_cast<int>(rowsAtOnce));
        GatherTileRows(pixels + pitch * static_cast<size_t>(y), pitch, width, rows, y, skip, run);
        XXH3_64bits_update(&state, run, wide * static_cast<size_t>(rows) * 4);
        y += rows;
    }
    return XXH3_64bits_digest(&state);
}

uint64_t HashBytes(uint64_t state, const unsigned char* bytes, size_t count) {
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = word << 8 | bytes[i + b];
        state = HashWord(state, word);
    }
    uint64_t tail = 0;
    for (size_t b = count; b > i; --b) tail = tail << 8 | bytes[b - 1];
    return HashWord(HashWord(state, tail), count);
}

uint64_t FinishHash(uint64_t state) {
    state ^= state >> 33;
    state *= 0xFF51AFD7ED558CCDull;
    state ^= state >> 33;
    state *= 0xC4CEB9FE1A85EC53ull;
    state ^= state >> 33;
    return state;
}
