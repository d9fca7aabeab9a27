#include "graphics/drawing.h"

#include <algorithm>

#include "graphics/display_state.h"
#include "graphics/frame_record.h"
#include "graphics/pending_fill.h"
#include "graphics/sdl_surfaces.h"

namespace {
PendingFills pendingFills{};
bool deferFills = true;
bool retainFrames = true;
FrameRecords records{};
// The back buffer's tiles (the record's grid) written since they were last
// taken; all of them when anything may have changed it without drawing here.
bool touched[RecordRows][RecordColumns];
bool allTouched = true;

void Touch(Rect r) {
    DisplaySurface* back = BackBuffer();
    if (allTouched || !back) return;
    const int tileWidth = RecordTileSpan(ServiceSurfaceWidth(back), RecordColumns);
    const int tileHeight = RecordTileSpan(ServiceSurfaceHeight(back), RecordRows);
    const int lastColumn = std::min((r.right - 1) / tileWidth, RecordColumns - 1);
    const int lastRow = std::min((r.bottom - 1) / tileHeight, RecordRows - 1);
    for (int row = r.top / tileHeight; row <= lastRow; ++row)
        for (int column = r.left / tileWidth; column <= lastColumn; ++column)
            touched[row][column] = true;
}

// Every write to the back buffer goes through these three and is noted, so
// a presentation sends only what was written.
void FillBlackNow(Rect area) {
    NoteWritten(&ShownBackBuffer(), area);
    ServiceColourFill(BackBuffer(), area, 0);
}

// The rule every copy and fill is held to: not empty, wholly inside.
bool FitsSurface(const DisplaySurface* surface, Rect r) {
    return surface && r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 &&
           r.right <= ServiceSurfaceWidth(surface) && r.bottom <= ServiceSurfaceHeight(surface);
}

bool FitsBackBuffer(Rect r) {
    return FitsSurface(BackBuffer(), r);
}

// Ids outside 0 to 63 (negative ones included: they would index in front of
// the table) and free slots draw nothing.
DisplaySurface* SlotSurface(SurfaceId id) {
    if (id < 0 || id >= SurfaceCount) return nullptr;
    return SurfaceTable[id].surface;
}

// Playfield pixels to display pixels.
Rect ScaleRect(Rect r) {
    const int m = DisplayMagnification();
    return Rect{r.left * m, r.top * m, r.right * m, r.bottom * m};
}

// The copy and the fill as they are made, with the black fills of one area
// of the back buffer waiting in pending.
void CopyNow(PendingFills* pending, Rect to, Rect from, DisplaySurface* surface) {
    if (deferFills && PendingAreaHolding(*pending, to) >= 0) {
        // Wholly onto black: the key would only keep black where black is.
        NoteWritten(&ShownBackBuffer(), to);
        if (ServicePlainCopy(BackBuffer(), to, surface, from) == 0)
            DropPending(pending, to, FillBlackNow);
        return;
    }
    SettlePending(pending, to, FillBlackNow);
    NoteWritten(&ShownBackBuffer(), to);
    ServiceCopy(BackBuffer(), to, surface, from);
}

void FillNow(PendingFills* pending, Rect r, uint32_t colour) {
    if (deferFills && colour == 0 && FitsBackBuffer(r)) {
        AddPending(pending, r, FillBlackNow);
        return;
    }
    NoteWritten(&ShownBackBuffer(), r);
    if (ServiceColourFill(BackBuffer(), r, colour) == 0) DropPending(pending, r, FillBlackNow);
}

// One area of a recorded frame, drawn with black fills of its own waiting.
void DrawRecordedArea(const FrameRecord& record, Rect area) {
    Touch(area);
    PendingFills pending{};
    for (int i = 0; i < record.count; ++i) {
        const DrawOperation& op = record.operations[i];
        const Rect to{std::max(op.to.left, area.left), std::max(op.to.top, area.top),
                      std::min(op.to.right, area.right), std::min(op.to.bottom, area.bottom)};
        if (to.left >= to.right || to.top >= to.bottom) continue;
        if (!op.source) {
            FillNow(&pending, to, op.colour);
            continue;
        }
        const int dx = op.from.left - op.to.left, dy = op.from.top - op.to.top;
        const Rect from{to.left + dx, to.top + dy, to.right + dx, to.bottom + dy};
        CopyNow(&pending, to, from, op.source);
    }
    SettleAllPending(&pending, FillBlackNow);
}

// Into the frame's record, which is drawn when the frame is settled; false
// when the record is not in use.
bool Record(const DrawOperation& op) {
    DisplaySurface* back = BackBuffer();
    if (!retainFrames || !back) return false;
    const int width = ServiceSurfaceWidth(back), height = ServiceSurfaceHeight(back);
    if (records.width != width || records.height != height)
        ResetFrameRecords(&records, width, height);
    if (RecordOperation(&records, op)) return true;
    FinishRecordedFrame(&records, DrawRecordedArea);  // full: what is there goes in now
    return RecordOperation(&records, op);
}

void KeyedCopy(int x, int y, Rect source, DisplaySurface* surface) {
    Rect destination{x, y, x + source.right - source.left, y + source.bottom - source.top};
    const Rect to = ScaleRect(destination), from = ScaleRect(source);
    // A copy that does not fit is refused whole either way.
    if (!FitsBackBuffer(to) || !FitsSurface(surface, from)) return;
    if (Record(DrawOperation{surface, to, from, 0})) return;
    Touch(to);
    CopyNow(&pendingFills, to, from, surface);
}
}  // namespace

