/*
 * Replaces the global operator new and delete and, on request, SDL's allocation functions with
 * versions that count and can be made to fail. Both routes count first and then ask Refuse, which
 * uses up one shared countdown, so a planned failure hits whichever allocation comes when it
 * reaches 0. Only operator new blocks enter the live count.
 */
#include "testing/alloc_counter.h"

#include <SDL.h>

#include <cstdlib>
#include <new>

// Constant-initialised, so it is ready for a new made by another global's constructor.
AllocCounter allocCounter;

namespace {
// True when the allocation being made is to fail.
bool Refuse() {
    int64_t left = allocCounter.failAfter.load();
    // Takes one from the countdown atomically; a failed exchange reloads left and tries again.
    // From 2, two calls see 2 and 1 and succeed, the third sees 0, fails and leaves -1.
    while (left >= 0 && !allocCounter.failAfter.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}

SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* CountedMalloc(size_t size) {
    ++allocCounter.allocations;
    return Refuse() ? nullptr : sdlMalloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    ++allocCounter.allocations;
    return Refuse() ? nullptr : sdlCalloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
    ++allocCounter.allocations;
    return Refuse() ? nullptr : sdlRealloc(p, size);
}

void* Allocate(size_t size) {
    ++allocCounter.allocations;
    if (Refuse()) throw std::bad_alloc();
    ++allocCounter.live;
    // malloc(0) may return null, so at least one byte is asked for and null means failure only.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void Free(void* p) {
    if (!p) return;
    --allocCounter.live;
    std::free(p);
}
}  // namespace

int CountSdlAllocations() {
    // The counting functions call through these saved pointers, so they are fetched before the
    // switch. A second call without StopCountingSdlAllocations between would save the counting
    // functions themselves, which would then call themselves.
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    return SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, sdlFree) == 0;
}

void StopCountingSdlAllocations() {
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
}

// Every plain form, so no sanitizer runtime's own operator new is pulled in beside these.
void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // A planned failure is thrown by Allocate, and becomes the null that this form promises.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
