#include "graphics/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/enlarge.h"
#include "graphics/sdl_presenter_parts.h"
#include "graphics/sdl_surface_record.h"
#include "graphics/sdl_surfaces.h"

namespace presenter_parts {
bool throughRenderer = false;
ShownObserver shownObserver = nullptr;

Presenter presenter{};
const FrameTextureHooks* frameHooks = nullptr;

void Shown(const Rect* areas, int count) {
    if (shownObserver) shownObserver(areas, count);
}

// The whole of a w x h output was sent.
void ShownWhole(int w, int h) {
    const Rect whole{0, 0, w, h};
    Shown(&whole, 1);
}

Pixels PixelsOf(SDL_Surface* surface, int width, int height) {
    return Pixels{static_cast<uint32_t*>(surface->pixels), std::min(width, surface->w),
                  std::min(height, surface->h), surface->pitch / 4};
}
}  // namespace presenter_parts
using namespace presenter_parts;

// ---- The window-surface path --------------------------------------------

namespace {
uint32_t* PixelAt(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       y * surface->pitch) +
           x;
}

// Copies rows of width pixels between two pitched pictures.
void CopyRows(void* to, int toPitch, const void* from, int fromPitch, int width, int rows) {
    for (int row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(to) + row * toPitch,
                    static_cast<const uint8_t*>(from) + row * fromPitch,
                    static_cast<size_t>(width) * 4);
}

// The back buffer itself serves a layout that shows the frame as it is, with
// the bar, when shown, beside it rather than over it.
bool ShowsInWindowSurface(const PresentationLayout& layout) {
    const Rect& f = layout.field;
    return layout.scale == 1 && f.right - f.left == presenter.width &&
           f.bottom - f.top == presenter.height && (IsEmpty(layout.bar) || !Meet(layout.bar, f));
}

// The menu bar into the window's surface where the layout puts it, black
// there while there is none.
void DrawMenuBarInWindow() {
    SDL_Surface* surface = presenter.windowSurface;
    presenter.wholeNext = true;
    const Rect at{std::max(presenter.barAt.left, 0), std::max(presenter.barAt.top, 0),
                  std::min(presenter.barAt.right, surface->w),
                  std::min(presenter.barAt.bottom, surface->h)};
    if (IsEmpty(at)) return;
    const int width = at.right - at.left, rows = at.bottom - at.top;
    const int fromX = at.left - presenter.barAt.left, fromY = at.top - presenter.barAt.top;
    for (int row = 0; row < rows; ++row) {
        uint32_t* to = PixelAt(surface, at.left, at.top + row);
        const int y = fromY + row;
        const int have = presenter.menuPixels.empty() || y >= presenter.menuHeight
                             ? 0
                             : std::clamp(presenter.menuWidth - fromX, 0, width);
        if (have > 0)
            std::memcpy(
                to,
                presenter.menuPixels.data() + static_cast<size_t>(y) * presenter.menuWidth + fromX,
                static_cast<size_t>(have) * 4);
        std::memset(to + have, 0, static_cast<size_t>(width - have) * 4);
    }
}

// Black all round the back buffer, then the bar.
void DrawAroundInWindow() {
    SDL_Surface* surface = presenter.windowSurface;
    for (int row = 0; row < surface->h; ++row) {
        uint32_t* line = PixelAt(surface, 0, row);
        if (row < presenter.originY || row >= presenter.originY + presenter.height) {
            std::memset(line, 0, static_cast<size_t>(surface->w) * 4);
            continue;
        }
        std::memset(line, 0, static_cast<size_t>(presenter.originX) * 4);
        const int right = presenter.originX + presenter.width;
        std::memset(line + right, 0, static_cast<size_t>(surface->w - right) * 4);
    }
    DrawMenuBarInWindow();
    presenter.laidOut = true;
}

