// The window's size and full screen: the sizing rules, and the SDL window of
// the dummy video driver (a 1024 x 768 desktop) laid out at each size, with
// the mouse mapped to the playfield the same way.
#include "app/window/window_size.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/options.h"
#include "app/window/main_window.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "app/window_proc.h"
#include "graphics/display.h"

namespace {
// At scale s the window is 640s by 500s real pixels, plus the frame. With 26 added to the height,
// 2x needs 1026 rows: 1026 usable rows give 2, while 1025 give 1. At 80 % of 1080 only 864 rows
// count, so 1x is chosen.
TEST(WindowSizeRulesTest, TheLargestScaleWhoseFramedWindowFits) {
    struct Case {
        const char* what;
        int usableWidth, usableHeight, percent;
        double pixelsPerPoint;
        int scale;
    };
    // The result stays within 1 to 4. The 800 x 600 screen at 80 % leaves 640 x 480, too little
    // even for 1x with its frame, yet the answer is 1. The doubled screen counts as 3840 x 2160,
    // so it gives 3 like the plain 4K row.
    const Case cases[] = {
        {"1080p, 80 %", 1920, 1080, 80, 1, 1},
        {"1080p, all of it", 1920, 1080, 100, 1, 2},
        {"1440p, 80 %", 2560, 1440, 80, 1, 2},
        {"4K, 80 %", 3840, 2160, 80, 1, 3},
        {"4K, all of it", 3840, 2160, 100, 1, 4},
        {"8K: never past 4", 7680, 4320, 100, 1, 4},
        {"a 4K screen shown doubled: real pixels count", 1920, 1080, 80, 2, 3},
        {"a small screen", 800, 600, 80, 1, 1},
        {"2x just fits", 1920, 1026, 100, 1, 2},
        {"a panel takes the height", 1920, 1025, 100, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            LargestWindowScale(c.usableWidth, c.usableHeight, 2, 26, c.percent, c.pixelsPerPoint),
            c.scale)
            << c.what;
}

TEST(WindowSizeRulesTest, TheFullScreenBarComesAtTheTopEdgeAndGoesBelowItself) {
    struct Case {
        bool shown, held;
        int y;
        bool after;
    };
    // Showing and hiding use different limits. A hidden bar needs y at 0 or above the edge, so 1
    // is not enough, while a shown bar stays through 59 and goes at 60. This keeps it from
    // flickering while the mouse moves over it. When held, it is shown wherever the mouse is.
    const Case cases[] = {
        {false, false, 0, true}, {false, false, 1, false}, {false, false, 30, false},
        {true, false, 30, true}, {true, false, 59, true},  {true, false, 60, false},
        {true, true, 900, true}, {false, true, 900, true}, {false, false, -3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuBarShownAfter(c.shown, c.held, c.y, 60), c.after)
            << c.shown << c.held << " " << c.y;
}

// Gives each test a new window made at 2x, and shuts the video subsystem down afterwards so that
// no window or event carries over.
class WindowSizeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetWindowProcedure(MainWindowProc);  // as start-up does
        window = CreateMainWindow(2);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl = static_cast<SDL_Window*>(window);
        // Creating the window may queue events of its own, which would otherwise come out ahead of
        // a test's first one.
        Drain();
    }
    void TearDown() override {
        DestroyMainWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Throws the raw SDL events away without turning them into window messages.
    static void Drain() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    // The message an event becomes; the window's own resize reports on the way are passed over.
    static WindowMessage Through(SDL_Event event) {
        EXPECT_EQ(SDL_PushEvent(&event), 1);
        // The filler values make a message that was never written fail the comparisons instead of
        // looking like an empty one.
        WindowMessage message{0xDEAD, 0xDEAD, 0xDEAD};
        // Fetching a message also lets the window layer act on the event, so some tests call this
        // only for its effect, as when a motion brings up the full-screen bar.
        while (GetWindowMessage(&message) && message.message == MsgResized) {
        }
        return message;
    }
    static SDL_Event Button(uint32_t type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    // Packs x into the low 16 bits and y into the high 16. The mask keeps a negative x from
    // spilling into y, and a negative y keeps its sign: (4, -1) becomes 0xFFFF0004.
    static int32_t Point(int x, int y) {
        return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                    (static_cast<uint32_t>(y) << 16));
    }
    void ExpectSize(int width, int height) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }

    WindowHandle window = nullptr;
    SDL_Window* sdl = nullptr;
};

TEST_F(WindowSizeTest, TheWindowIsMadeForItsScaleAndTheMouseFollows) {
    // Twice the 640 x 480 playfield with the 20-row menu bar above it.
    ExpectSize(1280, 1000);
    EXPECT_EQ(WindowScale(), 2);
    EXPECT_EQ(CurrentPresentationLayout().scale, 2);
    struct Case {
        SDL_Event event;
        WindowMessage expected;
    };
    // At 2x the bar covers rows 0 to 39, so y 40 is playfield row 0 and y 999 is (999 - 40) / 2 =
    // 479. The halving rounds down: a release at y 39 gives -1, not 0, and so stays outside the
    // playfield. Only the press on the bar becomes a bar click; releases and moves there are still
    // reported against the playfield.
    const Case cases[] = {
        {Button(SDL_MOUSEBUTTONDOWN, 80, 39), {MsgMenuBarClick, 40, 0}},
        {Button(SDL_MOUSEBUTTONDOWN, 2, 40), {MsgLButtonDown, 0, Point(1, 0)}},
        {Button(SDL_MOUSEBUTTONUP, 1279, 999), {MsgLButtonUp, 0, Point(639, 479)}},
        {Button(SDL_MOUSEBUTTONUP, 9, 39), {MsgLButtonUp, 0, Point(4, -1)}},
        {Motion(641, 0), {MsgMouseMove, 0, Point(320, -20)}},
    };
    for (const Case& c : cases) {
        const WindowMessage m = Through(c.event);
        EXPECT_EQ(m.message, c.expected.message);
        EXPECT_EQ(m.wParam, c.expected.wParam);
        EXPECT_EQ(m.lParam, c.expected.lParam);
    }
    // The dummy desktop is 1024 x 768: only 1x fits it.
    EXPECT_EQ(FittingWindowScale(window, 100), 1);
    SetWindowScale(window, 1);
    Drain();
    ExpectSize(640, 500);
    EXPECT_EQ(CurrentPresentationLayout().scale, 1);
    // At 1x the bar ends at row 19, and x comes back undivided.
    const WindowMessage bar = Through(Button(SDL_MOUSEBUTTONDOWN, 80, 19));
    EXPECT_EQ(bar.message, static_cast<uint32_t>(MsgMenuBarClick));
    EXPECT_EQ(bar.wParam, 80u);
    SetWindowScale(window, 9);
    EXPECT_EQ(WindowScale(), 4) << "at most 4";
}

TEST_F(WindowSizeTest, ABiggerWindowShowsTheLargestWholeScaleCentred) {
    SetWindowScale(window, 1);
    Drain();
    // Sizing through SDL goes round SetWindowScale, so the chosen scale is still 1 while the
    // picture grows.
    SDL_SetWindowSize(sdl, 1400, 1100);  // as the window manager's maximise would
    Drain();
    // Drain has removed any report of the real resize, so one is pushed by hand. It carries no
    // size, so the layout has to come from the window itself.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_PushEvent(&resized);
    WindowMessage report{};
    ASSERT_TRUE(GetWindowMessage(&report));
    EXPECT_EQ(report.message, static_cast<uint32_t>(MsgResized));
    const PresentationLayout& layout = CurrentPresentationLayout();
    // 1400 / 640 and 1100 / 500 both allow 2 whole steps. The 1280 x 1000 picture leaves 120
    // columns and 100 rows, split evenly into a left edge of 60 and a top of 50. The bar takes 40
    // rows, so the playfield starts at (60, 90), where the click below lands on its origin.
    EXPECT_EQ(layout.scale, 2);
    EXPECT_EQ(layout.field.left, 60);
    EXPECT_EQ(layout.bar.top, 50);
    EXPECT_EQ(WindowScale(), 1) << "the chosen size stays for the restore";
    const WindowMessage m = Through(Button(SDL_MOUSEBUTTONDOWN, 60, 90));
    EXPECT_EQ(m.message, static_cast<uint32_t>(MsgLButtonDown));
    EXPECT_EQ(m.lParam, Point(0, 0));
}

TEST_F(WindowSizeTest, FullScreenCentresThePictureAndHidesTheBarTillTheTopEdge) {
    SetWindowScale(window, 1);
    SetFullScreen(window, true);
    Drain();
    if (!IsFullScreen()) GTEST_SKIP() << "this video driver has no full screen";
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    // The screen size depends on the driver, so the expected places are worked out by the layout
    // rule from the size SDL reports.
    const PresentationLayout expected = FullScreenLayout(w, h, MenuBarHeight, false);
    EXPECT_EQ(CurrentPresentationLayout().field.left, expected.field.left);
    EXPECT_EQ(CurrentPresentationLayout().field.top, expected.field.top);
    EXPECT_EQ(CurrentPresentationLayout().bar.bottom, 0) << "hidden";
    const int fieldTop = expected.field.top;

    // No bar: a click up there is the playfield's, above its top.
    WindowMessage m = Through(Button(SDL_MOUSEBUTTONDOWN, expected.field.left + 10, 5));
    EXPECT_EQ(m.message, static_cast<uint32_t>(MsgLButtonDown));
    Through(Motion(300, 0));  // the top edge
    // Taken as a copy, since the current layout changes again as the mouse moves on.
    const Rect bar = CurrentPresentationLayout().bar;
    const Rect shown = FullScreenLayout(w, h, MenuBarHeight, true).bar;
    EXPECT_EQ(bar.top, shown.top);
    EXPECT_EQ(bar.bottom, shown.bottom);
    // With a playfield top of 144 the bar ends there and covers none of the picture. With a top of
    // 12 it would end at 20 and overlap the upper rows.
    EXPECT_EQ(bar.bottom, std::max(fieldTop, MenuBarHeight)) << "above the playfield where it can";
    m = Through(Button(SDL_MOUSEBUTTONDOWN, bar.left + 10, bar.top + 5));
    EXPECT_EQ(m.message, static_cast<uint32_t>(MsgMenuBarClick));
    // The click's x is counted from the bar's left edge, not the screen's.
    EXPECT_EQ(m.wParam, 10u);
    Through(Motion(300, bar.bottom - 1));
    EXPECT_GT(CurrentPresentationLayout().bar.bottom, 0) << "still over it";
    HoldMenuBar(true);  // a menu opens
    Through(Motion(300, 400));
    EXPECT_GT(CurrentPresentationLayout().bar.bottom, 0) << "held by the open menu";
    // The mouse is already well below the bar, so letting go hides it at once, without waiting for
    // another motion.
    HoldMenuBar(false);
    EXPECT_EQ(CurrentPresentationLayout().bar.bottom, 0) << "gone with the menu";

    // Leaving full screen brings back the 1x size chosen before it, with the bar permanently in
    // view.
    SetFullScreen(window, false);
    EXPECT_FALSE(IsFullScreen());
    ExpectSize(640, 500);
    EXPECT_EQ(CurrentPresentationLayout().bar.bottom, MenuBarHeight);
}

TEST_F(WindowSizeTest, F11AndAltEnterSwitchFullScreenOnceAPress) {
    struct Case {
        uint32_t message, key;
        int32_t lParam;
        bool switches;
    };
    // F11 counts only as a plain key and Enter only as a system key, that is, with Alt. Repeats
    // are refused, or holding the key would flip the window back and forth.
    const Case cases[] = {
        {MsgKeyDown, VkF11, 0, true},       {MsgKeyDown, VkF11, KeyRepeated, false},
        {MsgSysKeyDown, VkReturn, 0, true}, {MsgSysKeyDown, VkReturn, KeyRepeated, false},
        {MsgKeyDown, VkReturn, 0, false},   {MsgSysKeyDown, VkF11, 0, false},
        {MsgKeyUp, VkF11, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsFullScreenKey(c.message, c.key, c.lParam), c.switches) << c.key;
        // The rows share one window, so each is judged against the state just before it and not
        // against a fixed one.
        const bool before = IsFullScreen();
        MainWindowProc(window, c.message, c.key, c.lParam);
        EXPECT_EQ(IsFullScreen() != before, c.switches) << c.key;
    }
}
}  // namespace
