#pragma once
// Black fills of the back buffer that nothing has needed yet. Every frame
// begins by clearing the screen and then copies a picture over most of it;
// a keyed copy onto black gives the same pixels as a plain copy (the key and
// black are both pixel value 0), so the clear is only made where the frame
// leaves it showing, or where a keyed copy needs black beneath it.
//
// Plain bookkeeping of rectangles in display pixels; the caller's fill
// function makes an area black when it must be.
#include "graphics/rect.h"

inline constexpr int PendingFillCapacity = 8;

struct PendingFills {
    int count;
    Rect areas[PendingFillCapacity];  // disjoint, none empty
};

using BlackFill = void (*)(Rect area);

// The index of the area that wholly holds r (not empty), or -1.
int PendingAreaHolding(const PendingFills& pending, Rect r);
// r is about to be written whole: it stops being pending. What is left of an
// area it cuts stays pending, or is filled at once when there is no room.
void DropPending(PendingFills* pending, Rect r, BlackFill fill);
// r is about to be drawn on as it stands: its pending parts are filled now.
void SettlePending(PendingFills* pending, Rect r, BlackFill fill);
// Every pending area is filled now.
void SettleAllPending(PendingFills* pending, BlackFill fill);
// r (inside the back buffer, not empty) is cleared to black: pending from now
// on, or filled at once when there is no room.
void AddPending(PendingFills* pending, Rect r, BlackFill fill);
