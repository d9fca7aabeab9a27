#include "app/window/window_size.h"

#include <algorithm>
#include <cmath>

#include "app/centring.h"
#include "app/window/full_screen_size.h"
#include "app/window/sdl_window.h"
#include "graphics/display.h"

namespace {
struct WindowSizeState {
    int scale;
    double pixelsPerPoint;
    WindowFrame frame;  // the window manager's frame, as last seen around a window
    bool barShown;
    bool barHeld;
    bool minimumDropped;   // for a full screen smaller than the picture at 1x
    bool maximisedBefore;  // the window the full screen came from was maximised
    int wholeDisplayAsks;  // since the full screen began
    int pointerY;
};
WindowSizeState sizing{1, 1.0, {}, false, false, false, false, 0, 1 << 20};
constexpr int MaxWholeDisplayAsks = 3;
// How many looks (5 ms apart) a change waits for the window manager's answer,
// and what a test that reads the window back waits for after it.
constexpr int UsualPatience = 60;
int patience = UsualPatience;
void (*afterAnswer)() = nullptr;

// The points that hold so many real pixels.
int Points(int pixels, double pixelsPerPoint) {
    return static_cast<int>(std::ceil(pixels / pixelsPerPoint - 1e-9));
}

// Keeps what the window tells of itself: its pixels per point, and its frame
// (a window in full screen has none, but will have it again).
WindowGeometry Look(WindowHandle window) {
    const WindowGeometry g = ReadWindowGeometry(window);
    if (g.width > 0 && g.pixelWidth > 0)
        sizing.pixelsPerPoint = static_cast<double>(g.pixelWidth) / g.width;
    if (!g.fullScreen && g.frame.top > 0) sizing.frame = g.frame;
    return g;
}

// The window manager applies size and full-screen changes when it gets to
// them; wait briefly for its answer, so the picture is laid out for the new
// size before the next presentation.
template <typename Done>
void AwaitWindow(Done done) {
    for (int attempt = 0; attempt < patience && !done(); ++attempt) AwaitWindowManager();
    if (afterAnswer) afterAnswer();
}

PresentationLayout LayoutFor(WindowHandle window) {
    const WindowGeometry g = Look(window);
    if (g.fullScreen)
        return FullScreenLayout(g.pixelWidth, g.pixelHeight, MenuBarHeight, sizing.barShown);
    return WindowLayout(g.pixelWidth, g.pixelHeight, MenuBarHeight);
}

// The client area (points) that holds the picture and the bar at scale.
int ClientWidthAt(int scale) {
    return Points(PlayfieldWidth * scale, sizing.pixelsPerPoint);
}
int ClientHeightAt(int scale) {
    return Points((PlayfieldHeight + MenuBarHeight) * scale, sizing.pixelsPerPoint);
}

// A window is never smaller than the picture at 1x.
void KeepMinimumSize(WindowHandle window) {
    SetWindowMinimumSize(window, ClientWidthAt(1), ClientHeightAt(1));
}

// The window's least size would keep a full screen smaller than it (a 640 x 480
// screen would lose the playfield's last rows). Dropping it resizes the window
// to the size it has, and a window manager may answer that after the full
// screen's own resize and undo it, so it is dropped only where it matters.
bool MinimumExceedsDisplay(WindowHandle window) {
    Rect display;
    return WindowDisplayArea(window, &display) &&
           (ClientWidthAt(1) > display.right - display.left ||
            ClientHeightAt(1) > display.bottom - display.top);
}

bool CoversDisplay(const WindowGeometry& g, const Rect& display) {
    return g.width == display.right - display.left && g.height == display.bottom - display.top;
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
        if (width * 100 <= long{usableWidth} * percent &&
            height * 100 <= long{usableHeight} * percent)
            return s;
    }
    return 1;
}

bool MenuBarShownAfter(bool shown, bool held, int pointerY, int barBottom) {
    return held || pointerY <= 0 || (shown && pointerY < barBottom);
}

int FittingWindowScale(WindowHandle window, int percent) {
    Rect usable;
    if (!window || !WindowUsableArea(window, &usable)) return 1;
    Look(window);
    const WindowFrame& f = sizing.frame;
    return LargestWindowScale(usable.right - usable.left, usable.bottom - usable.top,
                              f.left + f.right, f.top + f.bottom, percent, sizing.pixelsPerPoint);
}

