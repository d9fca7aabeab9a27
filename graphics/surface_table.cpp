#include "graphics/surface_table.h"

#include <cstring>
#include <new>

#include "graphics/bitmap_load.h"
#include "graphics/display_state.h"
#include "graphics/drawing.h"
#include "graphics/sdl_surfaces.h"

namespace {
// Negative ids are refused too: they would index in front of the table.
bool ValidId(SurfaceId id) {
    return id >= 0 && id < SurfaceCount;
}

// Null when memory runs out.
char* CopyName(const char* name) {
    const size_t length = std::strlen(name);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy) std::memcpy(copy, name, length + 1);
    return copy;
}

// Every table surface is copied onto the back buffer only; its first copy's
// set-up (and run-length encoding, after every write) is done here at load
// rather than in the first frame that draws it.
void PrepareCopies(DisplaySurface* surface) {
    PrepareServiceCopies(surface, BackBuffer());
}

DisplaySurface* NewTableSurface(int width, int height) {
    const int m = DisplayMagnification();
    return CreateServiceSurface(width * m, height * m, true);
}
}  // namespace

// Slots are filled only on an open display, whose set-up empties the table.
int LoadSurfaceBitmap(const char* name, SurfaceId id, int fromFile) {
    if (!DisplayIsOpen() || !ValidId(id) || SurfaceTable[id].surface) return 0;
    SurfaceAboutToChange();
    DisplaySurface* picture = LoadBitmapPicture(name, fromFile);
    if (!picture) return 0;
    const int width = ServiceSurfaceWidth(picture), height = ServiceSurfaceHeight(picture);
    DisplaySurface* surface = NewTableSurface(width, height);
    if (!surface) {
        ReleaseServiceSurface(picture);
        return 0;
    }
    CopyBitmapOnto(surface, picture, DisplayMagnification());
    ReleaseServiceSurface(picture);
    char* copy = CopyName(name);
    if (!copy) {
        // A slot always knows where its picture came from; without the name it stays free.
        ReleaseServiceSurface(surface);
        return 0;
    }
    SurfaceTable[id] = SurfaceRecord{fromFile ? 1 : 0, copy, surface, width, height, !fromFile};
    PrepareCopies(surface);
    return 1;
}

int ReloadSurfaceBitmap(const char* name, SurfaceId id, int fromFile) {
    if (!ValidId(id) || !SurfaceTable[id].surface) return 0;
    // The round's background put back at the start of a game that has it
    // already: a built-in picture is the same bytes every time (a loose file
    // may have changed on the disk, so it is always read).
    const SurfaceRecord& now = SurfaceTable[id];
    if (!fromFile && name && now.asLoaded && now.name && std::strcmp(now.name, name) == 0) return 1;
    SurfaceAboutToChange();
    DisplaySurface* picture = LoadBitmapPicture(name, fromFile);
    if (!picture) return 0;
    SurfaceRecord& record = SurfaceTable[id];
    // The new picture at its own size over the old surface; the record keeps its size.
    CopyBitmapOnto(record.surface, picture, DisplayMagnification());
    ReleaseServiceSurface(picture);
    char* copy = CopyName(name);
    if (!copy) {
        ReleaseSurface(id);
        return 0;
    }
    delete[] record.name;
    record.name = copy;
    record.fromFile = fromFile ? 1 : 0;
    record.asLoaded = !fromFile;
    PrepareCopies(record.surface);
    return 1;
}

int CreateBlankSurface(int width, int height, SurfaceId id) {
    if (!DisplayIsOpen() || !ValidId(id) || SurfaceTable[id].surface) return 0;
    SurfaceAboutToChange();
    DisplaySurface* surface = NewTableSurface(width, height);
    if (!surface) return 0;
    SurfaceTable[id] = SurfaceRecord{0, nullptr, surface, width, height, false};
    return 1;
}

void ReleaseSurface(SurfaceId id) {
    if (!ValidId(id) || !SurfaceTable[id].surface) return;
    SurfaceAboutToChange();
    delete[] SurfaceTable[id].name;
    ReleaseServiceSurface(SurfaceTable[id].surface);
    SurfaceTable[id] = SurfaceRecord{};
}

void InitSurfaceTable() {
    for (SurfaceRecord& record : SurfaceTable) record = SurfaceRecord{};
}

void ReleaseAllSurfaces() {
    for (SurfaceId id = 0; id < SurfaceCount; ++id) ReleaseSurface(id);
}

namespace {
// Brings one lost slot back: its picture from where it came, or black.
void RefillSlot(SurfaceId id) {
    SurfaceRecord& record = SurfaceTable[id];
    record.asLoaded = false;  // its pixels are gone
    if (record.name) {
        // The reload replaces the stored name, so it reads from a copy of its own.
        char* name = CopyName(record.name);
        if (name) ReloadSurfaceBitmap(name, id, record.fromFile);
        delete[] name;
    } else {
        Rect whole{0, 0, record.width, record.height};
        FillSurface(&whole, 0, id);
    }
}
}  // namespace

// SDL never takes surface memory away, so this finds nothing lost; it keeps
// the whole pass so a display service that does lose surfaces fits in.
int RestoreLostSurfaces() {
    DisplaySurface* back = BackBuffer();
    if (!back) return 0;
    int restored = 0;
    if (ServiceSurfaceIsLost(back)) {
        SurfaceAboutToChange();
        RestoreServiceSurface(back);
        ++restored;
    }
    for (SurfaceId id = 0; id < SurfaceCount; ++id) {
        DisplaySurface* surface = SurfaceTable[id].surface;
        if (!surface || !ServiceSurfaceIsLost(surface)) continue;
        RestoreServiceSurface(surface);
        RefillSlot(id);
        ++restored;
    }
    return restored;
}
