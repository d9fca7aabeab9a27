// Presenting the back buffer, the menu bar and an overlay in a window of
// SDL's dummy video driver, read back from the window's own surface: the
// unscaled presentation composes straight into it, the renderer (the path a
// scaled presentation takes) draws into it. Every case runs both ways.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/sdl_presenter.h"

namespace {
constexpr int Bar = 20;  // the menu bar's rows above the playfield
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
        window = SDL_CreateWindow("test", 0, 0, 640 * magnification, 480 * magnification + Bar,
                                  SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        current = window;
        ASSERT_EQ(InitDisplay(window, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, magnification), 1);
        SetClientOffset(0, Bar);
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
    std::vector<uint32_t> bar(640 * Bar, 0xC0C0C0);
    SetMenuBarPicture(bar.data(), 640, Bar);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(0, 0), 0xC0C0C0u);
    EXPECT_EQ(WindowPixel(639, Bar - 1), 0xC0C0C0u);
    EXPECT_EQ(WindowPixel(0, Bar), 0u);
    EXPECT_EQ(WindowPixel(639, Bar + 479), 0u);

    FillBackBuffer(Rect{0, 0, 1, 1}, MakeDisplayColour(0x0000FF));
    FillBackBuffer(Rect{639, 479, 640, 480}, MakeDisplayColour(0xFF0000));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(0, Bar), 0xFF0000u);
    EXPECT_EQ(WindowPixel(639, Bar + 479), 0x0000FFu);
    EXPECT_EQ(WindowPixel(1, Bar), 0u);

    // A changed bar shows at the next presentation; the frame stays as it was.
    std::vector<uint32_t> hot(640 * Bar, 0x3050A0);
    SetMenuBarPicture(hot.data(), 640, Bar);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(320, 10), 0x3050A0u);
    EXPECT_EQ(WindowPixel(0, Bar), 0xFF0000u);
}

// What the window showed at the last presentation.
std::vector<uint32_t> shown;
int shownWidth = 0;
void KeepShown(const Rect*, int) {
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
        EXPECT_EQ(ShownPixel(100 + i % 4, Bar + 50 + i / 4), expected[i]) << i;
    EXPECT_EQ(ShownPixel(104, Bar + 50), 0x101010u);

    ASSERT_EQ(PresentOverlay(picture, 637, -1, 4, 2), 1);
    EXPECT_EQ(ShownPixel(637, Bar), 0u);  // black from the second row
    EXPECT_EQ(ShownPixel(638, Bar), 0x123456u);
    EXPECT_EQ(ShownPixel(100, Bar + 50), 0x101010u);  // the earlier overlay is gone

    // The next plain presentation shows the frame alone, and the frame
    // composed under the overlay was never touched by it.
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(ShownPixel(638, Bar), 0x101010u);
    FillBackBuffer(Rect{0, 0, 1, 1}, 0x202020);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(ShownPixel(638, Bar), 0x101010u);
    EXPECT_EQ(ShownPixel(0, Bar), 0x202020u);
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
            EXPECT_EQ(WindowPixel(20 + dx, Bar + 20 + dy), 0x00FF00u);
            EXPECT_EQ(WindowPixel(1278 + dx, Bar + 958 + dy), 0xFF00FFu);
        }
    EXPECT_EQ(WindowPixel(22, Bar + 20), 0u);
}

// The window's surface is made anew when the window changes size: the frame
// and the bar go with it, and nothing of the old one is written again.
TEST_P(PresentationTest, TheFrameFollowsTheWindowToANewSize) {
    std::vector<uint32_t> bar(640 * Bar, 0xC0C0C0);
    SetMenuBarPicture(bar.data(), 640, Bar);
    FillBackBuffer(Rect{5, 5, 6, 6}, MakeDisplayColour(0x0000FF));
    ASSERT_EQ(PresentFrame(), 1);
    SDL_SetWindowSize(window, 700, 560);
    SDL_PumpEvents();
    FillBackBuffer(Rect{6, 5, 7, 6}, MakeDisplayColour(0x00FF00));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(5, Bar + 5), 0xFF0000u) << "composed before the change";
    EXPECT_EQ(WindowPixel(6, Bar + 5), 0x00FF00u) << "composed after it";
    EXPECT_EQ(WindowPixel(100, 10), 0xC0C0C0u);
    FillBackBuffer(Rect{7, 5, 8, 6}, 0x123456);
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(7, Bar + 5), 0x123456u);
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

