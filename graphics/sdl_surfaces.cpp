#include "graphics/sdl_surfaces.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/sdl_surface_record.h"

namespace {
bool runLengthKeys = true;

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
}  // namespace

DisplaySurface* WrapSurface(SDL_Surface* pixels) {
    if (!pixels) return nullptr;
    auto* surface = new (std::nothrow) DisplaySurface{pixels, nullptr, false, false, false, {}, {}};
    if (!surface) SDL_FreeSurface(pixels);
    return surface;
}

SDL_Surface* NewSurface(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SurfaceFormat);
}

namespace {
// Pixels start on a page boundary, so a copy between two surfaces never has
// its loads wait on stores 4 KB away (the processor's address aliasing),
// whatever their rows' offsets.
constexpr size_t PageBytes = 4096;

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
// A surface all black (a new one) has no runs at all: nothing to look at.
void NoRunsOrNot(DisplaySurface* surface) {
    surface->rowStart.assign(static_cast<size_t>(surface->pixels->h) + 1, 0);
    surface->runEdges.clear();
    surface->runsCurrent = true;
}
void FindRuns(DisplaySurface* surface, void (*find)(DisplaySurface*) = FindRunsOrNot) {
    try {
        find(surface);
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
    return SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, width * 4, SurfaceFormat);
}
}  // namespace

DisplaySurface* CreateServiceSurface(int width, int height, bool keyed) {
    if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height) return nullptr;
    const size_t bytes = static_cast<size_t>(width) * 4 * static_cast<size_t>(height);
    void* memory = std::calloc(bytes + PageBytes, 1);
    if (!memory) return nullptr;
    const uintptr_t at =
        (reinterpret_cast<uintptr_t>(memory) + PageBytes - 1) & ~uintptr_t{PageBytes - 1};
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
    if (surface->runs) FindRuns(surface, NoRunsOrNot);  // all black (calloc): no runs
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
    // A keyed surface written to (a picture put together from others) has
    // its runs found again before it is copied from.
    if (target->runs) target->runsCurrent = false;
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
    return WrapSurface(made);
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