// Makes sure the back buffer lies where the layout puts it in the window's
// current surface, which the window replaces when its size changes; the frame
// moves with it. False when the surface cannot hold it there: the frame is
// then in presenter.kept.
bool KeepInWindow(const DisplaySurface* backBuffer, const PresentationLayout& layout) {
    SDL_Surface* view = backBuffer->pixels;
    const int x = layout.field.left, y = layout.field.top;
    int w = 0, h = 0;
    SDL_GetWindowSize(presenter.window, &w, &h);
    SDL_Surface* surface = presenter.windowSurface;
    const bool resized = w != surface->w || h != surface->h;
    const bool barMoved = !SameRect(layout.bar, presenter.barAt);
    presenter.barAt = layout.bar;
    if (!resized && x == presenter.originX && y == presenter.originY) {
        if (barMoved || !presenter.laidOut) DrawAroundInWindow();
        return true;
    }
    const int pitch = presenter.width * 4;
    CopyRows(presenter.kept.data(), pitch, view->pixels, view->pitch, presenter.width,
             presenter.height);
    if (resized) {
        surface = SDL_GetWindowSurface(presenter.window);
        presenter.windowSurface = surface;
        if (!surface || surface->format->format != SurfaceFormat) return false;
    }
    if (x < 0 || y < 0 || x > surface->w - presenter.width || y > surface->h - presenter.height)
        return false;
    presenter.originX = x;
    presenter.originY = y;
    view->pixels = PixelAt(surface, x, y);
    view->pitch = surface->pitch;
    CopyRows(view->pixels, view->pitch, presenter.kept.data(), pitch, presenter.width,
             presenter.height);
    DrawAroundInWindow();
    return true;
}

// The back buffer leaves the window's surface for memory of its own, with the
// frame it holds (read from, pitch bytes a row), for good: from now on each
// presentation copies or enlarges into the window what it sends.
bool MoveOutOfWindow(const void* from, int pitch) {
    SDL_Surface* view = presenter.frameBuffer->pixels;
    SDL_Surface* own = NewSurface(view->w, view->h);
    if (!own) return false;
    CopyRows(own->pixels, own->pitch, from, pitch, view->w, view->h);
    presenter.frameBuffer->pixels = own;
    SDL_FreeSurface(view);  // leaves the window's memory alone
    presenter.frameBuffer = nullptr;
    presenter.wholeNext = true;
    return true;
}

// SDL_RENDER_DRIVER naming a renderer other than the software one asks for
// the renderer's enlarging.
bool RendererAskedFor() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && *driver && std::strcmp(driver, "software") != 0;
}

// The renderer takes over for good (a window surface that cannot hold the
// frame, or a renderer asked for): the back buffer moves into memory of its
// own with the frame it holds, uploaded at each presentation.
bool LeaveWindowSurface(ShownFrame* shown) {
    if (presenter.frameBuffer) {
        SDL_Surface* view = presenter.frameBuffer->pixels;
        if (!MoveOutOfWindow(view->pixels, view->pitch)) return false;
    }
    presenter.windowSurface = nullptr;
    ForgetShown(shown);
    presenter.renderer = SDL_CreateRenderer(presenter.window, -1, 0);
    if (!presenter.renderer || !CreatePresenterTextures(presenter.width, presenter.height))
        return false;
    if (!presenter.menuPixels.empty()) {
        const std::vector<uint32_t> bar = presenter.menuPixels;
        const int width = presenter.menuWidth, height = presenter.menuHeight;
        presenter.menuWidth = presenter.menuHeight = 0;
        SetPresenterMenuBar(bar.data(), width, height);
    }
    return true;
}

// Puts a picture (clipped to the back buffer, values of 0xFF000000 and above
// left out) on the back buffer, keeping what it covers; the area covered.
Rect PutOverlay(SDL_Surface* view, const uint32_t* pixels, int overlayX, int overlayY, int width,
                int height) {
    const Rect at{std::max(overlayX, 0), std::max(overlayY, 0),
                  std::min(overlayX + width, presenter.width),
                  std::min(overlayY + height, presenter.height)};
    if (!pixels || IsEmpty(at)) return Rect{};
    CopyRows(presenter.kept.data(), (at.right - at.left) * 4, PixelAt(view, at.left, at.top),
             view->pitch, at.right - at.left, at.bottom - at.top);
    for (int row = at.top; row < at.bottom; ++row) {
        const uint32_t* from = pixels + (row - overlayY) * width + (at.left - overlayX);
        uint32_t* to = PixelAt(view, at.left, row);
        for (int column = 0; column < at.right - at.left; ++column)
            if (from[column] < 0xFF000000u) to[column] = from[column] & 0xFFFFFFu;
    }
    return at;
}

