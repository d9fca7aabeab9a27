#include "graphics/display_service.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Every surface is SDL_PIXELFORMAT_RGB888: 0x00RRGGBB in a 32-bit word, so
// black is pixel value 0 and that value is the colour key of every keyed surface.
struct DisplaySurface {
    SDL_Surface* pixels;
    void* memory;  // the pixels' allocation, when the service made it
    bool keyed;
    // A keyed surface's runs of pixels other than 0, row by row: a copy of any
    // part of it reads only the runs of the rows it covers. Made again after
    // every write (PrepareServiceCopies); until then copies go through SDL.
    bool runs;  // kept for this surface at all
    bool runsCurrent;
    std::vector<uint32_t> rowStart;  // height + 1 indices into runEdges
    std::vector<uint16_t> runEdges;  // first x and x past the end of each run
};

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;

bool runLengthKeys = true;
bool throughRenderer = false;
void (*shownObserver)() = nullptr;

void Shown() {
    if (shownObserver) shownObserver();
}

struct Presenter {
    SDL_Renderer* renderer;
    SDL_Texture* frame;
    SDL_Texture* overlay;
    SDL_Texture* menuBar;
    DisplaySurface* frameBuffer;  // the back buffer when it lives in the locked frame texture
    int width, height;
    int menuWidth, menuHeight;
    // Without a renderer the back buffer is a part of the window's own surface.
    SDL_Window* window;
    SDL_Surface* windowSurface;
    int originX, originY;              // where the back buffer lies in it
    Rect barAt;                        // where the menu bar is drawn in it
    bool laidOut;                      // the surface around the back buffer is drawn
    std::vector<uint32_t> menuPixels;  // the menu bar, drawn again into a new surface
    std::vector<uint32_t> kept;        // pixels put aside while an overlay or a move covers them
};
Presenter presenter{};
const FrameTextureHooks* frameHooks = nullptr;

int LockFrame(void** pixels, int* pitch) {
    if (frameHooks) return frameHooks->lock(presenter.frame, pixels, pitch);
    return SDL_LockTexture(presenter.frame, nullptr, pixels, pitch);
}

void UnlockFrame() {
    if (frameHooks)
        frameHooks->unlock(presenter.frame);
    else
        SDL_UnlockTexture(presenter.frame);
}

// What every blit insists on: a non-empty rectangle wholly inside its
// surface. Anything else draws nothing; only PutSurfaceClipped trims.
bool FitsInside(const SDL_Surface* surface, Rect r) {
    return r.left < r.right && r.top < r.bottom && r.left >= 0 && r.top >= 0 &&
           r.right <= surface->w && r.bottom <= surface->h;
}

// Black and the greys are a memset; other colours go two pixels a store.
void FillRow(uint32_t* row, int count, uint32_t value) {
    if ((value & 0xFF) * 0x01010101u == value) {
        std::memset(row, static_cast<int>(value & 0xFF), static_cast<size_t>(count) * 4);
        return;
    }
    const uint64_t pair = value | static_cast<uint64_t>(value) << 32;
    int i = 0;
    for (; i + 2 <= count; i += 2) std::memcpy(row + i, &pair, sizeof pair);
    if (i < count) row[i] = value;
}

SDL_Rect ToSdl(Rect r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

DisplaySurface* Wrap(SDL_Surface* pixels) {
    if (!pixels) return nullptr;
    auto* surface = new (std::nothrow) DisplaySurface{pixels, nullptr, false, false, false, {}, {}};
    if (!surface) SDL_FreeSurface(pixels);
    return surface;
}

SDL_Surface* NewSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
}

// Pixels start on a page boundary, so a copy between two surfaces never has
// its loads wait on stores 4 KB away (the processor's address aliasing),
// whatever their rows' offsets.
constexpr size_t kPage = 4096;

// Finds the runs of a keyed surface anew from its pixels. Without memory for
// them its copies go on testing every pixel.
void FindRunsOrNot(DisplaySurface* surface) {
    SDL_Surface* s = surface->pixels;
    surface->rowStart.assign(static_cast<size_t>(s->h) + 1, 0);
    surface->runEdges.clear();
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w;) {
            while (x < s->w && row[x] == 0) ++x;
            if (x == s->w) break;
            const int first = x;
            while (x < s->w && row[x] != 0) ++x;
            surface->runEdges.push_back(static_cast<uint16_t>(first));
            surface->runEdges.push_back(static_cast<uint16_t>(x));
        }
        surface->rowStart[y + 1] = static_cast<uint32_t>(surface->runEdges.size() / 2);
    }
    surface->runsCurrent = true;
}
void FindRuns(DisplaySurface* surface) {
    try {
        FindRunsOrNot(surface);
    } catch (const std::bad_alloc&) {
        surface->runsCurrent = false;
        surface->runs = false;
    }
}

