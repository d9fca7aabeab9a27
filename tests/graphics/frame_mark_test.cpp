// The mark over presented frames (the REPLAY mark): in SDL's dummy video
// driver, read back from the window's own surface, both ways a frame is
// presented. The window shows it on every presentation; the back buffer,
// which the replays hash, never holds it, also where a frame repeats the
// one before and is not drawn again.
#include <SDL.h>
#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "graphics/frame_mark.h"
#include "graphics/sdl_presenter.h"
#include "graphics/surface_table.h"

namespace {
constexpr int Bar = 20;
SDL_Window* current = nullptr;
// What the window showed at the last presentation, at the points looked at:
// taken as it reaches the window, as the window's surface is the back buffer
// itself where the frame is not enlarged.
constexpr int Probes[][2] = {{99, 200}, {100, 200}, {103, 203}, {104, 200}};
uint32_t shownAt[4];
bool markAreaSent = false;  // at the last presentation

void TakeShown(const Rect* areas, int count) {
    markAreaSent = false;
    for (int i = 0; i < count; ++i)
        if (areas[i].left <= 100 && areas[i].right > 103 && areas[i].top <= 200 + Bar &&
            areas[i].bottom > 203 + Bar)
            markAreaSent = true;
    SDL_Surface* surface = SDL_GetWindowSurface(current);
    for (int i = 0; i < 4; ++i) {
        const auto* row =
            static_cast<const uint8_t*>(surface->pixels) + (Probes[i][1] + Bar) * surface->pitch;
        shownAt[i] = reinterpret_cast<const uint32_t*>(row)[Probes[i][0]] & 0xFFFFFF;
    }
}
constexpr SurfaceId MarkSlot = 13;
constexpr Rect Screen{0, 0, 640, 480};
// The mark's picture: red on its left half, black (the key) on its right.
constexpr FrameMarkPiece Piece{MarkSlot, Rect{0, 0, 8, 4}, 100, 200};

class FrameMarkTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetServicePresentThroughRenderer(GetParam());
        window = SDL_CreateWindow("test", 0, 0, 640, 480 + Bar, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        current = window;
        SetServiceShownObserver(TakeShown);
        ASSERT_EQ(InitDisplay(window, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1);
        SetClientOffset(0, Bar);
        ASSERT_EQ(CreateBlankSurface(8, 4, MarkSlot), 1);
        const Rect left{0, 0, 4, 4};
        FillSurface(&left, MakeDisplayColour(0x0000FF), MarkSlot);
    }
    void TearDown() override {
        SetServiceShownObserver(nullptr);
        ReleaseDisplay(window);
        SDL_DestroyWindow(window);
        SetServicePresentThroughRenderer(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // A whole frame of one colour (0x00BBGGRR), made ready and handed over
    // as the frame loop does.
    void Frame(uint32_t rgb) {
        for (uint32_t& pixel : shownAt) pixel = 0xDEAD;
        FillBackBuffer(Screen, MakeDisplayColour(0));
        FillBackBuffer(Screen, MakeDisplayColour(rgb));
        SettleBackBuffer();
        PrepareFrame();
        ASSERT_EQ(PresentFrame(), 1);
    }
    // The window's pixel at the last presentation, as 0x00RRGGBB.
    static uint32_t WindowPixel(int x, int y) {
        for (int i = 0; i < 4; ++i)
            if (Probes[i][0] == x && Probes[i][1] == y) return shownAt[i];
        ADD_FAILURE() << "not a probe: " << x << ", " << y;
        return 0xDEAD;
    }
    SDL_Window* window = nullptr;
};

TEST_P(FrameMarkTest, ShownOnEveryPresentationNeverInTheFrame) {
    ASSERT_TRUE(SetFrameMark(&Piece, 1));
    const uint32_t green = MakeDisplayColour(0x00FF00);
    // The same frame twice: the second is not drawn again, so the back buffer
    // must have lost the mark after the first.
    for (int repeat = 0; repeat < 2; ++repeat) {
        Frame(0x00FF00);
        if (repeat == 0) {
            EXPECT_TRUE(markAreaSent) << "sent to the window";
        }
        EXPECT_EQ(WindowPixel(100, 200), 0xFF0000u) << repeat << ": the mark is shown";
        EXPECT_EQ(WindowPixel(103, 203), 0xFF0000u) << repeat;
        EXPECT_EQ(WindowPixel(104, 200), 0x00FF00u) << repeat << ": keyed, as every copy";
        EXPECT_EQ(WindowPixel(99, 200), 0x00FF00u) << repeat;
        for (int x : {99, 100, 103, 104})
            EXPECT_EQ(BackBufferPixel(x, 200), green) << repeat << ": the frame is the game's";
    }
    Frame(0xFF0000);  // blue
    EXPECT_EQ(WindowPixel(100, 200), 0xFF0000u);
    EXPECT_EQ(WindowPixel(104, 200), 0x0000FFu);
    EXPECT_EQ(BackBufferPixel(100, 200), MakeDisplayColour(0xFF0000));

    // Taken away, the next frame shows what lay under it, even unchanged.
    ClearFrameMark();
    Frame(0xFF0000);
    EXPECT_TRUE(markAreaSent) << "the window is sent what the mark covered";
    EXPECT_EQ(WindowPixel(100, 200), 0x0000FFu);
    EXPECT_EQ(WindowPixel(103, 203), 0x0000FFu);
}

TEST_P(FrameMarkTest, AQuitInTheWaitLeavesNoMarkBehind) {
    ASSERT_TRUE(SetFrameMark(&Piece, 1));
    FillBackBuffer(Screen, MakeDisplayColour(0x00FF00));
    SettleBackBuffer();
    PrepareFrame();  // the mark is on while the frame waits for its moment
    ClearFrameMark();
    EXPECT_EQ(BackBufferPixel(100, 200), MakeDisplayColour(0x00FF00));
}

TEST_P(FrameMarkTest, PiecesOffTheBackBufferOrTooManyAreRefused) {
    const FrameMarkPiece off[] = {{MarkSlot, Rect{0, 0, 8, 4}, 636, 200}};
    const FrameMarkPiece below[] = {{MarkSlot, Rect{0, 0, 8, 4}, 0, 477}};
    const FrameMarkPiece many[FrameMarkPieces + 1] = {Piece, Piece, Piece, Piece, Piece};
    EXPECT_FALSE(SetFrameMark(off, 1));
    EXPECT_FALSE(SetFrameMark(below, 1));
    EXPECT_FALSE(SetFrameMark(many, FrameMarkPieces + 1));
    Frame(0x00FF00);
    EXPECT_EQ(WindowPixel(100, 200), 0x00FF00u) << "a refused mark shows nothing";
}

INSTANTIATE_TEST_SUITE_P(BothWays, FrameMarkTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Renderer" : "WindowSurface";
                         });

// Without a window (the replays' check, the tools) no frame is presented,
// and so no mark is ever put on one.
TEST(FrameMarkHeadlessTest, ABackBufferWithoutAWindowNeverShowsIt) {
    ASSERT_EQ(InitDisplay(nullptr, ""), 1);
    ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
    ASSERT_EQ(CreateBlankSurface(8, 4, MarkSlot), 1);
    FillSurface(nullptr, MakeDisplayColour(0x0000FF), MarkSlot);
    EXPECT_TRUE(SetFrameMark(&Piece, 1));
    FillBackBuffer(Screen, MakeDisplayColour(0x00FF00));
    PrepareFrame();
    EXPECT_EQ(PresentFrame(), 0);
    EXPECT_EQ(BackBufferPixel(100, 200), MakeDisplayColour(0x00FF00));
    ReleaseDisplay(nullptr);
}
}  // namespace