// Not trimmed: a picture reaching outside the back buffer is refused whole.
void PutSurface(int x, int y, Rect source, SurfaceId id) {
    DisplaySurface* surface = SlotSurface(id);
    if (surface) KeyedCopy(x, y, source, surface);
}

// Trimmed right, left, bottom, top in that order, against the untrimmed size;
// whatever is left empty or inverted is refused by the copy.
void PutSurfaceClipped(Rect clip, int x, int y, Rect source, SurfaceId id) {
    DisplaySurface* surface = SlotSurface(id);
    if (!surface) return;
    Rect s = source;
    const int w = source.right - source.left, h = source.bottom - source.top;
    if (x + w > clip.right) s.right -= x + w - clip.right;
    if (x < clip.left) {
        s.left += clip.left - x;
        x = clip.left;
    }
    if (y + h > clip.bottom) s.bottom -= y + h - clip.bottom;
    if (y < clip.top) {
        s.top += clip.top - y;
        y = clip.top;
    }
    KeyedCopy(x, y, s, surface);
}

void FillBackBuffer(Rect area, uint32_t colour) {
    const Rect r = ScaleRect(area);
    if (!FitsBackBuffer(r)) return;
    if (Record(DrawOperation{nullptr, r, Rect{}, colour})) return;
    Touch(r);  // a black fill left waiting as well: it is made in this area alone
    FillNow(&pendingFills, r, colour);
}

void SettleBackBuffer() {
    FinishRecordedFrame(&records, DrawRecordedArea);
    SettleAllPending(&pendingFills, FillBlackNow);
}

void SetRetainedFrames(bool on) {
    SettleBackBuffer();
    ForgetRecordedFrame(&records);
    retainFrames = on;
}

void SetDeferredFills(bool on) {
    SettleBackBuffer();
    deferFills = on;
}

void ForgetPendingFills() {
    pendingFills.count = 0;
    allTouched = true;
    ResetFrameRecords(&records, 0, 0);
}

void SurfaceAboutToChange() {
    // A recorded copy reads its picture as it is when the frame is drawn.
    SettleBackBuffer();
    ForgetRecordedFrame(&records);
    allTouched = true;  // the back buffer among them, when it is restored
}

void PutSurfaceOnSurface(SurfaceId target, int x, int y, Rect source, SurfaceId id) {
    DisplaySurface* from = SlotSurface(id);
    DisplaySurface* to = SlotSurface(target);
    if (!from || !to || from == to) return;
    const Rect onto{x, y, x + source.right - source.left, y + source.bottom - source.top};
    SurfaceAboutToChange();
    ServiceCopy(to, ScaleRect(onto), from, ScaleRect(source));
    PrepareServiceCopies(to, BackBuffer());
}

void FillSurface(const Rect* area, uint32_t colour, SurfaceId id) {
    DisplaySurface* surface = SlotSurface(id);
    if (!surface) return;
    const Rect whole{0, 0, SurfaceTable[id].width, SurfaceTable[id].height};
    SurfaceAboutToChange();
    SurfaceTable[id].asLoaded = false;
    ServiceColourFill(surface, ScaleRect(area ? *area : whole), colour);
    // A write drops a keyed surface's run-length encoding; encode it again now.
    PrepareServiceCopies(surface, BackBuffer());
}

bool TakeTouchedTiles(bool tiles[RecordRows][RecordColumns]) {
    SettleBackBuffer();
    const bool all = allTouched;
    for (int row = 0; row < RecordRows; ++row)
        for (int column = 0; column < RecordColumns; ++column) {
            tiles[row][column] = all || touched[row][column];
            touched[row][column] = false;
        }
    allTouched = false;
    return all;
}

uint32_t MakeDisplayColour(uint32_t rgb) {
    DisplaySurface* back = BackBuffer();
    if (!back) return 0xFFFFFFFFu;
    return ServiceMapRgb(back, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
