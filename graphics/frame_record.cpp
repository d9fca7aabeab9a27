/*
 * Keeps two frame records, the current one and the one before, and draws only the tiles whose
 * operations differ between them. RecordOperation appends to the current record and lists the
 * operation's index in each tile it meets. FinishRecordedFrame compares the lists tile by tile,
 * passes the changed areas to the drawer and swaps the records. ResetFrameRecords has to come
 * first, as it sets the tile size that the others divide by.
 */
#include "graphics/frame_record.h"

#include <algorithm>

namespace {
// Sources are compared by pointer, so a picture redrawn in the same surface looks unchanged here;
// ForgetRecordedFrame must be called for that. A fill's from is ignored.
bool Same(const DrawOperation& a, const DrawOperation& b) {
    auto same = [](Rect p, Rect q) {
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    };
    return a.source == b.source && a.colour == b.colour && same(a.to, b.to) &&
           (!a.source || same(a.from, b.from));
}

// Order counts as well as content. Equal indices use the answer worked out once per operation;
// unequal ones, as when an operation was added earlier elsewhere in the frame, are compared in
// full. An overflowed tile has an incomplete list and so counts as changed.
bool SameTile(const FrameRecords& records, const FrameRecord& now, const FrameRecord& before,
              int row, int column) {
    const TileOperations& a = now.tiles[row][column];
    const TileOperations& b = before.tiles[row][column];
    if (a.count != b.count || a.count > TileCapacity) return false;
    for (int i = 0; i < a.count; ++i) {
        const int mine = a.indices[i], theirs = b.indices[i];
        if (mine == theirs ? !records.sameAsBefore[mine]
                           : !Same(now.operations[mine], before.operations[theirs]))
            return false;
    }
    return true;
}

void Clear(FrameRecord* record) {
    record->count = 0;
    record->coversWhole = false;
    for (auto& row : record->tiles)
        for (TileOperations& tile : row) tile.count = 0;
}
}  // namespace

void ResetFrameRecords(FrameRecords* records, int width, int height) {
    records->width = width;
    records->height = height;
    records->tileWidth = RecordTileSpan(width, RecordColumns);
    records->tileHeight = RecordTileSpan(height, RecordRows);
    records->previousShown = false;
    records->current = 0;
    for (FrameRecord& frame : records->frames) Clear(&frame);
}

bool RecordOperation(FrameRecords* records, const DrawOperation& operation) {
    FrameRecord& record = records->frames[records->current];
    if (record.count == RecordCapacity) return false;
    const Rect& to = operation.to;
    if (record.count == 0)
        record.coversWhole = !operation.source && to.left <= 0 && to.top <= 0 &&
                             to.right >= records->width && to.bottom >= records->height;
    const auto index = static_cast<uint16_t>(record.count);
    record.operations[record.count++] = operation;
    // Right and bottom are exclusive, hence the minus one: with tiles 32 wide, an operation from
    // 30 to 65 meets columns 0 to 2, and one from 0 to 32 only column 0.
    const int lastColumn = std::min((to.right - 1) / records->tileWidth, RecordColumns - 1);
    const int lastRow = std::min((to.bottom - 1) / records->tileHeight, RecordRows - 1);
    for (int row = to.top / records->tileHeight; row <= lastRow; ++row)
        for (int column = to.left / records->tileWidth; column <= lastColumn; ++column) {
            TileOperations& tile = record.tiles[row][column];
            if (tile.count < TileCapacity) tile.indices[tile.count] = index;
            // Stops at TileCapacity + 1, which is enough to mark the overflow.
            if (tile.count <= TileCapacity) ++tile.count;
        }
    return true;
}

void FinishRecordedFrame(FrameRecords* records, AreaDrawer draw) {
    FrameRecord& record = records->frames[records->current];
    if (record.count == 0) return;
    const FrameRecord& before = records->frames[1 - records->current];
    // Without a first fill over everything, or a known frame underneath, pixels may depend on more
    // than these operations, so all of them are drawn.
    if (!record.coversWhole || !records->previousShown) {
        draw(record, Rect{0, 0, records->width, records->height});
    } else {
        const int common = std::min(record.count, before.count);
        for (int i = 0; i < common; ++i)
            records->sameAsBefore[i] = Same(record.operations[i], before.operations[i]);
        for (int i = common; i < record.count; ++i) records->sameAsBefore[i] = false;
        // Runs of changed tiles along each row, drawn as one area each.
        for (int row = 0; row < RecordRows; ++row) {
            const int top = row * records->tileHeight;
            // Tile sizes are rounded up, so the last rows can lie outside: a height of 20 gives
            // tiles 2 high, and row 10 already starts at the bottom edge.
            if (top >= records->height) break;
            const int bottom = std::min(top + records->tileHeight, records->height);
            bool changed[RecordColumns];
            for (int column = 0; column < RecordColumns; ++column)
                changed[column] = !SameTile(*records, record, before, row, column);
            for (int column = 0; column < RecordColumns;) {
                if (!changed[column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < RecordColumns && changed[column]) ++column;
                // With tiles 32 wide, changed columns 3 and 4 become one area from 96 to 160.
                const int left = first * records->tileWidth;
                const int right = std::min(column * records->tileWidth, records->width);
                if (left < right) draw(record, Rect{left, top, right, bottom});
            }
        }
    }
    // When a full record is finished in mid-frame, the rest of that frame starts without a whole
    // fill, so it is drawn in full and the next frame is too.
    records->previousShown = record.coversWhole;
    records->current = 1 - records->current;
    Clear(&records->frames[records->current]);
}

void ForgetRecordedFrame(FrameRecords* records) {
    records->previousShown = false;
}
