#pragma once
// A frame's drawing on the back buffer, kept as a list and made at the end of
// the frame. A frame that begins by filling the whole back buffer (every game
// frame clears it) owes no pixel to the frame before: inside each tile of a
// grid over the back buffer its pixels follow from the operations that touch
// that tile alone. Where those are the very operations of the frame before,
// on pictures that have not changed since, the back buffer holds the tile's
// pixels already and nothing is drawn there; the rest is drawn in runs of
// neighbouring tiles.
//
// Plain bookkeeping: the caller draws, and says when the back buffer or a
// picture has changed behind the record's back.
#include <cstdint>

#include "graphics/rect.h"

struct DisplaySurface;

struct DrawOperation {
    DisplaySurface* source;  // null: a fill
    Rect to;                 // back buffer pixels: not empty, inside it
    Rect from;               // a copy's area of its source, of the same size
    uint32_t colour;         // a fill's pixel value
};

inline constexpr int RecordColumns = 20;
inline constexpr int RecordRows = 15;
// A tile's width (of extent, count tiles across) or height: the grid covers it.
inline int RecordTileSpan(int extent, int count) {
    return extent > 0 ? (extent + count - 1) / count : 1;
}
inline constexpr int RecordCapacity = 1024;
// More operations than this over one tile: the tile is drawn every frame.
inline constexpr int TileCapacity = 48;

struct TileOperations {
    int count;  // above TileCapacity once it overflowed
    uint16_t indices[TileCapacity];
};

struct FrameRecord {
    int count;
    bool coversWhole;  // the first operation fills the whole back buffer
    DrawOperation operations[RecordCapacity];
    TileOperations tiles[RecordRows][RecordColumns];
};

struct FrameRecords {
    int width, height;          // the back buffer's
    int tileWidth, tileHeight;  // a grid of RecordColumns x RecordRows covers it
    bool previousShown;         // the back buffer holds the previous record's frame
    int current;
    FrameRecord frames[2];
    // While a frame is finished: whether its operation i is the previous
    // frame's operation i, which is what most tiles come down to.
    bool sameAsBefore[RecordCapacity];
};

// Draws every recorded operation that meets area, clipped to it, in order.
using AreaDrawer = void (*)(const FrameRecord& record, Rect area);

// For a back buffer of width x height, nothing recorded and nothing known of
// what it holds.
void ResetFrameRecords(FrameRecords* records, int width, int height);
// Appends an operation to the frame; false when the record is full (draw it
// with FinishRecordedFrame and record again).
bool RecordOperation(FrameRecords* records, const DrawOperation& operation);
// Draws what the record needs drawn and starts the next frame's record. An
// empty record changes nothing.
void FinishRecordedFrame(FrameRecords* records, AreaDrawer draw);
// The back buffer or a picture changed outside the record: the next frame is
// drawn whole.
void ForgetRecordedFrame(FrameRecords* records);
