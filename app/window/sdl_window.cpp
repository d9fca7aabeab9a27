#include "app/window/sdl_window.h"

#include <SDL.h>

#include <climits>

#include "app/centring.h"
#include "app/platform_choices.h"
#include "app/window/window_wait.h"
#include "graphics/display.h"

namespace {
struct WindowLayer {
    SDL_Window* window;
};
WindowLayer layer{nullptr};

SDL_Window* AsSdl(WindowHandle window) {
    return static_cast<SDL_Window*>(window);
}

struct Borders {
    int top, left, bottom, right;
    bool operator==(const Borders&) const = default;
};

// The window manager's frame around the client area; zero until it is known.
Borders WindowBorders(SDL_Window* window) {
    Borders frame{};
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = Borders{};
    return frame;
}

// The frame arrives as a window property some time after mapping; wait for it
// briefly so the centring counts it. Drivers without frames answer at once.
Borders AwaitBorders(SDL_Window* window) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        int top = 0;
        if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0 || top > 0)
            break;
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    return WindowBorders(window);
}

// Centres the whole framed window in the usable bounds of its display.
void MoveToCentre(SDL_Window* window, Rect work, Borders frame) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const WindowPlace place = CentredPosition(work, work, width + frame.left + frame.right,
                                              height + frame.top + frame.bottom);
    SDL_SetWindowPosition(window, place.x + frame.left, place.y + frame.top);
}

void PlaceAndShow(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) {
        SDL_ShowWindow(window);
        return;
    }
    const Rect work{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    const Borders before = WindowBorders(window);
    MoveToCentre(window, work, before);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    const Borders after = AwaitBorders(window);
    if (!(after == before)) MoveToCentre(window, work, after);
}

// Without a desktop SDL falls back to drawing off screen, where nobody could
// see or play the game; that driver is taken only when asked for by name.
bool OffscreenByDefault() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver && SDL_strcasecmp(driver, "offscreen") == 0 &&
           !(asked && SDL_strcasestr(asked, "offscreen"));
}
}  // namespace

WindowHandle MakeSdlWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    if (OffscreenByDefault()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Closing the window is a close message the game answers, not a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Resizable so that the window manager's maximise works; whatever size
    // the window takes, the picture keeps a whole scale (window_size.h). Where
    // the platform sizes the window itself (the browser's page), it stays as
    // it is made.
    const Uint32 flags = SDL_WINDOW_HIDDEN |
                         (WindowSizesAreOurs ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          PlayfieldWidth, PlayfieldHeight + MenuBarHeight, flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    layer.window = window;
    AttachDisplayWait(window);
    return window;
}

void SetWindowCaption(WindowHandle window, const char* caption) {
    if (window) SDL_SetWindowTitle(AsSdl(window), caption ? caption : "");
}

void CentreWindow(WindowHandle window) {
    if (window) PlaceAndShow(AsSdl(window));
}

void DestroyMainWindow(WindowHandle window) {
    if (!window) return;
    if (layer.window == window) DetachDisplayWait();
    SDL_DestroyWindow(AsSdl(window));
    if (layer.window == window) layer.window = nullptr;
}

void HideMainWindow(WindowHandle window) {
    if (window) SDL_HideWindow(AsSdl(window));
}

WindowHandle MainWindow() {
    return layer.window;
}

void BringWindowForward(WindowHandle window) {
    if (!window) return;
    SDL_Window* sdl = AsSdl(window);
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
    SDL_ShowWindow(sdl);
    SDL_RaiseWindow(sdl);
}

void SetWindowIcon(WindowHandle window, const unsigned char* bmp, size_t size) {
    if (!window || !bmp || size == 0 || size > INT_MAX) return;
    SDL_RWops* stream = SDL_RWFromConstMem(bmp, static_cast<int>(size));
    if (!stream) return;
    SDL_Surface* icon = SDL_LoadBMP_RW(stream, 1);
    if (!icon) return;
    SDL_SetWindowIcon(AsSdl(window), icon);
    SDL_FreeSurface(icon);
}

void CloseInputMethod(WindowHandle) {
    SDL_StopTextInput();
}

WindowGeometry ReadWindowGeometry(WindowHandle window) {
    WindowGeometry g{};
    if (!window) return g;
    SDL_Window* sdl = AsSdl(window);
    SDL_GetWindowPosition(sdl, &g.x, &g.y);
    SDL_GetWindowSize(sdl, &g.width, &g.height);
    SDL_GetWindowSizeInPixels(sdl, &g.pixelWidth, &g.pixelHeight);
    WindowFrame& f = g.frame;
    if (SDL_GetWindowBordersSize(sdl, &f.top, &f.left, &f.bottom, &f.right) != 0) f = WindowFrame{};
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    g.shown = (flags & SDL_WINDOW_SHOWN) != 0;
    g.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    g.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return g;
}

bool WindowIsFullScreen(WindowHandle window) {
    return window && (SDL_GetWindowFlags(AsSdl(window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

namespace {
// An area of the display the window is on, as one of SDL's display queries gives it.
bool DisplayArea(WindowHandle window, int (*query)(int, SDL_Rect*), Rect* area) {
    if (!window) return false;
    const int display = SDL_GetWindowDisplayIndex(AsSdl(window));
    SDL_Rect r;
    if (query(display < 0 ? 0 : display, &r) != 0) return false;
    *area = Rect{r.x, r.y, r.x + r.w, r.y + r.h};
    return true;
}
}  // namespace

bool WindowUsableArea(WindowHandle window, Rect* area) {
    return DisplayArea(window, SDL_GetDisplayUsableBounds, area);
}

bool WindowDisplayArea(WindowHandle window, Rect* area) {
    return DisplayArea(window, SDL_GetDisplayBounds, area);
}

void SetWindowMinimumSize(WindowHandle window, int width, int height) {
    if (window) SDL_SetWindowMinimumSize(AsSdl(window), width, height);
}

void SizeWindowTo(WindowHandle window, int width, int height) {
    if (window) SDL_SetWindowSize(AsSdl(window), width, height);
}

void PlaceWindowAt(WindowHandle window, int x, int y) {
    if (window) SDL_SetWindowPosition(AsSdl(window), x, y);
}

void RestoreMaximisedWindow(WindowHandle window) {
    if (window) SDL_RestoreWindow(AsSdl(window));
}

void MaximiseWindow(WindowHandle window) {
    if (window) SDL_MaximizeWindow(AsSdl(window));
}

void SetWindowFullScreenMode(WindowHandle window, bool on) {
    if (window) SDL_SetWindowFullscreen(AsSdl(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void AwaitWindowManager() {
    SDL_PumpEvents();
    SDL_Delay(5);
}