// A keyed copy through the runs: each row's runs clipped to the area.
void CopyRuns(const DisplaySurface* source, SDL_Surface* to, Rect destination, Rect area) {
    SDL_Surface* from = source->pixels;
    const int shift = destination.left - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(from->pixels) + y * from->pitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to->pixels) +
                                                (destination.top + y - area.top) * to->pitch) +
                    shift;
        const uint16_t* edge = source->runEdges.data() + 2 * source->rowStart[y];
        const uint16_t* end = source->runEdges.data() + 2 * source->rowStart[y + 1];
        for (; edge < end; edge += 2) {
            if (edge[1] <= area.left) continue;
            if (edge[0] >= area.right) break;
            const int first = std::max<int>(edge[0], area.left);
            const int last = std::min<int>(edge[1], area.right);
            std::memcpy(out + first, in + first, static_cast<size_t>(last - first) * 4);
        }
    }
}

SDL_Surface* PixelsOn(void* memory, int width, int height) {
    return SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, width * 4, kFormat);
}
}  // namespace

DisplaySurface* CreateServiceSurface(int width, int height, bool keyed) {
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height) return nullptr;
    const size_t bytes = static_cast<size_t>(width) * 4 * static_cast<size_t>(height);
    void* memory = std::calloc(bytes + kPage, 1);
    if (!memory) return nullptr;
    const uintptr_t at = (reinterpret_cast<uintptr_t>(memory) + kPage - 1) & ~uintptr_t{kPage - 1};
    SDL_Surface* pixels = PixelsOn(reinterpret_cast<void*>(at), width, height);
    const bool runs = keyed && runLengthKeys && width <= 65535;
    DisplaySurface* surface =
        pixels ? new (std::nothrow) DisplaySurface{pixels, memory, keyed, runs, false, {}, {}}
               : nullptr;
    if (!surface) {
        SDL_FreeSurface(pixels);
        std::free(memory);
        return nullptr;
    }
    if (keyed) SDL_SetColorKey(pixels, SDL_TRUE, 0);
    if (surface->runs) FindRuns(surface);  // all black: no runs
    return surface;
}

void ReleaseServiceSurface(DisplaySurface* surface) {
    if (!surface) return;
    SDL_FreeSurface(surface->pixels);
    std::free(surface->memory);
    delete surface;
}

int ServiceSurfaceWidth(const DisplaySurface* surface) {
    return surface ? surface->pixels->w : 0;
}
int ServiceSurfaceHeight(const DisplaySurface* surface) {
    return surface ? surface->pixels->h : 0;
}
void SetServiceRunLengthKeys(bool on) {
    runLengthKeys = on;
}

void PrepareServiceCopies(DisplaySurface* source, DisplaySurface* target) {
    if (!source || !target || source->pixels->w < 1 || source->pixels->h < 1) return;
    const uint32_t kept = ServiceReadPixel(target, 0, 0);
    SDL_Rect one{0, 0, 1, 1};
    SDL_Rect at{0, 0, 1, 1};
    SDL_LowerBlit(source->pixels, &one, target->pixels, &at);
    const Rect corner{0, 0, 1, 1};
    ServiceColourFill(target, corner, kept);
    if (source->runs && !source->runsCurrent) FindRuns(source);
}

bool ServiceSurfaceIsLost(const DisplaySurface*) {
    return false;
}
int RestoreServiceSurface(DisplaySurface*) {
    return 0;
}

namespace {
int CopyFrom(SDL_Surface* from, DisplaySurface* target, Rect destination, Rect area) {
    if (!FitsInside(from, area) || !FitsInside(target->pixels, destination)) return -1;
    if (destination.right - destination.left != area.right - area.left ||
        destination.bottom - destination.top != area.bottom - area.top)
        return -1;
    SDL_Rect source = ToSdl(area);
    SDL_Rect to = ToSdl(destination);
    // Both rectangles are checked whole, so SDL's own clipping has nothing to do.
    return SDL_LowerBlit(from, &source, target->pixels, &to);
}
}  // namespace

int ServiceCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area) {
    if (!target || !source) return -1;
    if (!source->runsCurrent || source == target || SDL_MUSTLOCK(target->pixels))
        return CopyFrom(source->pixels, target, destination, area);
    if (!FitsInside(source->pixels, area) || !FitsInside(target->pixels, destination)) return -1;
    if (destination.right - destination.left != area.right - area.left ||
        destination.bottom - destination.top != area.bottom - area.top)
        return -1;
    CopyRuns(source, target->pixels, destination, area);
    return 0;
}

// Row by row with ordinary copies rather than SDL's blit, whose copy between
// aligned surfaces streams its stores past the cache: the frame's sprites
// then find the back buffer gone from it and cost twice as much.
int ServicePlainCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area) {
    if (!target || !source) return -1;
    SDL_Surface* from = source->pixels;
    SDL_Surface* to = target->pixels;
    if (from->format->format != to->format->format || SDL_MUSTLOCK(from) || SDL_MUSTLOCK(to)) {
        if (!source->keyed) return CopyFrom(from, target, destination, area);
        return -1;  // never: every keyed surface is the service's own, in the one format
    }
    if (!FitsInside(from, area) || !FitsInside(to, destination)) return -1;
    const int width = area.right - area.left, rows = area.bottom - area.top;
    if (destination.right - destination.left != width ||
        destination.bottom - destination.top != rows)
        return -1;
    const int bytes = from->format->BytesPerPixel;
    const auto* in =
        static_cast<const uint8_t*>(from->pixels) + area.top * from->pitch + area.left * bytes;
    auto* out =
        static_cast<uint8_t*>(to->pixels) + destination.top * to->pitch + destination.left * bytes;
    for (int row = 0; row < rows; ++row, in += from->pitch, out += to->pitch)
        std::memcpy(out, in, static_cast<size_t>(width) * bytes);
    return 0;
}

// Filled row by row with ordinary stores rather than SDL_FillRect, whose
// stores stream past the cache, so the back buffer (1.2 MB, which fits the cache)
// has to come back from memory for the frame's next copy, which then costs
// four to five times as much as after an ordinary fill.
int ServiceColourFill(DisplaySurface* target, Rect area, uint32_t value) {
    if (!target || !FitsInside(target->pixels, area)) return -1;
    target->runsCurrent = false;
    SDL_Surface* s = target->pixels;
    // A run-length encoded surface is decoded for the fill and encoded again after.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return -1;
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + area.top * s->pitch;
    for (int y = area.top; y < area.bottom; ++y, row += s->pitch)
        FillRow(reinterpret_cast<uint32_t*>(row) + area.left, area.right - area.left, value);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return 0;
}

uint32_t ServiceMapRgb(const DisplaySurface* surface, uint8_t red, uint8_t green, uint8_t blue) {
    return SDL_MapRGB(surface->pixels->format, red, green, blue);
}

uint32_t ServiceReadPixel(const DisplaySurface* surface, int x, int y) {
    if (!surface) return 0;
    SDL_Surface* s = surface->pixels;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    // A run-length encoded surface must be decoded before its pixels can be read.
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return 0;
    uint32_t value = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return value;
}

bool ServiceSurfaceRows(const DisplaySurface* surface, const uint32_t** pixels, size_t* pitch) {
    if (!surface || SDL_MUSTLOCK(surface->pixels)) return false;
    *pixels = static_cast<const uint32_t*>(surface->pixels->pixels);
    *pitch = static_cast<size_t>(surface->pixels->pitch) / 4;
    return *pixels != nullptr;
}

DisplaySurface* CreateServicePicture(int width, int height, uint32_t** pixels, size_t* pitch) {
    SDL_Surface* made = NewSurface(width, height);
    if (!made) return nullptr;
    // Copies from a picture replace what they cover, keyed or not.
    SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
    *pixels = static_cast<uint32_t*>(made->pixels);  // never run-length encoded: no lock
    *pitch = static_cast<size_t>(made->pitch) / sizeof(uint32_t);
    return Wrap(made);
}

void CopyBitmapOnto(DisplaySurface* target, DisplaySurface* picture, int magnification) {
    if (!target || !picture) return;
    target->runsCurrent = false;
    SDL_Rect to{0, 0, picture->pixels->w * magnification, picture->pixels->h * magnification};
    if (magnification == 1)
        SDL_BlitSurface(picture->pixels, nullptr, target->pixels, &to);
    else
        SDL_BlitScaled(picture->pixels, nullptr, target->pixels, &to);
}

