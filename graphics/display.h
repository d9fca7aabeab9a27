#pragma once
// The display: the back buffer every frame is composed on, and its
// presentation in the window's client area.
#include <cstdint>

#include "platform/window_handle.h"

inline constexpr int PlayfieldWidth = 640;
inline constexpr int PlayfieldHeight = 480;

// Opens the display for the window (null: no window, for tests and tools) and
// keeps the folder for loose bitmap files. 1 on success, 0 when it cannot be opened.
int InitDisplay(WindowHandle window, const char* folder);
// Makes the back buffer (black) and the presentation path. 1 on success, 0 on failure.
int CreateDisplaySurfaces(WindowHandle window, int width, int height, int magnification);
// Where the client area lies inside the window; the picture goes below the menu bar.
void SetClientOffset(int x, int y);
// Copies the back buffer into the window. 1 when a presentation was attempted,
// 0 without a display or window.
int PresentFrame();
void ReleaseDisplay(WindowHandle window);

int DisplayMagnification();
const char* BitmapFolder();