void TakeOverlayOff(SDL_Surface* view, Rect at) {
    if (IsEmpty(at)) return;
    CopyRows(PixelAt(view, at.left, at.top), view->pitch, presenter.kept.data(),
             (at.right - at.left) * 4, at.right - at.left, at.bottom - at.top);
}

struct Overlay {
    const uint32_t* pixels;
    int x, y, width, height;
};

// Puts the overlay on the frame and finds whether this presentation must send
// the whole window: asked to, a change of layout, or the one after a cover.
// Where the overlay covers the frame (empty when there is none).
Rect BeginPresentation(SDL_Surface* view, const PresentationLayout& layout, const Overlay& overlay,
                       bool* whole) {
    const Rect covered =
        PutOverlay(view, overlay.pixels, overlay.x, overlay.y, overlay.width, overlay.height);
    *whole = *whole || presenter.wholeNext || !SameLayout(layout, presenter.shownLayout);
    presenter.wholeNext = false;
    presenter.shownLayout = layout;
    return covered;
}

// Sends the window's surface: whole, or only the areas of the frame that
// differ from the one shown, each areas[i] (back buffer pixels) placed by
// place, scale window pixels to a side. An overlay on the frame is sent whole
// and forgotten afterwards. While a frame is made ready, everything but the
// hand-over itself is done here.
// False when SDL has let the surface go (the window changed, even to the same
// size): nothing was sent and the surface must be taken again.
template <typename Place>
bool Send(const DisplaySurface* backBuffer, ShownFrame* shown, int scale, bool whole, bool covered,
          Place place) {
    SDL_Surface* view = backBuffer->pixels;
    SDL_Surface* surface = presenter.windowSurface;
    const auto* frame = static_cast<const uint32_t*>(view->pixels);
    const int pitch = view->pitch / 4;
    if (whole || covered || !shown->known) {
        place(nullptr);
        if (covered)
            ForgetShown(shown);
        else
            TakeWholeFrame(shown, frame, pitch);
        return HandOverOrKeep(backBuffer, shown, true, 0);
    }
    const int count =
        TakeChangedAreas(shown, frame, pitch, scale, presenter.areas, ShownAreaCapacity);
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        Rect at = place(&presenter.areas[i]);
        at = Rect{std::max(at.left, 0), std::max(at.top, 0), std::min(at.right, surface->w),
                  std::min(at.bottom, surface->h)};
        if (IsEmpty(at)) continue;
        presenter.sentAreas[sent] = at;
        presenter.sent[sent++] = ToSdl(at);
    }
    return HandOverOrKeep(backBuffer, shown, false, sent);
}

enum class InWindow { Shown, MovedOut, CannotServe };

// Unscaled, composed in the window's surface: sends it, with an overlay on
// top for this once. Where the surface cannot hold the frame where the layout
// puts it any longer, the frame moves out of it, not yet shown.
InWindow PresentInWindow(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                         ShownFrame* shown, bool whole, const Overlay& overlay,
                         bool again = false) {
    if (!KeepInWindow(backBuffer, layout)) {
        if (!presenter.windowSurface || presenter.windowSurface->format->format != SurfaceFormat ||
            RendererAskedFor() || !MoveOutOfWindow(presenter.kept.data(), presenter.width * 4))
            return InWindow::CannotServe;
        return InWindow::MovedOut;
    }
    SDL_Surface* view = backBuffer->pixels;
    const Rect covered = BeginPresentation(view, layout, overlay, &whole);
    const bool sent = Send(backBuffer, shown, 1, whole, !IsEmpty(covered), [](const Rect* area) {
        if (!area) return Rect{};
        return Rect{presenter.originX + area->left, presenter.originY + area->top,
                    presenter.originX + area->right, presenter.originY + area->bottom};
    });
    TakeOverlayOff(view, covered);
    if (sent) return InWindow::Shown;
    // The surface was let go, its memory not yet: the frame moves into the
    // new one, and is sent whole.
    const int pitch = presenter.width * 4;
    CopyRows(presenter.kept.data(), pitch, view->pixels, view->pitch, presenter.width,
             presenter.height);
    SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
    presenter.windowSurface = surface;
    const int x = presenter.originX, y = presenter.originY;
    if (again || !surface || surface->format->format != SurfaceFormat ||
        x > surface->w - presenter.width || y > surface->h - presenter.height) {
        if (!surface || surface->format->format != SurfaceFormat || RendererAskedFor() ||
            !MoveOutOfWindow(presenter.kept.data(), pitch))
            return InWindow::CannotServe;
        return InWindow::MovedOut;
    }
    view->pixels = PixelAt(surface, x, y);
    view->pitch = surface->pitch;
    CopyRows(view->pixels, view->pitch, presenter.kept.data(), pitch, presenter.width,
             presenter.height);
    DrawAroundInWindow();
    return PresentInWindow(backBuffer, layout, shown, true, overlay, true);
}