void SetWindowScale(WindowHandle window, int scale) {
    sizing.scale = std::clamp(scale, 1, MaxWindowScale);
    if (!window) return;
    Look(window);
    KeepMinimumSize(window);
    sizing.maximisedBefore = false;  // a size chosen is a plain window of that size
    if (ReadWindowGeometry(window).fullScreen) SetFullScreen(window, false);
    if (ReadWindowGeometry(window).maximised) {
        RestoreMaximisedWindow(window);
        AwaitWindow([window] { return !ReadWindowGeometry(window).maximised; });
    }
    const WindowGeometry was = ReadWindowGeometry(window);
    const int width = ClientWidthAt(sizing.scale);
    const int height = ClientHeightAt(sizing.scale);
    SizeWindowTo(window, width, height);
    Rect work;
    if (was.shown && WindowUsableArea(window, &work)) {
        // Around the same centre, as far as the display allows.
        const WindowFrame& f = sizing.frame;
        const Rect framed{was.x - f.left, was.y - f.top, was.x + was.width + f.right,
                          was.y + was.height + f.bottom};
        const WindowPlace place =
            CentredPosition(work, framed, width + f.left + f.right, height + f.top + f.bottom);
        PlaceWindowAt(window, place.x + f.left, place.y + f.top);
        AwaitWindow([window, width, height] {
            const WindowGeometry now = ReadWindowGeometry(window);
            return now.width == width && now.height == height;
        });
    }
    UpdateWindowLayout(window);
}

int WindowScale() {
    return sizing.scale;
}

void SetWindowManagerWaitForTesting(int looks, void (*settled)()) {
    patience = looks > 0 ? looks : UsualPatience;
    afterAnswer = settled;
}

void SetFullScreen(WindowHandle window, bool on) {
    if (!window) return;
    const WindowGeometry was = ReadWindowGeometry(window);
    if (was.fullScreen == on) return;
    sizing.barShown = false;
    sizing.wholeDisplayAsks = 0;
    if (on) sizing.maximisedBefore = was.maximised;
    if (on && MinimumExceedsDisplay(window)) {
        SetWindowMinimumSize(window, 1, 1);
        sizing.minimumDropped = true;
    }
    SetWindowFullScreenMode(window, on);
    AwaitWindow([window, was] {
        const WindowGeometry now = ReadWindowGeometry(window);
        return now.width != was.width || now.height != was.height;
    });
    if (!on && sizing.minimumDropped) {
        KeepMinimumSize(window);
        sizing.minimumDropped = false;
    }
    // A window maximised before is maximised again: some window managers
    // give a full screen's window back plain.
    if (!on && sizing.maximisedBefore && !ReadWindowGeometry(window).maximised) {
        MaximiseWindow(window);
        AwaitWindow([window] { return ReadWindowGeometry(window).maximised; });
    }
    if (!on) sizing.maximisedBefore = false;
    UpdateWindowLayout(window);
}

bool IsFullScreen() {
    return WindowIsFullScreen(MainWindow());
}

bool UpdateWindowLayout(WindowHandle window) {
    if (!window) return false;
    const PresentationLayout layout = LayoutFor(window);
    if (SameLayout(layout, CurrentPresentationLayout())) return false;
    SetPresentationLayout(layout);
    return true;
}

void WindowSizeChanged(WindowHandle window) {
    const WindowGeometry g = ReadWindowGeometry(window);
    Rect display;
    if (g.fullScreen && sizing.wholeDisplayAsks < MaxWholeDisplayAsks &&
        WindowDisplayArea(window, &display) && !CoversDisplay(g, display) &&
        AskForWholeDisplay(window))
        ++sizing.wholeDisplayAsks;
    UpdateWindowLayout(window);
}

LayoutPoint OutputPoint(int x, int y) {
    const double r = sizing.pixelsPerPoint;
    return {static_cast<int>(std::floor(x * r)), static_cast<int>(std::floor(y * r))};
}

bool TrackPointerForMenuBar(int outputY) {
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
