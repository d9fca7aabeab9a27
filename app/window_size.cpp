/*
 * Sizes the window in whole multiples of the picture and keeps the presentation layout in step
 * with what SDL reports. SDL is asked for sizes in points while layouts are in real pixels, and
 * LayoutFor measures the ratio between the two afresh. A change of size, full screen or menu bar
 * ends in UpdateWindowLayout, which sets a new layout only when it differs from the current one.
 * The ratio, the frame and the bar's state are shared through sizing, without a lock.
 */
#include "app/window_size.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/centring.h"
#include "app/window.h"
#include "graphics/display.h"

namespace {
struct Frame {
    int top, left, bottom, right;
};

struct WindowSizeState {
    int scale;
    double pixelsPerPoint;
    Frame frame;  // the window manager's frame, as last seen in a window
    bool barShown;
    bool barHeld;
    int pointerY;
};
// The pointer starts over a million pixels down, so letting go of the bar before any pointer
// report does not count as being at the top edge.
WindowSizeState sizing{1, 1.0, {}, false, false, 1 << 20};

SDL_Window* AsSdl(WindowHandle window) {
    return static_cast<SDL_Window*>(window);
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameLayout(const PresentationLayout& a, const PresentationLayout& b) {
    return a.scale == b.scale && a.outputWidth == b.outputWidth &&
           a.outputHeight == b.outputHeight && SameRect(a.field, b.field) && SameRect(a.bar, b.bar);
}

// The client size in points that shows the picture at scale in real pixels.
int Points(int pixels, double pixelsPerPoint) {
    // Rounded up so the picture never lacks a pixel: 640 pixels at 1.5 per point are 426.67, so
    // 427 points. The tiny subtraction keeps a quotient that is whole but for rounding error from
    // gaining a point.
    return static_cast<int>(std::ceil(pixels / pixelsPerPoint - 1e-9));
}

// A failed query or a top border of zero leaves the last frame seen in place.
void ReadFrame(SDL_Window* window) {
    Frame frame{};
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) ==
            0 &&
        frame.top > 0)
        sizing.frame = frame;
}

// SDL applies size and full-screen changes as the window manager answers;
// wait briefly for the answer, so the picture is laid out for the new size
// before the next presentation.
template <typename Done>
void AwaitWindow(Done done) {
    // Tested first, so a change already made costs no wait; otherwise it gives up after 60 tries
    // of 5 ms, about 300 ms.
    for (int attempt = 0; attempt < 60 && !done(); ++attempt) {
        SDL_PumpEvents();
        SDL_Delay(5);
    }
}

bool UsableArea(SDL_Window* window, SDL_Rect* usable) {
    const int display = SDL_GetWindowDisplayIndex(window);
    return SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, usable) == 0;
}

PresentationLayout LayoutFor(SDL_Window* window) {
    int pixelWidth = 0, pixelHeight = 0, width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    SDL_GetWindowSize(window, &width, &height);
    if (width > 0 && pixelWidth > 0)
        sizing.pixelsPerPoint = static_cast<double>(pixelWidth) / width;
    // Returns before ReadFrame, so the frame seen in a window is still there for
    // FittingWindowScale.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
        return FullScreenLayout(pixelWidth, pixelHeight, MenuBarHeight, sizing.barShown);
    ReadFrame(window);
    return WindowLayout(pixelWidth, pixelHeight, MenuBarHeight);
}

// The bar's lower edge while it is shown, in output pixels.
int ShownBarBottom() {
    const PresentationLayout& now = CurrentPresentationLayout();
    return FullScreenLayout(now.outputWidth, now.outputHeight, MenuBarHeight, true).bar.bottom;
}
}  // namespace

int LargestWindowScale(int usableWidth, int usableHeight, int frameWidth, int frameHeight,
                       int percent, double pixelsPerPoint) {
    if (pixelsPerPoint <= 0) pixelsPerPoint = 1;
    for (int s = MaxWindowScale; s > 1; --s) {
        const long width = Points(PlayfieldWidth * s, pixelsPerPoint) + frameWidth;
        const long height =
            Points((PlayfieldHeight + MenuBarHeight) * s, pixelsPerPoint) + frameHeight;
        // Compared as products, so no fraction is lost: a width of 1300 in 1440 usable at 90
        // percent gives 130000 against 129600 and is refused.
        if (width * 100 <= long{usableWidth} * percent &&
            height * 100 <= long{usableHeight} * percent)
            return s;
    }
    // Not tested: 1x is the answer even where it does not fit.
    return 1;
}

