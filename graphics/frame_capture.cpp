/*
 * Hands out the back buffer's pixels as a picture file, a single value or raw rows, in each case
 * after SettleBackBuffer has made the recorded drawing and the waiting black fills, which would
 * otherwise be absent from the result.
 */
#include "graphics/frame_capture.h"

#include "graphics/display_state.h"
#include "graphics/drawing.h"
#include "graphics/sdl_surfaces.h"

int CaptureBackBuffer(const char* path) {
    DisplaySurface* back = BackBuffer();
    if (!back || !path) return 0;
    SettleBackBuffer();
    return SaveServiceSurface(back, path) == 0 ? 1 : 0;
}

uint32_t BackBufferPixel(int x, int y) {
    SettleBackBuffer();
    return ServiceReadPixel(BackBuffer(), x, y);
}

bool ReadBackBufferRows(const uint32_t** pixels, size_t* pitch, int* width, int* height) {
    DisplaySurface* back = BackBuffer();
    if (!back) return false;
    SettleBackBuffer();
    *width = ServiceSurfaceWidth(back);
    *height = ServiceSurfaceHeight(back);
    return ServiceSurfaceRows(back, pixels, pitch);
}
