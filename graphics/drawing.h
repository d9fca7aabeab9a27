#pragma once
// The drawing vocabulary of the game: keyed copies from table surfaces onto
// the back buffer, fills, and colour conversion. A pixel value of 0 (black)
// is transparent in every keyed copy.
#include <cstdint>

#include "graphics/frame_record.h"
#include "graphics/rect.h"
#include "graphics/surface_slots.h"

void PutSurface(int x, int y, Rect source, SurfaceId id);
void PutSurfaceClipped(Rect clip, int x, int y, Rect source, SurfaceId id);
// A black fill of the back buffer waits until something needs those pixels,
// so a frame whose pictures cover what it cleared never clears it at all.
void FillBackBuffer(Rect area, uint32_t colour);
// Makes every waiting black fill now; reading or presenting the back buffer does it first.
void SettleBackBuffer();
// On by default; off, black fills are made at once (for tests and measuring).
void SetDeferredFills(bool on);
// A frame that begins by filling the whole back buffer is drawn when it is
// settled, and only where it differs from the frame before (the back buffer
// still holds that one). On by default; off, everything is drawn at once.
void SetRetainedFrames(bool on);
// A keyed copy of a picture of one table surface onto another at (x, y) of
// it, for pictures the app makes once (a line of text for a frame mark);
// a copy that does not land wholly inside the target is refused.
void PutSurfaceOnSurface(SurfaceId target, int x, int y, Rect source, SurfaceId id);
// area null: the slot's whole picture.
void FillSurface(const Rect* area, uint32_t colour, SurfaceId id);
// rgb as 0x00BBGGRR; the back buffer's pixel value, black 0, or 0xFFFFFFFF without a back buffer.
uint32_t MakeDisplayColour(uint32_t rgb);

// Which tiles of the back buffer (the frame record's grid over it) may have
// changed since the last call, once its drawing is made; true when all of
// them are marked, as anything that writes it other than through these calls
// marks them all (a back buffer made or restored, a picture changed). For the
// one keeper of the back buffer's tile hashes: each call takes the marks.
bool TakeTouchedTiles(bool tiles[RecordRows][RecordColumns]);

// For the display and the surface table. The back buffer was made anew or let
// go: no drawing is waiting on it and nothing is known of what it holds.
void ForgetPendingFills();
// A table surface is about to be written, made or let go: the drawing that
// reads it is made first, and the next frame is drawn whole.
void SurfaceAboutToChange();
