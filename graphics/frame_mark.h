#pragma once
// A mark shown over the frames as they are presented (the REPLAY mark while
// a replay plays), never composed into them: it is put on the back buffer
// just before a presentation is made ready and taken off, with what it
// covered, once the frame is handed over. A frame's pixels, and so its hash,
// are the game's alone, and a back buffer without a window shows no mark.
#include "graphics/rect.h"
#include "graphics/surface_slots.h"

inline constexpr int FrameMarkPieces = 4;

// Pictures of a table surface, keyed as every copy, at playfield points.
struct FrameMarkPiece {
    SurfaceId id;
    Rect source;
    int x, y;
};

// Shows the pieces (up to FrameMarkPieces, each wholly on the back buffer)
// from the next presentation on, until ClearFrameMark. The memory for what
// they cover is had here, never while presenting; false when there is none.
bool SetFrameMark(const FrameMarkPiece* pieces, int count);
void ClearFrameMark();
// Grows with every SetFrameMark and ClearFrameMark, so one who set the mark
// can tell that another has put their own in its place since.
uint32_t FrameMarkSerial();

// For the display: around each presentation. Putting on twice, or taking off
// while it is not on, does nothing.
void PutFrameMarkOn();
void TakeFrameMarkOff();
// The back buffer is let go: the mark forgets it.
void ForgetFrameMark();
