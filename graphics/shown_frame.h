#pragma once
// What the window shows of the back buffer, kept so that a presentation sends
// only what differs. Every write to the back buffer notes the tiles of a
// 20 x 15 grid it touches; presenting compares those tiles alone with the
// copy of the frame shown last and hands back a few rectangles that hold every
// pixel that differs and little else (about a third of the tiles written come out as they
// were). The copy is made at load; nothing is allocated while presenting.
//
// Plain bookkeeping on 0x00RRGGBB pixels; the presenter sends the rectangles.
#include <cstdint>
#include <vector>

#include "graphics/rect.h"

inline constexpr int ShownColumns = 20;
inline constexpr int ShownRows = 15;
// At most this many rectangles a presentation; more are merged.
inline constexpr int ShownAreaCapacity = 24;
// Two areas are merged when the merged one sends at most this many window
// pixels that neither holds: enlarging and sending cost grows with the scale
// squared, a rectangle more costs the window system a request.
inline constexpr int ShownWindowWaste = 1024;

struct ShownFrame {
    int width, height;          // the back buffer's
    int tileWidth, tileHeight;  // the grid covers it
    bool known;                 // pixels is what the window shows of the back buffer
    bool written[ShownRows][ShownColumns];
    std::vector<uint32_t> pixels;  // width x height, the frame shown last
};

// For a back buffer of width x height; nothing known of what is shown.
void ResetShownFrame(ShownFrame* shown, int width, int height);
// The back buffer was written in area (its pixels; clipped to it).
void NoteWritten(ShownFrame* shown, Rect area);
// The window shows something else than the back buffer (an overlay, a picture
// of the renderer's): the next presentation sends the whole window.
void ForgetShown(ShownFrame* shown);
// True when the back buffer was written since its areas were last taken.
bool WrittenSinceTaken(const ShownFrame* shown);
// The whole frame (rows pitch pixels apart) was sent.
void TakeWholeFrame(ShownFrame* shown, const uint32_t* frame, int pitch);
// The areas of the frame that differ from the one shown, in back buffer
// pixels, at most capacity of them, taken as shown; 0 when nothing differs.
// Each tile written gives the box of its pixels that differ; boxes merge when
// that wastes little in the window, where each back buffer pixel is scale x
// scale. Only while shown->known.
int TakeChangedAreas(ShownFrame* shown, const uint32_t* frame, int pitch, int scale, Rect* areas,
                     int capacity);
