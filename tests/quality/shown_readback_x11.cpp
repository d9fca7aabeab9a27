// The window read back from the X server on the game's own connection, after
// SDL's presentation has synchronised with it: exactly what the screen shows.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/quality/shown_screen.h"

bool CaptureShown(SDL_Window* window, const Rect*, int, ShownScreen* screen) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
    XImage* image =
        XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    screen->width = attributes.width;
    screen->height = attributes.height;
    screen->pixels.resize(static_cast<size_t>(screen->width) * screen->height);
    for (int y = 0; y < screen->height; ++y)
        for (int x = 0; x < screen->width; ++x)
            screen->pixels[static_cast<size_t>(y) * screen->width + x] =
                static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

bool ReadsBackFromTheWindowSystem() {
    return true;
}
