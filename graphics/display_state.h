#pragma once
// What the surface table and the drawing operations need of the display.
#include "graphics/surface_table.h"

// The surface every frame is composed on; null before set-up and after release.
DisplaySurface* BackBuffer();
// True between InitDisplay and ReleaseDisplay.
bool DisplayIsOpen();
// The back buffer was made anew or let go: no drawing is waiting on it and
// nothing is known of what it holds.
void ForgetPendingFills();
// A table surface is about to be written, made or let go: the drawing that
// reads it is made first, and the next frame is drawn whole.
void SurfaceAboutToChange();
