/*
 * Lays a few pictures over the back buffer and later puts back what was under them. SetFrameMark
 * checks the pieces and makes a surface as large as the area around them; PutFrameMarkOn saves
 * that area and draws, and TakeFrameMarkOff restores it. The single mark is tied to the back
 * buffer it was set for, and its on flag keeps the two calls paired.
 */
#include "graphics/frame_mark.h"

#include "graphics/display_state.h"
#include "graphics/sdl_surfaces.h"
#include "graphics/shown_frame.h"
#include "graphics/surface_slots.h"

namespace {
struct Mark {
    FrameMarkPiece pieces[FrameMarkPieces];
    int count = 0;
    Rect covers{};                       // back buffer pixels: every piece inside
    DisplaySurface* saved = nullptr;     // what the mark covers while it is on
    DisplaySurface* savedFor = nullptr;  // the back buffer it was made for
    bool on = false;
};
Mark mark;
uint32_t serial = 0;

// Only a may be empty: it is the starting value in SetFrameMark, which refuses empty pieces before
// they get here.
Rect Union(Rect a, Rect b) {
    if (IsEmpty(a)) return b;
    return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

Rect Scaled(Rect r) {
    const int m = DisplayMagnification();
    return Rect{r.left * m, r.top * m, r.right * m, r.bottom * m};
}

// At magnification 2, a 16 by 8 source placed at (10, 5) lands on {20, 10, 52, 26}.
Rect Destination(const FrameMarkPiece& piece) {
    return Scaled(Rect{piece.x, piece.y, piece.x + piece.source.right - piece.source.left,
                       piece.y + piece.source.bottom - piece.source.top});
}

Rect Whole(Rect r) {
    return Rect{0, 0, r.right - r.left, r.bottom - r.top};
}
}  // namespace

bool SetFrameMark(const FrameMarkPiece* pieces, int count) {
    // The old mark goes before the new one is checked, so a refused call leaves no mark at all,
    // and the serial has moved on even then.
    TakeFrameMarkOff();
    ClearFrameMark();
    ++serial;
    DisplaySurface* back = BackBuffer();
    if (!back || count < 0 || count > FrameMarkPieces) return false;
    const Rect field{0, 0, ServiceSurfaceWidth(back), ServiceSurfaceHeight(back)};
    Rect covers{};
    for (int i = 0; i < count; ++i) {
        const Rect to = Destination(pieces[i]);
        if (to.left < 0 || to.top < 0 || to.right > field.right || to.bottom > field.bottom ||
            IsEmpty(to))
            return false;
        covers = Union(covers, to);
    }
    mark.saved =
        CreateServiceSurface(covers.right - covers.left, covers.bottom - covers.top, false);
    if (!mark.saved) return false;
    mark.savedFor = back;
    for (int i = 0; i < count; ++i) mark.pieces[i] = pieces[i];
    mark.count = count;
    mark.covers = covers;
    return true;
}

void ClearFrameMark() {
    ++serial;
    // Taking off reads the saved pixels, so it has to come before their surface is released.
    TakeFrameMarkOff();
    if (mark.saved) ReleaseServiceSurface(mark.saved);
    mark = Mark{};
}

uint32_t FrameMarkSerial() {
    return serial;
}

void PutFrameMarkOn() {
    DisplaySurface* back = BackBuffer();
    if (mark.on || mark.count == 0 || !back || back != mark.savedFor) return;
    // Saved before the first piece is drawn; otherwise the mark itself would be put back later.
    ServicePlainCopy(mark.saved, Whole(mark.covers), back, mark.covers);
    for (int i = 0; i < mark.count; ++i) {
        const FrameMarkPiece& piece = mark.pieces[i];
        const int id = piece.id;
        if (id < 0 || id >= SurfaceCount || !SurfaceTable[id].surface) continue;
        ServiceCopy(back, Destination(piece), SurfaceTable[id].surface, Scaled(piece.source));
    }
    NoteWritten(&ShownBackBuffer(), mark.covers);
    mark.on = true;
}

void TakeFrameMarkOff() {
    DisplaySurface* back = BackBuffer();
    if (!mark.on) return;
    // Cleared before the back buffer is compared, so a mark whose back buffer is gone does not
    // stay on.
    mark.on = false;
    if (!back || back != mark.savedFor) return;
    ServicePlainCopy(back, mark.covers, mark.saved, Whole(mark.covers));
    NoteWritten(&ShownBackBuffer(), mark.covers);
}

// The saved surface stays owned by the mark until ClearFrameMark. With savedFor null,
// PutFrameMarkOn does nothing until the mark is set again.
void ForgetFrameMark() {
    mark.on = false;
    mark.savedFor = nullptr;
}
