#include "graphics/pending_fill.h"

#include <algorithm>

namespace {
Rect Overlap(Rect a, Rect b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool Holds(Rect outer, Rect inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// What is left of area without cut: up to four bands, full-width ones above
// and below, then the pieces left and right of the cut.
int Subtract(Rect area, Rect cut, Rect pieces[4]) {
    const Rect in = Overlap(area, cut);
    int n = 0;
    if (in.top > area.top) pieces[n++] = Rect{area.left, area.top, area.right, in.top};
    if (in.bottom < area.bottom) pieces[n++] = Rect{area.left, in.bottom, area.right, area.bottom};
    if (in.left > area.left) pieces[n++] = Rect{area.left, in.top, in.left, in.bottom};
    if (in.right < area.right) pieces[n++] = Rect{in.right, in.top, area.right, in.bottom};
    return n;
}

void Keep(PendingFills* pending, Rect r, BlackFill fill) {
    if (pending->count < PendingFillCapacity)
        pending->areas[pending->count++] = r;
    else
        fill(r);
}

// Replaces area i by what is left of it without cut. The pieces go to the
// end, after every area not looked at yet, and none of them meets cut.
void Cut(PendingFills* pending, int i, Rect cut, BlackFill fill) {
    Rect pieces[4];
    const int n = Subtract(pending->areas[i], cut, pieces);
    pending->areas[i] = pending->areas[--pending->count];
    for (int k = 0; k < n; ++k) Keep(pending, pieces[k], fill);
}
}  // namespace

int PendingAreaHolding(const PendingFills& pending, Rect r) {
    if (IsEmpty(r)) return -1;
    for (int i = 0; i < pending.count; ++i)
        if (Holds(pending.areas[i], r)) return i;
    return -1;
}

void DropPending(PendingFills* pending, Rect r, BlackFill fill) {
    // Downwards, so an area moved into a freed index has been looked at already.
    for (int i = pending->count - 1; i >= 0; --i)
        if (!IsEmpty(Overlap(pending->areas[i], r))) Cut(pending, i, r, fill);
}

void SettlePending(PendingFills* pending, Rect r, BlackFill fill) {
    for (int i = pending->count - 1; i >= 0; --i) {
        const Rect in = Overlap(pending->areas[i], r);
        if (IsEmpty(in)) continue;
        fill(in);
        Cut(pending, i, r, fill);
    }
}

void SettleAllPending(PendingFills* pending, BlackFill fill) {
    for (int i = 0; i < pending->count; ++i) fill(pending->areas[i]);
    pending->count = 0;
}

void AddPending(PendingFills* pending, Rect r, BlackFill fill) {
    DropPending(pending, r, fill);
    Keep(pending, r, fill);
}
