#include "graphics/frame_capture.h"

// Placeholder until the graphics module lands.
int CaptureBackBuffer(const char*) { return 0; }
uint32_t BackBufferPixel(int, int) { return 0; }
