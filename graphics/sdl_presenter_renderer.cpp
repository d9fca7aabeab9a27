#include <algorithm>
#include <cstring>

#include "graphics/sdl_presenter.h"
#include "graphics/sdl_presenter_parts.h"
#include "graphics/sdl_surfaces.h"

// ---- The renderer path --------------------------------------------------

namespace presenter_parts {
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
}  // namespace presenter_parts
