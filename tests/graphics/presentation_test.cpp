// Presenting the back buffer, the menu bar and an overlay in a window of
// SDL's dummy video driver, read back from the window's renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/drawing.h"

namespace {
constexpr int kBar = 20;  // the menu bar's rows above the playfield

class PresentationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 640, 480 + kBar, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_EQ(InitDisplay(window, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1);
        SetClientOffset(0, kBar);
    }
    void TearDown() override {
        ReleaseDisplay(window);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's pixel, as 0x00RRGGBB.
    uint32_t WindowPixel(int x, int y) {
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        uint32_t value = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &value, 4), 0);
        return value & 0xFFFFFF;
    }

    SDL_Window* window = nullptr;
};

TEST_F(PresentationTest, TheFirstFrameIsBlackAndFramesLandBelowTheMenuBar) {
    std::vector<uint32_t> bar(640 * kBar, 0xC0C0C0);
    SetMenuBarPicture(bar.data(), 640, kBar);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(0, 0), 0xC0C0C0u);
    EXPECT_EQ(WindowPixel(639, kBar - 1), 0xC0C0C0u);
    EXPECT_EQ(WindowPixel(0, kBar), 0u);
    EXPECT_EQ(WindowPixel(639, kBar + 479), 0u);

    FillBackBuffer(Rect{0, 0, 1, 1}, MakeDisplayColour(0x0000FF));
    FillBackBuffer(Rect{639, 479, 640, 480}, MakeDisplayColour(0xFF0000));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(0, kBar), 0xFF0000u);
    EXPECT_EQ(WindowPixel(639, kBar + 479), 0x0000FFu);
    EXPECT_EQ(WindowPixel(1, kBar), 0u);
}

TEST_F(PresentationTest, AnOverlayLeavesOutItsMarkedPixelsAndIsCutAtTheEdges) {
    FillBackBuffer(ScreenRect, 0x101010);
    // 4 x 2: opaque, left out, opaque, left out / black kept, opaque, left out, opaque.
    const uint32_t picture[] = {0x00FF00, 0xFF000000, 0x0000FF,   0xFFFFFFFF,
                                0x000000, 0x123456,   0xFF123456, 0x654321};
    ASSERT_EQ(PresentOverlay(picture, 100, 50, 4, 2), 1);
    const uint32_t expected[] = {0x00FF00, 0x101010, 0x0000FF, 0x101010,
                                 0x000000, 0x123456, 0x101010, 0x654321};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(WindowPixel(100 + i % 4, kBar + 50 + i / 4), expected[i]) << i;
    EXPECT_EQ(WindowPixel(104, kBar + 50), 0x101010u);

    ASSERT_EQ(PresentOverlay(picture, 637, -1, 4, 2), 1);
    EXPECT_EQ(WindowPixel(637, kBar), 0u);  // black from the second row
    EXPECT_EQ(WindowPixel(638, kBar), 0x123456u);
    EXPECT_EQ(WindowPixel(100, kBar + 50), 0x101010u);  // the earlier overlay is gone

    // The next plain presentation shows the frame alone.
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(638, kBar), 0x101010u);
}

int presentations = 0;

TEST_F(PresentationTest, ARepaintShowsTheComposedFrameAndIsNoGameFrame) {
    presentations = 0;
    SetPresentObserver([] { ++presentations; });
    FillBackBuffer(Rect{10, 10, 11, 11}, MakeDisplayColour(0x00FF00));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(presentations, 1);
    // Something else painted over the window.
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    SDL_RenderClear(renderer);
    EXPECT_EQ(WindowPixel(10, kBar + 10), 0xFF00FFu);
    ASSERT_EQ(RepaintFrame(), 1);
    EXPECT_EQ(WindowPixel(10, kBar + 10), 0x00FF00u);
    EXPECT_EQ(WindowPixel(11, kBar + 10), 0u);
    EXPECT_EQ(presentations, 1) << "a repaint is not a frame";
    SetPresentObserver(nullptr);
}

TEST(PresentationFailure, TheReasonOfAFailedSetUpIsKept) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 500, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Another renderer already draws into the window: SDL refuses a second one.
    SDL_Renderer* other = SDL_CreateRenderer(window, -1, 0);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    EXPECT_EQ(InitDisplay(window, ""), 0);
    const std::string reason = DisplayFailureReason();
    EXPECT_NE(reason, "");
    EXPECT_NE(reason, "no reason given");
    SDL_ClearError();
    EXPECT_EQ(DisplayFailureReason(), reason) << "kept after SDL's own error changes";
    SDL_DestroyRenderer(other);

    ASSERT_EQ(InitDisplay(window, ""), 1);
    EXPECT_EQ(CreateDisplaySurfaces(window, 640, 480, 0), 0);
    EXPECT_STREQ(DisplayFailureReason(), "a magnification below 1");
    ReleaseDisplay(window);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PresentationWithoutWindow, NothingIsPresentedWithoutAWindowOrADisplay) {
    ASSERT_EQ(InitDisplay(nullptr, ""), 1);
    ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
    EXPECT_EQ(PresentFrame(), 0);
    const uint32_t pixel = 0xFFFFFF;
    EXPECT_EQ(PresentOverlay(&pixel, 0, 0, 1, 1), 0);
    EXPECT_EQ(RepaintFrame(), 0);
    ReleaseDisplay(nullptr);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 0);
}
}  // namespace
