// The test's own screen: the sent areas of the window's surface copied onto
// it, as the window system would, its pixels starting as a colour no frame has.
#include "tests/quality/shown_screen.h"

bool CaptureShown(SDL_Window* window, const Rect* areas, int count, ShownScreen* screen) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    if (surface->w != screen->width || surface->h != screen->height) {
        screen->width = surface->w;
        screen->height = surface->h;
        screen->pixels.assign(static_cast<size_t>(surface->w) * surface->h, 0xFF00FF00u);
    }
    for (int i = 0; i < count; ++i) {
        const Rect& a = areas[i];
        if (a.left < 0 || a.top < 0 || a.right > surface->w || a.bottom > surface->h) return false;
        for (int y = a.top; y < a.bottom; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            uint32_t* to = screen->pixels.data() + static_cast<size_t>(y) * surface->w;
            for (int x = a.left; x < a.right; ++x) to[x] = row[x] & 0xFFFFFF;
        }
    }
    return true;
}

bool ReadsBackFromTheWindowSystem() {
    return false;
}
