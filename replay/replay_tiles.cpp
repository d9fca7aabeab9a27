/*
 * Hashes the back buffer tile by tile and folds the tile hashes into the caller's state.
 * HashBackBufferTiles keeps the hashes between calls and remakes those of touched tiles, or all of
 * them when the size or the kind of hash changes. HashBackBufferTilesAfresh neither uses nor
 * alters what is kept, so it can serve as a check on the other.
 */
#include "replay/replay_tiles.h"

#include <algorithm>
#include <cstddef>

#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "graphics/frame_record.h"
#include "replay/replay_hash.h"

namespace {
struct Tiles {
    // 0 by 0 means nothing usable is kept, so the next readable buffer has all its tiles hashed.
    int width = 0, height = 0;  // the back buffer the hashes are of
    TileHash kind = TileHash::Chains;
    uint64_t hash[RecordRows][RecordColumns] = {};
};
Tiles kept;

// The tile's pixels, the frame counter's corner left out.
uint64_t HashTile(TileHash kind, const uint32_t* pixels, size_t pitch, int width, int height,
                  int row, int column) {
    const int tileWidth = RecordTileSpan(width, RecordColumns);
    const int tileHeight = RecordTileSpan(height, RecordRows);
    const int left = column * tileWidth, top = row * tileHeight;
    const int right = std::min(left + tileWidth, width),
              bottom = std::min(top + tileHeight, height);
    // The fold still takes a word for such a tile, so the number of words never depends on the
    // buffer's size.
    if (left >= right || top >= bottom) return ReplayHashStart;  // past a small back buffer's edge
    const Rect& u = ReplayUnhashedArea;
    // The unhashed area cut to this tile and moved to its coordinates. With 32 x 32 tiles, the one
    // at left 608, top 0 gets {16, 3, 32, 11}.
    Rect skip{std::max(u.left, left) - left, std::max(u.top, top) - top,
              std::min(u.right, right) - left, std::min(u.bottom, bottom) - top};
    // A tile clear of the area gives crossed edges, such as left 624 and right 32 for the first
    // one; they become an empty rectangle.
    if (skip.left >= skip.right || skip.top >= skip.bottom) skip = Rect{};
    const uint32_t* corner = pixels + pitch * static_cast<size_t>(top) + left;
    if (kind == TileHash::Xxh3)
        return HashPixelTileXxh3(corner, pitch, right - left, bottom - top, skip);
    return HashPixelTile(ReplayHashStart, corner, pitch, right - left, bottom - top, skip);
}

// HashWord depends on order, so both callers must fold in this same order to agree.
uint64_t Fold(uint64_t state, const uint64_t (&hash)[RecordRows][RecordColumns]) {
    for (const auto& row : hash)
        for (uint64_t tile : row) state = HashWord(state, tile);
    return state;
}
}  // namespace

TileHash TileHashOfFormat(uint32_t format) {
    return format >= 3 ? TileHash::Xxh3 : TileHash::Chains;
}

uint64_t HashBackBufferTiles(uint64_t state, TileHash kind) {
    const uint32_t* pixels = nullptr;
    size_t pitch = 0;
    int width = 0, height = 0;
    bool touched[RecordRows][RecordColumns];
    TakeTouchedTiles(touched);
    if (!ReadBackBufferRows(&pixels, &pitch, &width, &height)) {
        // This frame's touched tiles go unused here, so the kept hashes may be out of date; zero
        // sizes force a full remake next time.
        kept.width = kept.height = 0;
        return HashWord(state, 0);
    }
    // Kept hashes of the other kind (a replay of the other format checked
    // between two of this one) are made again.
    const bool resized = width != kept.width || height != kept.height || kind != kept.kind;
    kept.width = width;
    kept.height = height;
    kept.kind = kind;
    for (int row = 0; row < RecordRows; ++row)
        for (int column = 0; column < RecordColumns; ++column)
            if (resized || touched[row][column])
                kept.hash[row][column] = HashTile(kind, pixels, pitch, width, height, row, column);
    return Fold(state, kept.hash);
}

uint64_t HashBackBufferTilesAfresh(uint64_t state, TileHash kind) {
    const uint32_t* pixels = nullptr;
    size_t pitch = 0;
    int width = 0, height = 0;
    if (!ReadBackBufferRows(&pixels, &pitch, &width, &height)) return HashWord(state, 0);
    uint64_t hash[RecordRows][RecordColumns];
    for (int row = 0; row < RecordRows; ++row)
        for (int column = 0; column < RecordColumns; ++column)
            hash[row][column] = HashTile(kind, pixels, pitch, width, height, row, column);
    return Fold(state, hash);
}
