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
