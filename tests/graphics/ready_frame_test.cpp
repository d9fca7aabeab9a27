// A frame made ready before its deadline (PrepareFrame) and handed over at
// it (PresentFrame), in a window of SDL's dummy video driver: nothing reaches
// the window before the hand-over, the hand-over sends only what changed, and
// whatever happens in between (a write, a new bar or layout, a repaint, an
// overlay, a new window size) still leaves the window showing exactly the
// frame. What the window shows is a screen of the test's own, fed only the
// areas each presentation sends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/sdl_presenter.h"
#include "tests/quality/shown_screen.h"

namespace {
constexpr int Bar = 20;

struct Way {
    const char* name;
    bool throughRenderer;
    int windowWidth, windowHeight;  // enlarged (2x) when the window has room
};
const Way Ways[] = {
    {"InTheWindowSurface", false, 640, 480 + Bar},
    {"EnlargedTwice", false, 1920, 1080},
    {"ThroughTheRenderer", true, 640, 480 + Bar},
};

void PrintTo(const Way& way, std::ostream* out) {
    *out << way.name;
}

SDL_Window* current = nullptr;
ShownScreen screen;
int handedOver = 0;      // presentations that reached the window
int64_t sentPixels = 0;  // by the last of them

void Capture(const Rect* areas, int count) {
    ++handedOver;
    sentPixels = 0;
    for (int i = 0; i < count; ++i)
        sentPixels +=
            static_cast<int64_t>(areas[i].right - areas[i].left) * (areas[i].bottom - areas[i].top);
    EXPECT_TRUE(CaptureShown(current, areas, count, &screen));
}

class ReadyFrameTest : public ::testing::TestWithParam<Way> {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetServicePresentThroughRenderer(GetParam().throughRenderer);
        window = SDL_CreateWindow("test", 0, 0, GetParam().windowWidth, GetParam().windowHeight,
                                  SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        current = window;
        ASSERT_EQ(InitDisplay(window, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1);
        SetClientOffset(0, Bar);
        if (GetParam().windowWidth > 640)
            SetPresentationLayout(
                FullScreenLayout(GetParam().windowWidth, GetParam().windowHeight, Bar, true));
        SetMenuBarPicture(grey.data(), 640, Bar);
        screen = ShownScreen{};
        SetServiceShownObserver(Capture);
        FillBackBuffer(ScreenRect, MakeDisplayColour(0x303030));
        ASSERT_EQ(PresentFrame(), 1);
    }
    void TearDown() override {
        SetServiceShownObserver(nullptr);
        ReleaseDisplay(window);
        SDL_DestroyWindow(window);
        SetServicePresentThroughRenderer(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The playfield pixel (x, y) as the window shows it now.
    uint32_t ScreenPixel(int x, int y) const {
        const PresentationLayout& layout = CurrentPresentationLayout();
        const int sx = layout.field.left + x * layout.scale;
        const int sy = layout.field.top + y * layout.scale;
        if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) return 0xDEAD;
        return screen.pixels[static_cast<size_t>(sy) * screen.width + sx];
    }
    // The first pixel where the screen and the window's surface disagree, or
    // "" when they agree: after a presentation the window shows all of it.
    std::string ScreenDiffers() const {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return "no window surface";
        if (surface->w != screen.width || surface->h != screen.height)
            return "a screen of " + std::to_string(screen.width) + " x " +
                   std::to_string(screen.height);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
                if ((row[x] & 0xFFFFFF) != screen.pixels[static_cast<size_t>(y) * surface->w + x])
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") not sent";
        }
        return "";
    }

    std::vector<uint32_t> grey = std::vector<uint32_t>(640 * Bar, 0xC0C0C0);
    SDL_Window* window = nullptr;
};

// What happens between a frame made ready and its hand-over.
struct Between {
    const char* name;
    void (*happen)(SDL_Window* window);
    uint32_t barColour;  // the bar's left end afterwards
};
std::vector<uint32_t> hot(640 * Bar, 0x3050A0);
const Between Betweens[] = {
    {"nothing", [](SDL_Window*) {}, 0xC0C0C0},
    {"a write to the back buffer",
     [](SDL_Window*) {
         FillBackBuffer(Rect{20, 10, 22, 11}, MakeDisplayColour(0x0000FF));
     },
     0xC0C0C0},
    {"a new menu bar", [](SDL_Window*) { SetMenuBarPicture(hot.data(), 640, Bar); }, 0x3050A0},
    {"a repaint", [](SDL_Window*) { RepaintFrame(); }, 0xC0C0C0},
    {"an overlay",
     [](SDL_Window*) {
         const uint32_t dot = 0x00FFFF;
         PresentOverlay(&dot, 10, 10, 1, 1);
     },
     0xC0C0C0},
    {"a new layout",
     [](SDL_Window*) {
         const PresentationLayout& now = CurrentPresentationLayout();
         SetPresentationLayout(FullScreenLayout(now.outputWidth, now.outputHeight, Bar, true));
     },
     0xC0C0C0},
    {"a new window size",
     [](SDL_Window* window) {
         int w = 0, h = 0;
         SDL_GetWindowSize(window, &w, &h);
         SDL_SetWindowSize(window, w + 40, h + 20);
         SDL_PumpEvents();
     },
     0xC0C0C0},
};

TEST_P(ReadyFrameTest, TheWindowShowsTheFrameWhateverHappensBeforeTheHandOver) {
    const bool inWindowSurface = !GetParam().throughRenderer;
    for (const Between& between : Betweens) {
        SCOPED_TRACE(between.name);
        SetMenuBarPicture(grey.data(), 640, Bar);
        FillBackBuffer(ScreenRect, MakeDisplayColour(0x303030));
        ASSERT_EQ(PresentFrame(), 1);

        FillBackBuffer(Rect{10, 10, 11, 11}, MakeDisplayColour(0x00FF00));
        const int before = handedOver;
        PrepareFrame();
        EXPECT_EQ(handedOver, before) << "shown before the hand-over";
        between.happen(window);
        ASSERT_EQ(PresentFrame(), 1);
        EXPECT_EQ(ScreenDiffers(), "");
        EXPECT_EQ(ScreenPixel(10, 10), 0x00FF00u) << "the frame made ready";
        EXPECT_EQ(ScreenPixel(11, 10), 0x303030u);
        const Rect& bar = CurrentPresentationLayout().bar;
        EXPECT_EQ(screen.pixels[static_cast<size_t>(bar.top) * screen.width + bar.left],
                  between.barColour)
            << "the bar";
        if (std::string(between.name) == "a write to the back buffer") {
            EXPECT_EQ(ScreenPixel(21, 10), 0xFF0000u) << "the write after the frame was ready";
        }

        // The next frame is made ready as usual again: in the window's surface
        // its hand-over sends its change alone.
        FillBackBuffer(Rect{30, 30, 31, 31}, MakeDisplayColour(0xFFFFFF));
        PrepareFrame();
        ASSERT_EQ(PresentFrame(), 1);
        EXPECT_EQ(ScreenDiffers(), "");
        EXPECT_EQ(ScreenPixel(30, 30), 0xFFFFFFu);
        const PresentationLayout& layout = CurrentPresentationLayout();
        if (inWindowSurface) {
            EXPECT_LE(sentPixels, 64 * layout.scale * layout.scale)
                << "a frame made ready sends what changed, not the whole window";
        }
    }
}

// Made ready and never handed over (the game ended in the wait), the frame is
// still shown by the next presentation.
TEST_P(ReadyFrameTest, AFrameMadeReadyIsShownByTheNextPresentationOfAnyKind) {
    FillBackBuffer(Rect{5, 5, 6, 6}, MakeDisplayColour(0x00FF00));
    PrepareFrame();
    FillBackBuffer(Rect{6, 5, 7, 6}, MakeDisplayColour(0x0000FF));
    PrepareFrame();  // made ready again, with both
    ASSERT_EQ(PresentFrame(), 1);
    EXPECT_EQ(ScreenDiffers(), "");
    EXPECT_EQ(ScreenPixel(5, 5), 0x00FF00u);
    EXPECT_EQ(ScreenPixel(6, 5), 0xFF0000u);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ReadyFrameTest, ::testing::ValuesIn(Ways),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