// The window's surface as it stands now, replaced when the window changed
// size; false when there is none of the frame's format.
bool CurrentWindowSurface() {
    int w = 0, h = 0;
    SDL_GetWindowSize(presenter.window, &w, &h);
    SDL_Surface* surface = presenter.windowSurface;
    if (surface && surface->w == w && surface->h == h)
        return surface->format->format == SurfaceFormat;
    surface = SDL_GetWindowSurface(presenter.window);
    presenter.windowSurface = surface;
    presenter.wholeNext = true;
    return surface && surface->format->format == SurfaceFormat;
}

// Black wherever the playfield does not land.
void BlackAroundField(const Pixels& out, const Rect& field) {
    const Rect f{std::clamp(field.left, 0, out.width), std::clamp(field.top, 0, out.height),
                 std::clamp(field.right, 0, out.width), std::clamp(field.bottom, 0, out.height)};
    for (int y = 0; y < out.height; ++y) {
        uint32_t* line = out.pixels + static_cast<size_t>(y) * out.pitch;
        if (y < f.top || y >= f.bottom || f.left >= f.right) {
            std::memset(line, 0, static_cast<size_t>(out.width) * 4);
            continue;
        }
        std::memset(line, 0, static_cast<size_t>(f.left) * 4);
        std::memset(line + f.right, 0, static_cast<size_t>(out.width - f.right) * 4);
    }
}

// With memory of its own, the back buffer is enlarged into the window's
// surface where the layout puts it (copied as it is at 1x), the bar drawn
// over it where the two meet, the rest black; a presentation enlarges only
// what differs from the frame shown. False when the window's surface cannot
// serve.
bool PresentEnlarged(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                     ShownFrame* shown, bool whole, const Overlay& overlay, bool again = false) {
    if (!CurrentWindowSurface()) return false;
    SDL_Surface* view = backBuffer->pixels;
    const Rect covered = BeginPresentation(view, layout, overlay, &whole);
    const Pixels out =
        PixelsOf(presenter.windowSurface, presenter.windowSurface->w, presenter.windowSurface->h);
    const Pixels frame = PixelsOf(view, presenter.width, presenter.height);
    const Pixels bar{presenter.menuPixels.data(), presenter.menuWidth, presenter.menuHeight,
                     presenter.menuWidth};
    const bool barShown = !presenter.menuPixels.empty() && !IsEmpty(layout.bar);
    const int s = layout.scale;
    const bool sent = Send(backBuffer, shown, s, whole, !IsEmpty(covered), [&](const Rect* area) {
        Rect at{0, 0, out.width, out.height};
        if (area)
            at = Rect{layout.field.left + area->left * s, layout.field.top + area->top * s,
                      layout.field.left + area->right * s, layout.field.top + area->bottom * s};
        else
            BlackAroundField(out, layout.field);
        EnlargeInto(frame, s, out, layout.field.left, layout.field.top, at);
        if (barShown && Meet(layout.bar, at)) {
            const Rect onBar{std::max(at.left, layout.bar.left), std::max(at.top, layout.bar.top),
                             std::min(at.right, layout.bar.right),
                             std::min(at.bottom, layout.bar.bottom)};
            EnlargeInto(bar, s, out, layout.bar.left, layout.bar.top, onBar);
        }
        return at;
    });
    TakeOverlayOff(view, covered);
    if (sent || again) return sent;
    // The surface was let go: taken again, and the frame sent whole into it.
    presenter.windowSurface = nullptr;
    return PresentEnlarged(backBuffer, layout, shown, true, overlay, true);
}