int SaveServiceSurface(const DisplaySurface* surface, const char* path) {
    if (!surface || !path) return -1;
    return SDL_SaveBMP(surface->pixels, path);
}

const char* ServiceErrorText() {
    return SDL_GetError();
}

// ---- Presentation -------------------------------------------------------
//
// SDL's software renderer with the window framebuffer unaccelerated: under an
// X server without a GPU, upload, copy and present of the 640 x 480 frame
// take about 0.5 ms this way and about 1.9 ms through the default OpenGL
// renderer (which also costs some 100 MB), and a frame this small gains
// nothing from a GPU on a real desktop either. Both are defaults only:
// SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still
// win. No vsync: the frame pacing sets the rate.

//
// Unscaled, the renderer is not needed at all: the back buffer is the part of
// the window's own surface below the menu bar, so a frame is composed where
// the window system reads it and presenting is that system's copy alone
// (the renderer's copy of the frame into the window surface, some 150 us a
// frame, goes). Where the window's surface has another pixel format, or a
// scaled presentation asks for the renderer, the renderer path is taken.

void SetServicePresentThroughRenderer(bool on) {
    throughRenderer = on;
}

void SetServiceShownObserver(void (*observer)()) {
    shownObserver = observer;
}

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

bool Empty(Rect r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool Meet(Rect a, Rect b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The window's own surface serves a layout that shows the frame as it is, with
// the bar, when shown, beside it rather than over it.
bool ShowsInWindowSurface(const PresentationLayout& layout) {
    const Rect& f = layout.field;
    return layout.scale == 1 && f.right - f.left == presenter.width &&
           f.bottom - f.top == presenter.height && (Empty(layout.bar) || !Meet(layout.bar, f));
}

// The menu bar into the window's surface where the layout puts it, black
// there while there is none.
void DrawMenuBarInWindow() {
    SDL_Surface* surface = presenter.windowSurface;
    const Rect at{std::max(presenter.barAt.left, 0), std::max(presenter.barAt.top, 0),
                  std::min(presenter.barAt.right, surface->w),
                  std::min(presenter.barAt.bottom, surface->h)};
    if (Empty(at)) return;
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
// moves with it. False when the surface cannot hold it there.
bool KeepInWindow(const DisplaySurface* backBuffer, const PresentationLayout& layout) {
    SDL_Surface* view = backBuffer->pixels;
    const int x = layout.field.left, y = layout.field.top;
    int w = 0, h = 0;
    SDL_GetWindowSize(presenter.window, &w, &h);
    SDL_Surface* surface = presenter.windowSurface;
    const bool resized = w != surface->w || h != surface->h;
    const bool barMoved = std::memcmp(&layout.bar, &presenter.barAt, sizeof(Rect)) != 0;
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
        if (!surface || surface->format->format != kFormat) return false;
        presenter.windowSurface = surface;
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

// The renderer takes over for good (a scaled or full-screen layout, a window
// surface that can no longer hold the frame): the back buffer moves into
// memory of its own with the frame it holds, uploaded at each presentation.
bool LeaveWindowSurface() {
    SDL_Surface* view = presenter.frameBuffer->pixels;
    SDL_Surface* own = NewSurface(view->w, view->h);
    if (!own) return false;
    CopyRows(own->pixels, own->pitch, view->pixels, view->pitch, view->w, view->h);
    presenter.frameBuffer->pixels = own;
    SDL_FreeSurface(view);  // leaves the window's memory alone
    presenter.frameBuffer = nullptr;
    presenter.windowSurface = nullptr;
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

// Shows the window's surface, with a picture (clipped to the back buffer,
// values of 0xFF000000 and above left out) on top for this once.
void PresentInWindow(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                     const uint32_t* pixels, int overlayX, int overlayY, int width, int height) {
    if (!KeepInWindow(backBuffer, layout)) return;
    SDL_Surface* view = backBuffer->pixels;
    const int left = std::max(overlayX, 0), top = std::max(overlayY, 0);
    const int right = std::min(overlayX + width, presenter.width);
    const int bottom = std::min(overlayY + height, presenter.height);
    const bool covered = pixels && left < right && top < bottom;
    uint32_t* corner = PixelAt(view, covered ? left : 0, covered ? top : 0);
    const int pitch = (right - left) * 4;
    if (covered) {
        CopyRows(presenter.kept.data(), pitch, corner, view->pitch, right - left, bottom - top);
        for (int row = top; row < bottom; ++row) {
            const uint32_t* from = pixels + (row - overlayY) * width + (left - overlayX);
            uint32_t* to = PixelAt(view, left, row);
            for (int column = 0; column < right - left; ++column)
                if (from[column] < 0xFF000000u) to[column] = from[column] & 0xFFFFFFu;
        }
    }
    SDL_UpdateWindowSurface(presenter.window);
    Shown();
    if (covered)
        CopyRows(corner, view->pitch, presenter.kept.data(), pitch, right - left, bottom - top);
}
}  // namespace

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
        if (surface && surface->format->format == kFormat) {
            presenter.windowSurface = surface;
            return 1;
        }
    }
    presenter.renderer = SDL_CreateRenderer(presenter.window, -1, 0);
    return presenter.renderer ? 1 : 0;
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
    presenter.frame =
        SDL_CreateTexture(presenter.renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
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

namespace {
// Renderers whose streaming textures keep one piece of memory for good, which
// every lock hands out again with what was last written in it. Others (the
// Direct3D and Metal ones) may hand out fresh staging memory at each lock.
bool KeepsTextureMemory(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    for (const char* name : {"software", "opengl", "opengles2"})
        if (std::strcmp(info.name, name) == 0) return true;
    return false;
}
}  // namespace

DisplaySurface* CreatePresenterBackBuffer() {
    if (presenter.windowSurface) {
        if (presenter.width <= 0) return nullptr;
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
            PixelAt(presenter.windowSurface, presenter.originX, presenter.originY), presenter.width,
            presenter.height, 32, presenter.windowSurface->pitch, kFormat);
        presenter.frameBuffer = Wrap(view);
        return presenter.frameBuffer;
    }
    if (!presenter.frame) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (KeepsTextureMemory(presenter.renderer) && LockFrame(&pixels, &pitch) == 0) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, presenter.width, presenter.height, 32, pitch, kFormat);
        if (surface) {
            presenter.frameBuffer = Wrap(surface);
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
        DrawMenuBarInWindow();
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
        presenter.menuBar =
            SDL_CreateTexture(presenter.renderer, kFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!presenter.menuBar) return;
        SDL_SetTextureScaleMode(presenter.menuBar, SDL_ScaleModeNearest);
        presenter.menuWidth = width;
        presenter.menuHeight = height;
    }
    SDL_UpdateTexture(presenter.menuBar, nullptr, pixels, width * 4);
}

namespace {
bool IsEmpty(Rect r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Black wherever neither the playfield nor a bar sitting right on top of it
// is drawn: nothing at all in a window of exactly the picture's size.
void ClearAround(const PresentationLayout& layout, bool barDrawn) {
    Rect block = layout.field;
    const Rect& bar = layout.bar;
    if (barDrawn && !IsEmpty(bar) && bar.left == block.left && bar.right == block.right &&
        bar.bottom == block.top)
        block.top = bar.top;
    // The renderer's own size: a window resized a moment ago is cleared whole
    // even before its layout has caught up.
    int w = layout.outputWidth, h = layout.outputHeight;
    SDL_GetRendererOutputSize(presenter.renderer, &w, &h);
    const SDL_Rect strips[4] = {
        {0, 0, w, block.top},
        {0, block.bottom, w, h - block.bottom},
        {0, block.top, block.left, block.bottom - block.top},
        {block.right, block.top, w - block.right, block.bottom - block.top},
    };
    SDL_Rect fill[4];
    int count = 0;
    for (const SDL_Rect& strip : strips)
        if (strip.w > 0 && strip.h > 0) fill[count++] = strip;
    if (count == 0) return;
    SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
    SDL_RenderFillRects(presenter.renderer, fill, count);
}

// Uploads the back buffer and copies the frame and its surroundings; no bar
// and no present yet.
void ComposeWindow(const DisplaySurface* backBuffer, const PresentationLayout& layout) {
    SDL_Surface* back = backBuffer->pixels;
    if (backBuffer == presenter.frameBuffer)
        UnlockFrame();  // the frame is already in the texture
    else
        SDL_UpdateTexture(presenter.frame, nullptr, back->pixels, back->pitch);
    ClearAround(layout, presenter.menuBar != nullptr);
    const int s = layout.scale;
    SDL_Rect source{0, 0, std::min(back->w, presenter.width), std::min(back->h, presenter.height)};
    SDL_Rect field{layout.field.left, layout.field.top, source.w * s, source.h * s};
    SDL_RenderCopy(presenter.renderer, presenter.frame, &source, &field);
}

// The bar goes last: in full screen it may lie over the playfield's top rows.
void DrawMenuBar(const PresentationLayout& layout) {
    if (!presenter.menuBar || IsEmpty(layout.bar)) return;
    SDL_Rect bar = ToSdl(layout.bar);
    SDL_RenderCopy(presenter.renderer, presenter.menuBar, nullptr, &bar);
}

// Writes the picture into the overlay texture, keeping only values below
// 0xFF000000, each made opaque; returns the part of the back buffer it covers.
SDL_Rect UploadOverlay(const uint32_t* pixels, int x, int y, int width, int height) {
    SDL_Rect area{std::max(x, 0), std::max(y, 0), 0, 0};
    area.w = std::min(x + width, presenter.width) - area.x;
    area.h = std::min(y + height, presenter.height) - area.y;
    if (!pixels || area.w <= 0 || area.h <= 0) return SDL_Rect{0, 0, 0, 0};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(presenter.overlay, &area, &locked, &pitch) != 0)
        return SDL_Rect{0, 0, 0, 0};
    for (int row = 0; row < area.h; ++row) {
        const uint32_t* from = pixels + (area.y - y + row) * width + (area.x - x);
        uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + row * pitch);
        for (int column = 0; column < area.w; ++column)
            to[column] = from[column] >= 0xFF000000u ? 0u : (from[column] | 0xFF000000u);
    }
    SDL_UnlockTexture(presenter.overlay);
    return area;
}

// The back buffer leaves the texture for memory of its own, with the frame it
// holds: the texture's memory still holds it, as the renderer keeps that
// memory for good. From now on each presentation uploads the back buffer.
void MoveBackBufferOut() {
    SDL_Surface* inTexture = presenter.frameBuffer->pixels;
    SDL_Surface* own = NewSurface(inTexture->w, inTexture->h);
    if (!own) return;  // tried again after the next presentation
    const uint8_t* from = static_cast<const uint8_t*>(inTexture->pixels);
    uint8_t* to = static_cast<uint8_t*>(own->pixels);
    for (int row = 0; row < own->h; ++row, from += inTexture->pitch, to += own->pitch)
        std::memcpy(to, from, static_cast<size_t>(own->w) * 4);
    presenter.frameBuffer->pixels = own;
    SDL_FreeSurface(inTexture);  // leaves the texture's memory alone
    presenter.frameBuffer = nullptr;
}

// Takes the frame texture's memory back for composing the next frame. A lock
// that fails or hands out other memory than before would leave the back buffer
// where the renderer no longer reads, so it moves out instead.
void RelockFrame(const DisplaySurface* backBuffer) {
    if (!backBuffer || backBuffer != presenter.frameBuffer) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (LockFrame(&pixels, &pitch) == 0) {
        const SDL_Surface* back = backBuffer->pixels;
        if (pixels == back->pixels && pitch == back->pitch) return;
        UnlockFrame();
    }
    MoveBackBufferOut();
}
}  // namespace

void PresentServiceFrame(const DisplaySurface* backBuffer, const PresentationLayout& layout) {
    if (!PresenterIsOpen() || !backBuffer) return;
    if (presenter.windowSurface && ShowsInWindowSurface(layout) &&
        presenter.frameBuffer == backBuffer)
        return PresentInWindow(backBuffer, layout, nullptr, 0, 0, 0, 0);
    if (presenter.windowSurface && !LeaveWindowSurface()) return;
    ComposeWindow(backBuffer, layout);
    DrawMenuBar(layout);
    SDL_RenderPresent(presenter.renderer);
    Shown();
    RelockFrame(backBuffer);
}

void PresentServiceOverlay(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                           const uint32_t* pixels, int overlayX, int overlayY, int width,
                           int height) {
    if (!PresenterIsOpen() || !backBuffer) return;
    if (presenter.windowSurface && ShowsInWindowSurface(layout) &&
        presenter.frameBuffer == backBuffer)
        return PresentInWindow(backBuffer, layout, pixels, overlayX, overlayY, width, height);
    if (presenter.windowSurface && !LeaveWindowSurface()) return;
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
    Shown();
    RelockFrame(backBuffer);
}