// Opening and staying open have different limits: with the lower edge at 40, a pointer at 25 keeps
// a shown bar but does not open a hidden one, which takes row 0.
bool MenuBarShownAfter(bool shown, bool held, int pointerY, int barBottom) {
    return held || pointerY <= 0 || (shown && pointerY < barBottom);
}

int FittingWindowScale(WindowHandle window, int percent) {
    if (!window) return 1;
    SDL_Window* sdl = AsSdl(window);
    SDL_Rect usable;
    if (!UsableArea(sdl, &usable)) return 1;
    if (!(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN)) ReadFrame(sdl);
    const Frame& f = sizing.frame;
    return LargestWindowScale(usable.w, usable.h, f.left + f.right, f.top + f.bottom, percent,
                              sizing.pixelsPerPoint);
}

// Full screen and maximising are undone before position and size are read, as those must be the
// plain window's. Without a window the scale is still stored.
void SetWindowScale(WindowHandle window, int scale) {
    sizing.scale = std::clamp(scale, 1, MaxWindowScale);
    if (!window) return;
    SDL_Window* sdl = AsSdl(window);
    LayoutFor(sdl);  // the pixels per point
    // Never smaller than the picture at 1x.
    SDL_SetWindowMinimumSize(sdl, Points(PlayfieldWidth, sizing.pixelsPerPoint),
                             Points(PlayfieldHeight + MenuBarHeight, sizing.pixelsPerPoint));
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) SetFullScreen(window, false);
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) {
        SDL_RestoreWindow(sdl);
        AwaitWindow([sdl] { return !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED); });
    }
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    const int newWidth = Points(PlayfieldWidth * sizing.scale, sizing.pixelsPerPoint);
    const int newHeight =
        Points((PlayfieldHeight + MenuBarHeight) * sizing.scale, sizing.pixelsPerPoint);
    SDL_SetWindowSize(sdl, newWidth, newHeight);
    SDL_Rect usable;
    if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN) && UsableArea(sdl, &usable)) {
        const Frame& f = sizing.frame;
        const Rect work{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        // SDL places the client area, so the frame is added for centring and taken off after: a
        // client at 100,100 with a frame of 4 left and 30 top has its outer corner at 96,70.
        const Rect was{x - f.left, y - f.top, x + width + f.right, y + height + f.bottom};
        const WindowPlace place =
            CentredPosition(work, was, newWidth + f.left + f.right, newHeight + f.top + f.bottom);
        SDL_SetWindowPosition(sdl, place.x + f.left, place.y + f.top);
        AwaitWindow([sdl, newWidth, newHeight] {
            int w = 0, h = 0;
            SDL_GetWindowSize(sdl, &w, &h);
            return w == newWidth && h == newHeight;
        });
    }
    UpdateWindowLayout(window);
}

int WindowScale() {
    return sizing.scale;
}

void SetFullScreen(WindowHandle window, bool on) {
    if (!window) return;
    SDL_Window* sdl = AsSdl(window);
    if (((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0) == on) return;
    // Read before the switch, as the wait below ends at the first size that differs.
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    sizing.barShown = false;
    SDL_SetWindowFullscreen(sdl, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    AwaitWindow([sdl, width, height] {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        return w != width || h != height;
    });
    UpdateWindowLayout(window);
}

bool IsFullScreen() {
    SDL_Window* sdl = AsSdl(MainWindow());
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool UpdateWindowLayout(WindowHandle window) {
    if (!window) return false;
    const PresentationLayout layout = LayoutFor(AsSdl(window));
    if (SameLayout(layout, CurrentPresentationLayout())) return false;
    SetPresentationLayout(layout);
    return true;
}

LayoutPoint OutputPoint(int x, int y) {
    // Floored, as a cast alone would round negative points towards the picture: at 1.5 pixels per
    // point, 3 gives 4 and -1 gives -2.
    const double r = sizing.pixelsPerPoint;
    return {static_cast<int>(std::floor(x * r)), static_cast<int>(std::floor(y * r))};
}

bool TrackPointerForMenuBar(int outputY) {
    // Kept even in a window, since HoldMenuBar decides again from it.
    sizing.pointerY = outputY;
    if (!IsFullScreen()) return false;
    const bool shown =
        MenuBarShownAfter(sizing.barShown, sizing.barHeld, outputY, ShownBarBottom());
    if (shown == sizing.barShown) return false;
    sizing.barShown = shown;
    return UpdateWindowLayout(MainWindow());
}

void HoldMenuBar(bool hold) {
    sizing.barHeld = hold;
    TrackPointerForMenuBar(sizing.pointerY);
}
