#pragma once
// What the surface table and the drawing operations need of the display.
#include "graphics/surface_table.h"

// The surface every frame is composed on; null before set-up and after release.
DisplaySurface* BackBuffer();
// True between InitDisplay and ReleaseDisplay.
bool DisplayIsOpen();
// The back buffer was made anew or let go: no black fill is waiting on it.
void ForgetPendingFills();
