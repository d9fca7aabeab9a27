// Presenting the back buffer, the menu bar and an overlay in a window of
// SDL's dummy video driver, read back from the window's own surface: the
// unscaled presentation composes straight into it, the renderer (the path a
// scaled presentation takes) draws into it. Every case runs both ways.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "graphics/display.h"
#include "graphics/display_service.h"
#include "graphics/drawing.h"

namespace {
constexpr int kBar = 20;  // the menu bar's rows above the playfield
SDL_Window* current = nullptr;

class PresentationTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetServicePresentThroughRenderer(GetParam());
        Open(1);
    }
    void TearDown() override {
        Close();
        SetServicePresentThroughRenderer(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Open(int magnification) {
        window = SDL_CreateWindow("test", 0, 0, 640 * magnification, 480 * magnification + kBar,
                                  SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        current = window;
        ASSERT_EQ(InitDisplay(window, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, magnification), 1);
        SetClientOffset(0, kBar);
    }
    void Close() {
        ReleaseDisplay(window);
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }

    // The window's pixel, as 0x00RRGGBB.
    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        EXPECT_NE(surface, nullptr);
        if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0xDEAD;
        EXPECT_EQ(surface->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_RGB888));
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

    SDL_Window* window = nullptr;
};

TEST_P(PresentationTest, TheFirstFrameIsBlackAndFramesLandBelowTheMenuBar) {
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

    // A changed bar shows at the next presentation; the frame stays as it was.
    std::vector<uint32_t> hot(640 * kBar, 0x3050A0);
    SetMenuBarPicture(hot.data(), 640, kBar);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(320, 10), 0x3050A0u);
    EXPECT_EQ(WindowPixel(0, kBar), 0xFF0000u);
}

// What the window showed at the last presentation.
std::vector<uint32_t> shown;
int shownWidth = 0;
void KeepShown() {
    SDL_Surface* surface = SDL_GetWindowSurface(current);
    shown.assign(static_cast<size_t>(surface->w) * surface->h, 0);
    shownWidth = surface->w;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            shown[y * surface->w + x] =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  y * surface->pitch)[x] &
                0xFFFFFF;
}
uint32_t ShownPixel(int x, int y) {
    return shown.at(static_cast<size_t>(y) * shownWidth + x);
}

TEST_P(PresentationTest, AnOverlayLeavesOutItsMarkedPixelsAndIsCutAtTheEdges) {
    SetServiceShownObserver(KeepShown);
    FillBackBuffer(ScreenRect, 0x101010);
    // 4 x 2: opaque, left out, opaque, left out / black kept, opaque, left out, opaque.
    const uint32_t picture[] = {0x00FF00, 0xFF000000, 0x0000FF,   0xFFFFFFFF,
                                0x000000, 0x123456,   0xFF123456, 0x654321};
    ASSERT_EQ(PresentOverlay(picture, 100, 50, 4, 2), 1);
    const uint32_t expected[] = {0x00FF00, 0x101010, 0x0000FF, 0x101010,
                                 0x000000, 0x123456, 0x101010, 0x654321};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ShownPixel(100 + i % 4, kBar + 50 + i / 4), expected[i]) << i;
    EXPECT_EQ(ShownPixel(104, kBar + 50), 0x101010u);

    ASSERT_EQ(PresentOverlay(picture, 637, -1, 4, 2), 1);
    EXPECT_EQ(ShownPixel(637, kBar), 0u);  // black from the second row
    EXPECT_EQ(ShownPixel(638, kBar), 0x123456u);
    EXPECT_EQ(ShownPixel(100, kBar + 50), 0x101010u);  // the earlier overlay is gone

    // The next plain presentation shows the frame alone, and the frame
    // composed under the overlay was never touched by it.
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(ShownPixel(638, kBar), 0x101010u);
    FillBackBuffer(Rect{0, 0, 1, 1}, 0x202020);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(ShownPixel(638, kBar), 0x101010u);
    EXPECT_EQ(ShownPixel(0, kBar), 0x202020u);
    SetServiceShownObserver(nullptr);
}

TEST_P(PresentationTest, AtTwiceTheSizeEveryPlayfieldPixelIsTwoByTwo) {
    Close();
    Open(2);
    FillBackBuffer(Rect{10, 10, 11, 11}, MakeDisplayColour(0x00FF00));
    FillBackBuffer(Rect{639, 479, 640, 480}, MakeDisplayColour(0xFF00FF));
    ASSERT_EQ(PresentFrame(), 1);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(WindowPixel(20 + dx, kBar + 20 + dy), 0x00FF00u);
            EXPECT_EQ(WindowPixel(1278 + dx, kBar + 958 + dy), 0xFF00FFu);
        }
    EXPECT_EQ(WindowPixel(22, kBar + 20), 0u);
}

// The window's surface is made anew when the window changes size: the frame
// and the bar go with it, and nothing of the old one is written again.
TEST_P(PresentationTest, TheFrameFollowsTheWindowToANewSize) {
    std::vector<uint32_t> bar(640 * kBar, 0xC0C0C0);
    SetMenuBarPicture(bar.data(), 640, kBar);
    FillBackBuffer(Rect{5, 5, 6, 6}, MakeDisplayColour(0x0000FF));
    ASSERT_EQ(PresentFrame(), 1);
    SDL_SetWindowSize(window, 700, 560);
    SDL_PumpEvents();
    FillBackBuffer(Rect{6, 5, 7, 6}, MakeDisplayColour(0x00FF00));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(5, kBar + 5), 0xFF0000u) << "composed before the change";
    EXPECT_EQ(WindowPixel(6, kBar + 5), 0x00FF00u) << "composed after it";
    EXPECT_EQ(WindowPixel(100, 10), 0xC0C0C0u);
    FillBackBuffer(Rect{7, 5, 8, 6}, 0x123456);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(7, kBar + 5), 0x123456u);
}

TEST_P(PresentationTest, AMovedClientOffsetCarriesTheFrameAlong) {
    SDL_SetWindowSize(window, 660, 520);
    SDL_PumpEvents();
    FillBackBuffer(Rect{0, 0, 2, 1}, 0x445566);
    ASSERT_EQ(PresentFrame(), 1);
    SetClientOffset(10, 30);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(10, 30), 0x445566u);
    EXPECT_EQ(WindowPixel(11, 30), 0x445566u);
    EXPECT_EQ(WindowPixel(12, 30), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothWays, PresentationTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "ThroughTheRenderer" : "InTheWindowSurface";
});

TEST(PresentationWithoutWindow, NothingIsPresentedWithoutAWindowOrADisplay) {
    ASSERT_EQ(InitDisplay(nullptr, ""), 1);
    ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
    EXPECT_EQ(PresentFrame(), 0);
    const uint32_t pixel = 0xFFFFFF;
    EXPECT_EQ(PresentOverlay(&pixel, 0, 0, 1, 1), 0);
    ReleaseDisplay(nullptr);
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 0);
}
}  // namespace
