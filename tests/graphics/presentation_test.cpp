// Presenting the back buffer, the menu bar and an overlay in a window of
// SDL's dummy video driver, read back from the window's renderer.
#include <SDL.h>
#include <gtest/gtest.h>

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

// Enlarged: every playfield pixel becomes a block of scale x scale, the bar
// goes where the layout puts it, and the rest of the window is black.
TEST_F(PresentationTest, AnEnlargedPictureIsPixelForPixelOnBlack) {
    SDL_SetWindowSize(window, 1920, 1080);
    const PresentationLayout layout = FullScreenLayout(1920, 1080, kBar, true);
    ASSERT_EQ(layout.scale, 2);
    SetPresentationLayout(layout);
    std::vector<uint32_t> bar(640 * kBar, 0xC0C0C0);
    bar[0] = 0x00FF00;
    SetMenuBarPicture(bar.data(), 640, kBar);
    FillBackBuffer(ScreenRect, MakeDisplayColour(0x404040));
    FillBackBuffer(Rect{0, 0, 1, 1}, MakeDisplayColour(0x0000FF));
    FillBackBuffer(Rect{639, 479, 640, 480}, MakeDisplayColour(0xFF0000));
    ASSERT_EQ(PresentFrame(), 1);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    const Probe probes[] = {
        {320, 60, 0xFF0000},    {321, 61, 0xFF0000},
        {322, 60, 0x404040},  // pixel (0, 0), 2 x 2
        {1599, 1019, 0x0000FF}, {1598, 1018, 0x0000FF},
        {1597, 1019, 0x404040}, {320, 20, 0x00FF00},
        {321, 21, 0x00FF00},    {322, 20, 0xC0C0C0},  // the bar above
        {1599, 59, 0xC0C0C0},   {0, 0, 0},
        {319, 500, 0},          {1600, 500, 0},
        {960, 1020, 0},         {1919, 1079, 0},
        {960, 19, 0},
    };
    for (const Probe& p : probes) EXPECT_EQ(WindowPixel(p.x, p.y), p.colour) << p.x << ", " << p.y;

    // An overlay is enlarged with the frame it lies on.
    const uint32_t dot = 0x00FFFF;
    ASSERT_EQ(PresentOverlay(&dot, 10, 5, 1, 1), 1);
    EXPECT_EQ(WindowPixel(320 + 20, 60 + 10), 0x00FFFFu);
    EXPECT_EQ(WindowPixel(320 + 21, 60 + 11), 0x00FFFFu);
    EXPECT_EQ(WindowPixel(320 + 22, 60 + 10), 0x404040u);

    // The bar hidden: black where it was.
    SetPresentationLayout(FullScreenLayout(1920, 1080, kBar, false));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(322, 20), 0u);
    EXPECT_EQ(WindowPixel(322, 60), 0x404040u);
}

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
