// Composing and presenting frames allocate nothing, neither in our code nor in SDL.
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
// SDL's own allocations are counted too; the wrappers hand on to SDL's allocator.
class FrameAllocation : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
        ASSERT_EQ(SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, sdlFree), 0);
    }
    void TearDown() override { SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree); }
};

TEST_F(FrameAllocation, ComposingAThousandPlayFramesAllocatesNothing) {
    const long beforeSetUp = allocations.load();
    ASSERT_TRUE(SetUpPlayFrame());
    ASSERT_GT(allocations.load(), beforeSetUp) << "the counter must see the surfaces being made";
    // Loading and filling encode every sprite's runs, so even the first frame allocates nothing.
    const long start = allocations.load();
    for (int frame = 0; frame <= 1000; ++frame) ComposePlayFrame(frame);
    EXPECT_EQ(allocations.load() - start, 0);
    // The frames were drawn: the background leaves no pixel black.
    for (int x = 0; x < 640; x += 7) ASSERT_NE(BackBufferPixel(x, 250), 0u) << x;
    ReleaseDisplay(nullptr);
}

TEST_F(FrameAllocation, PresentingAThousandFramesAllocatesNothing) {
    const long beforeSetUp = allocations.load();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 500, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_EQ(InitDisplay(window, ""), 1);
    ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1);
    static uint32_t bar[640 * 20];
    SetMenuBarPicture(bar, 640, 20);
    SetClientOffset(0, 20);
    ASSERT_EQ(PresentFrame(), 1);  // the renderer's command pool grows once
    ASSERT_GT(allocations.load(), beforeSetUp) << "the counter must see the renderer being made";
    const long start = allocations.load();
    for (int frame = 0; frame < 1000; ++frame) PresentFrame();
    EXPECT_EQ(allocations.load() - start, 0);
    ReleaseDisplay(window);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace
