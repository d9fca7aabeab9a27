#include "graphics/display.h"

// Placeholder until the graphics module lands.
int InitDisplay(WindowHandle, const char*) { return 1; }
int CreateDisplaySurfaces(WindowHandle, int, int, int) { return 1; }
void SetClientOffset(int, int) {}
int PresentFrame() { return 0; }
void ReleaseDisplay(WindowHandle) {}
void SetMenuBarPicture(const uint32_t*, int, int) {}
int PresentOverlay(const uint32_t*, int, int, int, int) { return 0; }
int DisplayMagnification() { return 1; }
const char* BitmapFolder() { return ""; }
