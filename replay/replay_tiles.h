#pragma once
// The pixels' part of every frame's replay hash: the back buffer as a grid of
// tiles (the frame record's), each with a hash of its own, folded row after
// row, left to right. A tile's hash is made again only when the drawing says
// its pixels may have changed, so a frame that redraws a few tiles hashes a
// few tiles; the value is the same as hashing them all afresh.
#include <cstdint>

#include "graphics/rect.h"

// The frame counter's corner (its two digits at (624, 3)), left out of every
// frame's hash: it counts the wall clock's frames, not the game's.
inline constexpr Rect ReplayUnhashedArea{640 - 16, 3, 640, 3 + 8};

// How a tile's own hash is made: format 2's chains (HashPixelTile) or
// format 3's XXH3 (HashPixelTileXxh3). The fold of the tiles is the same.
enum class TileHash { Chains, Xxh3 };
// The tile hash of a replay format (ReplayOldestFormatVersion and on).
TileHash TileHashOfFormat(uint32_t format);

// The tiles' hashes folded into state; a word of 0 without a back buffer.
uint64_t HashBackBufferTiles(uint64_t state, TileHash kind);
// The same value with every tile hashed now and nothing kept or taken: what
// the kept hashes must always come to.
uint64_t HashBackBufferTilesAfresh(uint64_t state, TileHash kind);