// Enlarged: every playfield pixel becomes a block of scale x scale, the bar
// goes where the layout puts it, and the rest of the window is black. (The
// window's own surface hands over to the renderer for it.)
TEST_P(PresentationTest, AnEnlargedPictureIsPixelForPixelOnBlack) {
    SDL_SetWindowSize(window, 1920, 1080);
    const PresentationLayout layout = FullScreenLayout(1920, 1080, Bar, true);
    ASSERT_EQ(layout.scale, 2);
    SetPresentationLayout(layout);
    std::vector<uint32_t> bar(640 * Bar, 0xC0C0C0);
    bar[0] = 0x00FF00;
    SetMenuBarPicture(bar.data(), 640, Bar);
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
    SetPresentationLayout(FullScreenLayout(1920, 1080, Bar, false));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(WindowPixel(322, 20), 0u);
    EXPECT_EQ(WindowPixel(322, 60), 0x404040u);
}

INSTANTIATE_TEST_SUITE_P(BothWays, PresentationTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "ThroughTheRenderer" : "InTheWindowSurface";
});

int presentations = 0;

TEST_P(PresentationTest, ARepaintShowsTheComposedFrameAndIsNoGameFrame) {
    presentations = 0;
    SetPresentObserver([] { ++presentations; });
    SetServiceShownObserver(KeepShown);
    FillBackBuffer(Rect{10, 10, 11, 11}, MakeDisplayColour(0x00FF00));
    FillBackBuffer(Rect{12, 10, 13, 11}, MakeDisplayColour(0x0000FF));
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(presentations, 1);
    // Something else painted over the window (the window's own surface is the
    // frame itself when no renderer draws into it).
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
        SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
        SDL_RenderClear(renderer);
        EXPECT_EQ(WindowPixel(10, Bar + 10), 0xFF00FFu);
    }
    // The next frame's clear has begun: a repaint shows it as composed so far.
    FillBackBuffer(Rect{12, 10, 13, 11}, 0);
    shown.clear();
    ASSERT_EQ(RepaintFrame(), 1);
    ASSERT_FALSE(shown.empty()) << "the repaint reached the window";
    EXPECT_EQ(ShownPixel(10, Bar + 10), 0x00FF00u);
    EXPECT_EQ(ShownPixel(11, Bar + 10), 0u);
    EXPECT_EQ(ShownPixel(12, Bar + 10), 0u);
    EXPECT_EQ(presentations, 1) << "a repaint is not a frame";
    SetServiceShownObserver(nullptr);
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

// Only the renderer has a texture to lock.
using RendererPresentationTest = PresentationTest;

TEST_P(RendererPresentationTest, FramesStillShowWhenTheTextureLockFailsOrMoves) {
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
        EXPECT_EQ(WindowPixel(5, Bar + 5), 0xFF0000u) << c.what;
        EXPECT_EQ(PresenterComposesInTexture(), c.keepsComposingInTexture) << c.what;

        // The menu over the frame just presented: the frame is still under it.
        ASSERT_EQ(PresentOverlay(&mark, 300, 300, 1, 1), 1);
        EXPECT_EQ(WindowPixel(300, Bar + 300), 0xFFFFFFu) << c.what;
        EXPECT_EQ(WindowPixel(5, Bar + 5), 0xFF0000u) << c.what << ": the frame under the menu";
        EXPECT_EQ(WindowPixel(6, Bar + 6), 0u) << c.what << ": the frame under the menu";

        // The frames after it.
        for (int frame = 0; frame < 3; ++frame) {
            FillBackBuffer(ScreenRect, 0);
            FillBackBuffer(Rect{6 + frame, 6, 7 + frame, 7}, green);
            ASSERT_EQ(PresentFrame(), 1);
            EXPECT_EQ(WindowPixel(6 + frame, Bar + 6), 0x00FF00u) << c.what << " frame " << frame;
            EXPECT_EQ(WindowPixel(5, Bar + 5), 0u) << c.what << " frame " << frame;
        }
        ASSERT_EQ(RepaintFrame(), 1);
        EXPECT_EQ(WindowPixel(8, Bar + 6), 0x00FF00u) << c.what << ": repainted";
        SetFrameTextureHooks(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererPresentationTest, ::testing::Values(true));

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