// The window-surface path: false when it cannot serve and the renderer must.
bool PresentThroughWindowSurface(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                                 ShownFrame* shown, bool whole, const Overlay& overlay) {
    if (presenter.frameBuffer && presenter.frameBuffer == backBuffer) {
        if (ShowsInWindowSurface(layout)) {
            const InWindow result = PresentInWindow(backBuffer, layout, shown, whole, overlay);
            if (result != InWindow::MovedOut) return result == InWindow::Shown;
        } else {
            if (RendererAskedFor()) return false;
            SDL_Surface* view = presenter.frameBuffer->pixels;
            if (!MoveOutOfWindow(view->pixels, view->pitch)) return false;
        }
    }
    // A frame that left the window's surface just now is in the back buffer already.
    if (presenter.frameBuffer) return false;
    return PresentEnlarged(backBuffer, layout, shown, whole, overlay);
}
}  // namespace

// ---- Opening, closing and presenting, on whichever path is taken --------

int OpenPresenter(WindowHandle window) {
    ClosePresenter();
    if (!window) return 0;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_DEFAULT);
    presenter.window = static_cast<SDL_Window*>(window);
    // A window that already has a renderer belongs to it.
    if (!throughRenderer && !SDL_GetRenderer(presenter.window)) {
        SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
        if (surface && surface->format->format == SurfaceFormat) {
            presenter.windowSurface = surface;
            return 1;
        }
    }
    presenter.renderer = SDL_CreateRenderer(presenter.window, -1, 0);
    return presenter.renderer ? 1 : 0;
}

void SetServicePresentThroughRenderer(bool on) {
    throughRenderer = on;
}

void SetServiceShownObserver(ShownObserver observer) {
    shownObserver = observer;
}

int CreatePresenterTextures(int width, int height) {
    if (presenter.windowSurface) {
        SDL_Surface* surface = presenter.windowSurface;
        if (width <= 0 || height <= 0 || width > surface->w || height > surface->h) return 0;
        presenter.frameBuffer = nullptr;
        presenter.width = width;
        presenter.height = height;
        presenter.originX = 0;
        presenter.originY = surface->h - height;  // below the menu bar
        presenter.barAt = Rect{0, 0, surface->w, presenter.originY};
        presenter.laidOut = false;
        presenter.kept.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        return 1;
    }
    if (!presenter.renderer) return 0;
    if (presenter.frame) SDL_DestroyTexture(presenter.frame);
    if (presenter.overlay) SDL_DestroyTexture(presenter.overlay);
    presenter.frameBuffer = nullptr;
    presenter.frame = SDL_CreateTexture(presenter.renderer, SurfaceFormat,
                                        SDL_TEXTUREACCESS_STREAMING, width, height);
    presenter.overlay = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!presenter.frame || !presenter.overlay) return 0;
    SDL_SetTextureScaleMode(presenter.frame, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(presenter.frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(presenter.overlay, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(presenter.overlay, SDL_ScaleModeNearest);
    presenter.width = width;
    presenter.height = height;
    return 1;
}

DisplaySurface* CreatePresenterBackBuffer() {
    if (presenter.windowSurface) {
        if (presenter.width <= 0) return nullptr;
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
            PixelAt(presenter.windowSurface, presenter.originX, presenter.originY), presenter.width,
            presenter.height, 32, presenter.windowSurface->pitch, SurfaceFormat);
        presenter.frameBuffer = WrapSurface(view);
        return presenter.frameBuffer;
    }
    if (!presenter.frame) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (KeepsTextureMemory(presenter.renderer) && LockFrame(&pixels, &pitch) == 0) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, presenter.width, presenter.height, 32, pitch, SurfaceFormat);
        if (surface) {
            presenter.frameBuffer = WrapSurface(surface);
            return presenter.frameBuffer;
        }
        UnlockFrame();
    }
    // Memory of its own, uploaded at each presentation.
    return CreateServiceSurface(presenter.width, presenter.height, false);
}

void ClosePresenter() {
    if (presenter.menuBar) SDL_DestroyTexture(presenter.menuBar);
    if (presenter.overlay) SDL_DestroyTexture(presenter.overlay);
    if (presenter.frame) SDL_DestroyTexture(presenter.frame);
    if (presenter.renderer) SDL_DestroyRenderer(presenter.renderer);
    presenter = Presenter{};
}

bool PresenterIsOpen() {
    return (presenter.renderer && presenter.frame) || (presenter.windowSurface && presenter.width);
}

