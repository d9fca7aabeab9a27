#include <SDL.h>

#include "graphics/sdl_presenter_parts.h"

// A frame made ready before its deadline has been compared with the frame
// shown and enlarged into the window's surface already (the presentation ran
// with presenter.readying on and stopped short of the hand-over), so at the
// deadline only the window system's call is left: a wake-up a little late
// then costs nothing more, at any scale.

namespace presenter_parts {
namespace {
// The frame made ready still stands as the window would show it: nothing has
// written the back buffer, moved the picture, drawn the bar or let the
// window's surface go since.
bool ReadyStillHolds(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                     const ShownFrame* shown) {
    const Presenter::Ready& ready = presenter.ready;
    if (!ready.waiting || ready.backBuffer != backBuffer || presenter.wholeNext) return false;
    if (ready.surface != presenter.windowSurface || !SameLayout(layout, presenter.shownLayout))
        return false;
    if (!ready.whole && !shown->known) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(presenter.window, &w, &h);
    return w == ready.windowWidth && h == ready.windowHeight && !WrittenSinceTaken(shown);
}
}  // namespace

// Hands the window's surface to the window system: whole, or the first
// count of sent[]. False when SDL has let the surface go (the window changed,
// even to the same size): nothing was sent.
bool HandOver(bool whole, int count) {
    SDL_Surface* surface = presenter.windowSurface;
    if (whole) {
        if (SDL_UpdateWindowSurface(presenter.window) != 0) return false;
        ShownWhole(surface->w, surface->h);
        return true;
    }
    if (count > 0 && SDL_UpdateWindowSurfaceRects(presenter.window, presenter.sent, count) != 0)
        return false;
    Shown(presenter.sentAreas, count);
    return true;
}

// Hands over what Send found to send, or, while a frame is being made ready,
// keeps it for the hand-over at the deadline. False as HandOver.
bool HandOverOrKeep(const DisplaySurface* backBuffer, ShownFrame* shown, bool whole, int count) {
    if (presenter.readying) {
        int w = 0, h = 0;
        SDL_GetWindowSize(presenter.window, &w, &h);
        presenter.ready =
            Presenter::Ready{true, whole, count, backBuffer, presenter.windowSurface, w, h};
        return true;
    }
    if (HandOver(whole, count)) return true;
    ForgetShown(shown);
    return false;
}

bool HandOverReady(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                   ShownFrame* shown, bool plain, bool* whole) {
    if (!presenter.ready.waiting) return false;
    const bool holds = plain && !*whole && ReadyStillHolds(backBuffer, layout, shown);
    const Presenter::Ready ready = presenter.ready;
    presenter.ready.waiting = false;
    if (holds && HandOver(ready.whole, ready.count)) return true;
    // What was made ready is in the window's surface, not yet shown: all of
    // it goes now, from the frame as it stands.
    ForgetShown(shown);
    *whole = true;
    return false;
}
}  // namespace presenter_parts
