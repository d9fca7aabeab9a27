#pragma once
// The display's state, kept below all that reads it: the surface table, the
// bitmap loader and the drawing read it here, and display.cpp alone sets it
// up and lets it go.
#include <string>

#include "graphics/presentation_scale.h"
#include "platform/window_handle.h"

struct DisplaySurface;

struct DisplayState {
    bool open;
    WindowHandle window;
    DisplaySurface* backBuffer;
    int clientX, clientY;
    PresentationLayout layout;
    int width, height;
    int magnification;
    // No length limit: a joined path of any length the system accepts is read.
    std::string bitmapFolder;
};
// The one display, for display.cpp to set up and let go.
DisplayState& TheDisplay();

// The surface every frame is composed on; null before set-up and after release.
DisplaySurface* BackBuffer();
// True between InitDisplay and ReleaseDisplay.
bool DisplayIsOpen();
// Display pixels per playfield pixel, and the folder of the loose bitmap files.
int DisplayMagnification();
const char* BitmapFolder();