bool PresenterComposesInTexture() {
    return presenter.renderer && presenter.frameBuffer != nullptr;
}

void SetFrameTextureHooks(const FrameTextureHooks* hooks) {
    frameHooks = hooks && hooks->lock && hooks->unlock ? hooks : nullptr;
}

void SetPresenterMenuBar(const uint32_t* pixels, int width, int height) {
    if (presenter.windowSurface) {
        const bool shown = pixels && width > 0 && height > 0;
        presenter.menuWidth = shown ? width : 0;
        presenter.menuHeight = shown ? height : 0;
        if (shown)
            presenter.menuPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
        else
            presenter.menuPixels.clear();
        // Composed in the window, the bar is drawn there at once; enlarged, at
        // the next presentation, which sends the whole window either way.
        if (presenter.frameBuffer)
            DrawMenuBarInWindow();
        else
            presenter.wholeNext = true;
        return;
    }
    if (!presenter.renderer) return;
    bool sameSize = width == presenter.menuWidth && height == presenter.menuHeight;
    if (presenter.menuBar && (!pixels || !sameSize)) {
        SDL_DestroyTexture(presenter.menuBar);
        presenter.menuBar = nullptr;
        presenter.menuWidth = presenter.menuHeight = 0;
    }
    if (!pixels || width <= 0 || height <= 0) return;
    if (!presenter.menuBar) {
        presenter.menuBar = SDL_CreateTexture(presenter.renderer, SurfaceFormat,
                                              SDL_TEXTUREACCESS_STATIC, width, height);
        if (!presenter.menuBar) return;
        SDL_SetTextureScaleMode(presenter.menuBar, SDL_ScaleModeNearest);
        presenter.menuWidth = width;
        presenter.menuHeight = height;
    }
    SDL_UpdateTexture(presenter.menuBar, nullptr, pixels, width * 4);
}

void PrepareServiceFrame(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                         ShownFrame* shown) {
    // A frame made ready before and never handed over is not in the window:
    // this one goes whole.
    if (presenter.ready.waiting) ForgetShown(shown);
    presenter.ready.waiting = false;
    // Through the renderer all of it is done at the hand-over.
    if (!PresenterIsOpen() || !backBuffer || !presenter.windowSurface) return;
    presenter.readying = true;
    const bool served = PresentThroughWindowSurface(backBuffer, layout, shown, false, Overlay{});
    presenter.readying = false;
    // Where the window's surface cannot serve, the renderer takes over now,
    // as the presentation would, and presents at the hand-over.
    if (!served) {
        presenter.ready.waiting = false;
        LeaveWindowSurface(shown);
    }
}

void PresentServiceFrame(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                         ShownFrame* shown, bool whole) {
    PresentServiceOverlay(backBuffer, layout, shown, whole, nullptr, 0, 0, 0, 0);
}

void PresentServiceOverlay(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                           ShownFrame* shown, bool whole, const uint32_t* pixels, int overlayX,
                           int overlayY, int width, int height) {
    if (!PresenterIsOpen() || !backBuffer) return;
    if (presenter.windowSurface) {
        if (HandOverReady(backBuffer, layout, shown, !pixels, &whole)) return;
        const Overlay overlay{pixels, overlayX, overlayY, width, height};
        if (PresentThroughWindowSurface(backBuffer, layout, shown, whole, overlay)) return;
        if (!LeaveWindowSurface(shown)) return;
    }
    // Through the renderer every presentation is whole.
    ForgetShown(shown);
    ComposeWindow(backBuffer, layout);
    SDL_Rect area = UploadOverlay(pixels, overlayX, overlayY, width, height);
    if (area.w > 0 && area.h > 0) {
        const int s = layout.scale;
        SDL_Rect onWindow{layout.field.left + area.x * s, layout.field.top + area.y * s, area.w * s,
                          area.h * s};
        SDL_RenderCopy(presenter.renderer, presenter.overlay, &area, &onWindow);
    }
    DrawMenuBar(layout);
    SDL_RenderPresent(presenter.renderer);
    int w = layout.outputWidth, h = layout.outputHeight;
    SDL_GetRendererOutputSize(presenter.renderer, &w, &h);
    ShownWhole(w, h);
    RelockFrame(backBuffer);
}
