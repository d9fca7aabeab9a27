// Composing a play frame allocates nothing, neither in our code nor in SDL.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "graphics/display.h"
#include "graphics/frame_capture.h"
#include "tests/graphics/play_frame.h"

namespace {
std::atomic<long> allocations{0};

SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* CountedMalloc(size_t size) {
    ++allocations;
    return sdlMalloc(size);
}
void* CountedCalloc(size_t count, size_t size) {
    ++allocations;
    return sdlCalloc(count, size);
}
void* CountedRealloc(void* p, size_t size) {
    ++allocations;
    return sdlRealloc(p, size);
}
}  // namespace

void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {
TEST(FrameAllocation, ComposingAThousandPlayFramesAllocatesNothing) {
    // SDL's own allocations are counted too; the wrappers hand on to SDL's allocator.
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    ASSERT_EQ(SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, sdlFree), 0);
    const long beforeSetUp = allocations.load();
    ASSERT_TRUE(SetUpPlayFrame());
    ASSERT_GT(allocations.load(), beforeSetUp) << "the counter must see the surfaces being made";
    ComposePlayFrame(0);  // the first copy of each sprite encodes its runs
    const long start = allocations.load();
    for (int frame = 1; frame <= 1000; ++frame) ComposePlayFrame(frame);
    EXPECT_EQ(allocations.load() - start, 0);
    // The frames were drawn: the background leaves no pixel black.
    for (int x = 0; x < 640; x += 7) ASSERT_NE(BackBufferPixel(x, 250), 0u) << x;
    ReleaseDisplay(nullptr);
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
}
}  // namespace
