#pragma once
// The display: the back buffer every frame is composed on, and its
// presentation in the window's client area.
#include <cstdint>

#include "graphics/presentation_scale.h"
#include "platform/window_handle.h"

// Opens the display for the window (null: no window, for tests and tools) and
// keeps the folder for loose bitmap files. 1 on success, 0 when it cannot be opened.
int InitDisplay(WindowHandle window, const char* folder);
// Makes the back buffer (black) and the presentation path. 1 on success, 0 on failure.
int CreateDisplaySurfaces(WindowHandle window, int width, int height, int magnification);
// Why the last InitDisplay or CreateDisplaySurfaces that failed did: the
// display service's own words where it was the one that failed.
const char* DisplayFailureReason();
// Where the client area lies inside the window; the picture goes below the
// menu bar. Also puts the presentation back to today's: nothing enlarged.
void SetClientOffset(int x, int y);
// Where the picture and the menu bar land on the window from now on, and
// where they land now (the window layer maps the mouse by it).
void SetPresentationLayout(const PresentationLayout& layout);
const PresentationLayout& CurrentPresentationLayout();
// Does all of the next PresentFrame's work that can be done before its
// moment (comparing with the frame shown, enlarging), so that PresentFrame
// then only hands the frame to the window system. Nothing is shown.
void PrepareFrame();
// Copies the back buffer into the window. 1 when a presentation was attempted,
// 0 without a display or window.
int PresentFrame();
// Shows the frame composed last again, as it stands, where the window was
// uncovered. Not a game frame: the present observer is not told. 1 when a
// presentation was attempted, 0 without a display or window.
int RepaintFrame();
// Called at the end of every presentation PresentFrame makes (null: none), so
// benchmarks can time the frames and see what each one showed.
void SetPresentObserver(void (*observer)());
void ReleaseDisplay(WindowHandle window);

// The window's chrome, drawn by app/ as 0x00RRGGBB pixels. The menu bar
// picture (width x MenuBarHeight) sits above the playfield on every presentation.
void SetMenuBarPicture(const uint32_t* pixels, int width, int height);
// Presents the last composed frame with a picture on top at (x, y) of the
// playfield (an open menu, the About box); pixels of value 0xFF000000 and above
// are left out. Used only while the game stands still.
int PresentOverlay(const uint32_t* pixels, int x, int y, int width, int height);
