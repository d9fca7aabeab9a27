#include "graphics/display_service.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <new>

// Every surface is SDL_PIXELFORMAT_RGB888: 0x00RRGGBB in a 32-bit word, so
// black is pixel value 0 and that value is the colour key of every keyed surface.
struct DisplaySurface {
    SDL_Surface* pixels;
};

namespace {
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;

bool runLengthKeys = true;

struct Presenter {
    SDL_Renderer* renderer;
    SDL_Texture* frame;
    SDL_Texture* overlay;
    SDL_Texture* menuBar;
    DisplaySurface* frameBuffer;  // the back buffer when it lives in the locked frame texture
    int width, height;
    int menuWidth, menuHeight;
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

SDL_Surface* NewSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
}

DisplaySurface* Wrap(SDL_Surface* pixels) {
    if (!pixels) return nullptr;
    auto* surface = new (std::nothrow) DisplaySurface{pixels};
    if (!surface) SDL_FreeSurface(pixels);
    return surface;
}
}  // namespace

DisplaySurface* CreateServiceSurface(int width, int height, bool keyed) {
    SDL_Surface* pixels = NewSurface(width, height);
    if (!pixels) return nullptr;
    if (keyed) {
        SDL_SetColorKey(pixels, SDL_TRUE, 0);
        // Run-length encoded at the first copy and again after any write: a
        // play frame of sprites then composes in half the time.
        if (runLengthKeys) SDL_SetSurfaceRLE(pixels, 1);
    }
    return Wrap(pixels);
}

void ReleaseServiceSurface(DisplaySurface* surface) {
    if (!surface) return;
    SDL_FreeSurface(surface->pixels);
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
}

bool ServiceSurfaceIsLost(const DisplaySurface*) {
    return false;
}
int RestoreServiceSurface(DisplaySurface*) {
    return 0;
}

int ServiceCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area) {
    if (!target || !source) return -1;
    if (!FitsInside(source->pixels, area) || !FitsInside(target->pixels, destination)) return -1;
    if (destination.right - destination.left != area.right - area.left ||
        destination.bottom - destination.top != area.bottom - area.top)
        return -1;
    SDL_Rect from = ToSdl(area);
    SDL_Rect to = ToSdl(destination);
    // Both rectangles are checked whole, so SDL's own clipping has nothing to do.
    return SDL_LowerBlit(source->pixels, &from, target->pixels, &to);
}

// Filled row by row with ordinary stores rather than SDL_FillRect, whose
// stores stream past the cache, so the back buffer (1.2 MB, which fits the cache)
// has to come back from memory for the frame's next copy, which then costs
// four to five times as much as after an ordinary fill.
int ServiceColourFill(DisplaySurface* target, Rect area, uint32_t value) {
    if (!target || !FitsInside(target->pixels, area)) return -1;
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

int OpenPresenter(WindowHandle window) {
    ClosePresenter();
    if (!window) return 0;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_DEFAULT);
    presenter.renderer = SDL_CreateRenderer(static_cast<SDL_Window*>(window), -1, 0);
    return presenter.renderer ? 1 : 0;
}

int CreatePresenterTextures(int width, int height) {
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
    return presenter.renderer && presenter.frame;
}

bool PresenterComposesInTexture() {
    return presenter.frameBuffer != nullptr;
}

void SetFrameTextureHooks(const FrameTextureHooks* hooks) {
    frameHooks = hooks && hooks->lock && hooks->unlock ? hooks : nullptr;
}

void SetPresenterMenuBar(const uint32_t* pixels, int width, int height) {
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
    ComposeWindow(backBuffer, layout);
    DrawMenuBar(layout);
    SDL_RenderPresent(presenter.renderer);
    RelockFrame(backBuffer);
}

void PresentServiceOverlay(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                           const uint32_t* pixels, int overlayX, int overlayY, int width,
                           int height) {
    if (!PresenterIsOpen() || !backBuffer) return;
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
    RelockFrame(backBuffer);
}
