// Composing and presenting frames allocate nothing, neither in our code nor in SDL.
// Its own executable: the allocation counter replaces the global operator new.
#include <SDL.h>
#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/frame_capture.h"
#include "testing/alloc_counter.h"
#include "testing/play_frame.h"

namespace {
// SDL's own allocations are counted too, for the length of each test.
class FrameAllocation : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(CountSdlAllocations(), 1); }
    void TearDown() override { StopCountingSdlAllocations(); }
};

TEST_F(FrameAllocation, ComposingAThousandPlayFramesAllocatesNothing) {
    const long beforeSetUp = allocCounter.allocations.load();
    ASSERT_TRUE(SetUpPlayFrame());
    ASSERT_GT(allocCounter.allocations.load(), beforeSetUp)
        << "the counter must see the surfaces being made";
    // Loading and filling encode every sprite's runs, so even the first frame allocates nothing.
    const long start = allocCounter.allocations.load();
    for (int frame = 0; frame <= 1000; ++frame) ComposePlayFrame(frame);
    EXPECT_EQ(allocCounter.allocations.load() - start, 0);
    // The frames were drawn: the background leaves no pixel black.
    for (int x = 0; x < 640; x += 7) ASSERT_NE(BackBufferPixel(x, 250), 0u) << x;
    ReleaseDisplay(nullptr);
}

TEST_F(FrameAllocation, PresentingAThousandFramesAllocatesNothing) {
    const long beforeSetUp = allocCounter.allocations.load();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 500, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_EQ(InitDisplay(window, ""), 1);
    ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1);
    static uint32_t bar[640 * 20];
    SetMenuBarPicture(bar, 640, 20);
    SetClientOffset(0, 20);
    ASSERT_EQ(PresentFrame(), 1);  // the renderer's command pool grows once
    ASSERT_GT(allocCounter.allocations.load(), beforeSetUp)
        << "the counter must see the renderer being made";
    const long start = allocCounter.allocations.load();
    for (int frame = 0; frame < 1000; ++frame) PresentFrame();
    EXPECT_EQ(allocCounter.allocations.load() - start, 0);
    ReleaseDisplay(window);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace
