#include "graphics/display.h"

#include <new>
#include <string>

#include "graphics/display_state.h"
#include "graphics/drawing.h"
#include "graphics/frame_mark.h"
#include "graphics/sdl_presenter.h"
#include "graphics/sdl_surfaces.h"
#include "graphics/surface_table.h"

namespace {
DisplayState& display = TheDisplay();
void (*presentObserver)() = nullptr;
std::string failureReason;  // of the last set-up step that failed

// Notes why a set-up step failed; 0, its result.
int Fail(const char* reason) {
    failureReason = reason && *reason ? reason : "no reason given";
    return 0;
}

void ReleaseBackBuffer() {
    ForgetFrameMark();
    ForgetPendingFills();
    ResetShownFrame(&ShownBackBuffer(), 0, 0);
    ReleaseServiceSurface(display.backBuffer);
    display.backBuffer = nullptr;
}
}  // namespace

int InitDisplay(WindowHandle window, const char* folder) {
    // A second set-up (tests do one per case) first lets go of the last one.
    if (display.open) ReleaseDisplay(display.window);
    // The layout belongs to the window, which may have set it before the display.
    try {
        display = DisplayState{false,          nullptr, nullptr, 0, 0,
                               display.layout, 0,       0,       1, folder ? folder : ""};
    } catch (const std::bad_alloc&) {
        return 0;
    }
    InitSurfaceTable();
    // Without a window there is only the back buffer: tests and tools.
    if (window && !OpenPresenter(window)) return Fail(ServiceErrorText());
    display.open = true;
    display.window = window;
    return 1;
}

// The window was given to InitDisplay; this one only has to agree with it.
int CreateDisplaySurfaces(WindowHandle window, int width, int height, int magnification) {
    display.width = width;
    display.height = height;
    display.magnification = magnification;
    if (!display.open) return Fail("the display is not open");
    if (window != display.window) return Fail("not the window the display was opened for");
    if (magnification < 1) return Fail("a magnification below 1");
    const int displayWidth = width * magnification, displayHeight = height * magnification;
    ReleaseBackBuffer();
    // With a window the frame is composed straight into the presentation texture.
    if (display.window) {
        if (!CreatePresenterTextures(displayWidth, displayHeight)) return Fail(ServiceErrorText());
        display.backBuffer = CreatePresenterBackBuffer();
    } else {
        display.backBuffer = CreateServiceSurface(displayWidth, displayHeight, false);
    }
    if (!display.backBuffer) return Fail(ServiceErrorText());
    ServiceColourFill(display.backBuffer, Rect{0, 0, displayWidth, displayHeight}, 0);
    // Made at load: presenting allocates nothing. The first presentation is whole.
    try {
        ResetShownFrame(&ShownBackBuffer(), displayWidth, displayHeight);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    }
    return 1;
}

void SetClientOffset(int x, int y) {
    display.clientX = x;
    display.clientY = y;
    display.layout = ClientOffsetLayout(x, y);
}

void SetPresentationLayout(const PresentationLayout& layout) {
    display.layout = layout;
    if (display.layout.scale < 1) display.layout.scale = 1;
}

const PresentationLayout& CurrentPresentationLayout() {
    return display.layout;
}

const char* DisplayFailureReason() {
    return failureReason.c_str();
}

void PrepareFrame() {
    if (!display.open || !display.window) return;
    SettleBackBuffer();
    PutFrameMarkOn();
    PrepareServiceFrame(display.backBuffer, display.layout, &ShownBackBuffer());
}

int PresentFrame() {
    if (!display.open || !display.window) return 0;
    SettleBackBuffer();
    PutFrameMarkOn();
    PresentServiceFrame(display.backBuffer, display.layout, &ShownBackBuffer(), false);
    TakeFrameMarkOff();  // the frame's own pixels again, for the next frame's drawing
    RestoreLostSurfaces();
    if (presentObserver) presentObserver();
    return 1;
}

int RepaintFrame() {
    if (!display.open || !display.window) return 0;
    SettleBackBuffer();
    // The window was uncovered: all of it is sent.
    PresentServiceFrame(display.backBuffer, display.layout, &ShownBackBuffer(), true);
    return 1;
}

void SetPresentObserver(void (*observer)()) {
    presentObserver = observer;
}

void SetMenuBarPicture(const uint32_t* pixels, int width, int height) {
    SetPresenterMenuBar(pixels, width, height);
}

int PresentOverlay(const uint32_t* pixels, int x, int y, int width, int height) {
    if (!display.open || !display.window) return 0;
    const int m = display.magnification;
    SettleBackBuffer();
    PresentServiceOverlay(display.backBuffer, display.layout, &ShownBackBuffer(), true, pixels,
                          x * m, y * m, width, height);
    return 1;
}

void ReleaseDisplay(WindowHandle) {
    ClearFrameMark();
    ReleaseAllSurfaces();
    ReleaseBackBuffer();  // before the texture whose memory it may be
    ClosePresenter();
    display.open = false;
    display.window = nullptr;
}
