#include "graphics/drawing.h"

#include "graphics/display.h"
#include "graphics/display_service.h"
#include "graphics/display_state.h"
#include "graphics/pending_fill.h"

namespace {
PendingFills pendingFills{};
bool deferFills = true;

void FillBlackNow(Rect area) {
    ServiceColourFill(BackBuffer(), area, 0);
}

// The rule every fill of the back buffer is held to: not empty, wholly inside.
bool FitsBackBuffer(Rect r) {
    DisplaySurface* back = BackBuffer();
    return back && r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 &&
           r.right <= ServiceSurfaceWidth(back) && r.bottom <= ServiceSurfaceHeight(back);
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

void KeyedCopy(int x, int y, Rect source, DisplaySurface* surface) {
    Rect destination{x, y, x + source.right - source.left, y + source.bottom - source.top};
    const Rect to = ScaleRect(destination), from = ScaleRect(source);
    if (deferFills && PendingAreaHolding(pendingFills, to) >= 0) {
        // Wholly onto black: the key would only keep black where black is.
        if (ServicePlainCopy(BackBuffer(), to, surface, from) == 0)
            DropPending(&pendingFills, to, FillBlackNow);
        return;
    }
    SettlePending(&pendingFills, to, FillBlackNow);
    ServiceCopy(BackBuffer(), to, surface, from);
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
    if (deferFills && colour == 0 && FitsBackBuffer(r)) {
        AddPending(&pendingFills, r, FillBlackNow);
        return;
    }
    if (ServiceColourFill(BackBuffer(), r, colour) == 0)
        DropPending(&pendingFills, r, FillBlackNow);
}

void SettleBackBuffer() {
    SettleAllPending(&pendingFills, FillBlackNow);
}

void SetDeferredFills(bool on) {
    SettleBackBuffer();
    deferFills = on;
}

void ForgetPendingFills() {
    pendingFills.count = 0;
}

void FillSurface(const Rect* area, uint32_t colour, SurfaceId id) {
    DisplaySurface* surface = SlotSurface(id);
    if (!surface) return;
    const Rect whole{0, 0, SurfaceTable[id].width, SurfaceTable[id].height};
    ServiceColourFill(surface, ScaleRect(area ? *area : whole), colour);
    // A write drops a keyed surface's run-length encoding; encode it again now.
    PrepareServiceCopies(surface, BackBuffer());
}

uint32_t MakeDisplayColour(uint32_t rgb) {
    DisplaySurface* back = BackBuffer();
    if (!back) return 0xFFFFFFFFu;
    return ServiceMapRgb(back, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
