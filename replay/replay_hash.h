#pragma once
// The replay hash: 64 bits over a game's records and pixels, computed the same
// way on every platform (fixed word order and width, no floating point).
//
// A value is mixed in as little-endian 64-bit words: each word is xored into
// the state, multiplied by an odd constant and rotated. A tile of pixels goes
// row after row, four words at a time, into four such states that are folded
// together at the end of the tile, so a whole frame costs a fraction of its
// copy.
#include <cstddef>
#include <cstdint>

#include "graphics/rect.h"

inline constexpr uint64_t ReplayHashStart = 0xCBF29CE484222325ull;  // FNV's offset basis

uint64_t HashWord(uint64_t state, uint64_t word);
// The 32-bit values one after another, each as a word of its own.
uint64_t HashValues(uint64_t state, const int32_t* values, size_t count);
// A tile of pixels of 0x00RRGGBB (the top byte is left out): height rows of
// width values, pitch values from one row to the next. Pixels inside skip (in
// the tile's own coordinates) count as 0. Format 2's tiles, through the chains
// above.
uint64_t HashPixelTile(uint64_t state, const uint32_t* pixels, size_t pitch, int width, int height,
                       Rect skip);
// The same tile for format 3: XXH3's 64-bit hash (seed 0) of its values, each
// 0x00RRGGBB as a little-endian 32-bit word, row after row with no gaps, those
// inside skip as 0. A well-kept hash that takes 32 bytes a step in vector
// registers where the processor has them, with the same value everywhere.
uint64_t HashPixelTileXxh3(const uint32_t* pixels, size_t pitch, int width, int height, Rect skip);
// The bytes as little-endian words, the last one padded with zeros and the
// count mixed in after them: the file's checksum.
uint64_t HashBytes(uint64_t state, const unsigned char* bytes, size_t count);
// The final avalanche, so that every bit of the state reaches every bit shown.
uint64_t FinishHash(uint64_t state);
