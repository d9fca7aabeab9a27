// Presenting the back buffer, the menu bar and an overlay in a window of
// SDL's dummy video driver, read back from the window's renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/display_service.h"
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

// Plays a renderer whose texture locks hand out staging memory that is
// uploaded when the texture is unlocked: from a given lock on, a lock fails,
// or hands out fresh memory (filled with a stale grey), or memory of another pitch.
struct StagingTexture {
    int failsFrom = 1000, movesFrom = 1000, widensFrom = 1000;
    int locks = 0;
    bool locked = false;
    std::vector<std::vector<uint32_t>> buffers;  // every one kept until the test ends
    int pitch = 0;
};
StagingTexture staging;

int LockStaging(void*, void** pixels, int* pitch) {
    const int n = staging.locks++;
    if (n >= staging.failsFrom) return -1;
    if (staging.buffers.empty() || n >= staging.movesFrom || n >= staging.widensFrom) {
        const int width = 640 + (n >= staging.widensFrom ? 16 : 0);
        staging.buffers.emplace_back(static_cast<size_t>(width) * 480, 0xABABABu);
        staging.pitch = width * 4;
    }
    *pixels = staging.buffers.back().data();
    *pitch = staging.pitch;
    staging.locked = true;
    return 0;
}

void UnlockStaging(void* texture) {
    if (!staging.locked) return;  // nothing was handed out: nothing to upload
    SDL_UpdateTexture(static_cast<SDL_Texture*>(texture), nullptr, staging.buffers.back().data(),
                      staging.pitch);
    staging.locked = false;
}

TEST_F(PresentationTest, FramesStillShowWhenTheTextureLockFailsOrMoves) {
    struct Case {
        const char* what;
        int failsFrom, movesFrom, widensFrom;
        bool keepsComposingInTexture;
    };
    // Lock 0 makes the back buffer; lock 1 is the one after the first presentation.
    const Case cases[] = {
        {"memory that stays", 1000, 1000, 1000, true},
        {"the lock fails", 1, 1000, 1000, false},
        {"other memory", 1000, 1, 1000, false},
        {"another pitch", 1000, 1000, 1, false},
    };
    static const FrameTextureHooks hooks{LockStaging, UnlockStaging};
    const uint32_t red = MakeDisplayColour(0x0000FF), green = MakeDisplayColour(0x00FF00);
    const uint32_t mark = 0xFFFFFF;
    for (const Case& c : cases) {
        staging = StagingTexture{};
        staging.failsFrom = c.failsFrom;
        staging.movesFrom = c.movesFrom;
        staging.widensFrom = c.widensFrom;
        SetFrameTextureHooks(&hooks);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1) << c.what;
        EXPECT_TRUE(PresenterComposesInTexture()) << c.what;

        FillBackBuffer(ScreenRect, 0);
        FillBackBuffer(Rect{5, 5, 6, 6}, red);
        ASSERT_EQ(PresentFrame(), 1);
        EXPECT_EQ(WindowPixel(5, kBar + 5), 0xFF0000u) << c.what;
        EXPECT_EQ(PresenterComposesInTexture(), c.keepsComposingInTexture) << c.what;

        // The menu over the frame just presented: the frame is still under it.
        ASSERT_EQ(PresentOverlay(&mark, 300, 300, 1, 1), 1);
        EXPECT_EQ(WindowPixel(300, kBar + 300), 0xFFFFFFu) << c.what;
        EXPECT_EQ(WindowPixel(5, kBar + 5), 0xFF0000u) << c.what << ": the frame under the menu";
        EXPECT_EQ(WindowPixel(6, kBar + 6), 0u) << c.what << ": the frame under the menu";

        // The frames after it.
        for (int frame = 0; frame < 3; ++frame) {
            FillBackBuffer(ScreenRect, 0);
            FillBackBuffer(Rect{6 + frame, 6, 7 + frame, 7}, green);
            ASSERT_EQ(PresentFrame(), 1);
            EXPECT_EQ(WindowPixel(6 + frame, kBar + 6), 0x00FF00u) << c.what << " frame " << frame;
            EXPECT_EQ(WindowPixel(5, kBar + 5), 0u) << c.what << " frame " << frame;
        }
        ASSERT_EQ(RepaintFrame(), 1);
        EXPECT_EQ(WindowPixel(8, kBar + 6), 0x00FF00u) << c.what << ": repainted";
        SetFrameTextureHooks(nullptr);
    }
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
