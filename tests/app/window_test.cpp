// The SDL window layer under SDL's dummy video driver: synthetic SDL events
// go in, window messages come out.
#include "app/window/main_window.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_events.h"
#include "app/window/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/activation.h"
#include "app/window/window_messages.h"
#include "app/window_proc.h"
#include "input/bindings.h"
#include "platform/clock.h"

namespace {
// Runs each test on a new, still hidden window at 1x, with the event queue emptied after creation.
class WindowTest : public ::testing::Test {
  protected:
    WindowHandle window = nullptr;
    void SetUp() override {
        SetWindowProcedure(MainWindowProc);  // as start-up does
        // Cleared before the window is made, so the first test can tell that creating it reached
        // the window procedure and set the flag.
        AppActive = 0;
        window = CreateMainWindow(1);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Event event;
        // Through expects its own event to be the next one out, so anything queued by the creation
        // has to go first.
        while (SDL_PollEvent(&event)) {
        }
    }
    void TearDown() override {
        DestroyMainWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Puts one event in and takes one message out. An event with no meaning for the program still
    // comes out, as MsgNone, so the two stay in step. It cannot be used for a quit, for which
    // GetWindowMessage returns false. The copy is needed because SDL_PushEvent takes a pointer it
    // may write through.
    static WindowMessage Through(const SDL_Event& event) {
        SDL_Event copy = event;
        EXPECT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        EXPECT_TRUE(PeekWindowMessage());
        WindowMessage message{0xDEAD, 0xDEAD, 0xDEAD};
        EXPECT_TRUE(GetWindowMessage(&message));
        return message;
    }
    // The scancode is the key's place and the sym is what the layout puts there. Passing them
    // separately lets a row pair a place with another layout's key.
    static SDL_Event Key(uint32_t type, SDL_Scancode code, SDL_Keycode sym, uint16_t mod = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }
};

// Packs x into the low half and y into the high half, so (10, -15) becomes 0xFFF1000A. Shifting
// the unsigned value avoids shifting a negative number.
int32_t Point(int x, int y) {
    return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                (static_cast<uint32_t>(y) << 16));
}

TEST_F(WindowTest, HiddenWindowBelowTheMenuBarNeverSmallerThanThePicture) {
    EXPECT_EQ(MainWindow(), window);
    EXPECT_EQ(AppActive, 1) << "created";
    SDL_Window* sdl = static_cast<SDL_Window*>(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480 + MenuBarHeight);
    const uint32_t flags = SDL_GetWindowFlags(sdl);
    EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
    // Resizable for the window manager's maximise; the picture keeps a whole scale.
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    // The smallest size equals the 1x size, so dragging the window's edge cannot leave less room
    // than the picture and its bar need.
    int minWidth = 0, minHeight = 0;
    SDL_GetWindowMinimumSize(sdl, &minWidth, &minHeight);
    EXPECT_EQ(minWidth, 640);
    EXPECT_EQ(minHeight, 480 + MenuBarHeight);
    SetWindowCaption(window, "[ Tobble ] Lumovat");
    EXPECT_STREQ(SDL_GetWindowTitle(sdl), "[ Tobble ] Lumovat");
}

TEST_F(WindowTest, CentreWindowCentresInTheUsableBoundsAndShows) {
    // Usable bounds leave out panels and docks and may not start at 0, so their origin is added to
    // the centring offset. With all of a 1024 x 768 desktop usable, the window goes to (192, 134).
    // The call is also what makes the hidden window visible.
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    CentreWindow(window);
    SDL_Window* sdl = static_cast<SDL_Window*>(window);
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    EXPECT_EQ(x, usable.x + (usable.w - 640) / 2);
    EXPECT_EQ(y, usable.y + (usable.h - 500) / 2);
    EXPECT_TRUE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN);
}

TEST_F(WindowTest, KeysBecomeVirtualKeyMessages) {
    struct Case {
        SDL_Event event;
        uint32_t message;
        uint32_t code;
    };
    // Digits and the keypad go by place: the 3 key gives 0x33 even where the layout types a quote
    // mark, and keypad 2 gives 0x62 even when it acts as Down. Letters go by layout, so the key at
    // A's place gives 0x51 where it types q. Both Enter keys share 0x0D, and only their place
    // tells them apart. Holding either Alt changes the message to its system form but not the
    // code, while F10 and Alt itself are system keys with no modifier set.
    const Case cases[] = {
        {Key(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1), MsgKeyDown, 0x31},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_3, SDLK_QUOTEDBL), MsgKeyDown, 0x33},  // by position
        {Key(SDL_KEYDOWN, SDL_SCANCODE_0, SDLK_0), MsgKeyDown, 0x30},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_1, SDLK_KP_1), MsgKeyDown, 0x61},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_2, SDLK_DOWN), MsgKeyDown, 0x62},  // Num Lock off
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_1, SDLK_END), MsgKeyDown, 0x61},
        {Key(SDL_KEYUP, SDL_SCANCODE_KP_3, SDLK_PAGEDOWN), MsgKeyUp, 0x63},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_0, SDLK_INSERT), MsgKeyDown, 0x60},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_9, SDLK_KP_9), MsgKeyDown, 0x69},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_q), MsgKeyDown, 0x51},  // by layout
        {Key(SDL_KEYDOWN, SDL_SCANCODE_Z, SDLK_z), MsgKeyDown, 0x5A},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE), MsgKeyDown, 0x20},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN), MsgKeyDown, 0x0D},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), MsgKeyDown, 0x0D},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), MsgKeyDown, 0x1B},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_F1, SDLK_F1), MsgKeyDown, 0x70},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_F12, SDLK_F12), MsgKeyDown, 0x7B},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT), MsgKeyDown, 0x25},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, SDLK_DOWN), MsgKeyDown, 0x28},
        {Key(SDL_KEYUP, SDL_SCANCODE_2, SDLK_2), MsgKeyUp, 0x32},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10), MsgSysKeyDown, 0x79},
        {Key(SDL_KEYUP, SDL_SCANCODE_F10, SDLK_F10), MsgSysKeyUp, 0x79},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), MsgSysKeyDown, 0x12},
        {Key(SDL_KEYUP, SDL_SCANCODE_RALT, SDLK_RALT), MsgSysKeyUp, 0x12},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, KMOD_LALT), MsgSysKeyDown, 0x31},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_RALT), MsgSysKeyDown, 0x73},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT), MsgSysKeyDown, 0x20},
        // A key the game has no code for still comes, by its place alone, to be bound.
        {Key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), MsgKeyDown, 0},
        {Key(SDL_KEYDOWN, SDL_SCANCODE_J, SDLK_j), MsgKeyDown, 0x4A},
        {Key(SDL_KEYUP, SDL_SCANCODE_SEMICOLON, SDLK_m), MsgKeyUp, 0x4D},  // M by layout
    };
    for (const Case& c : cases) {
        const WindowMessage message = Through(c.event);
        // The place in the lParam is SDL's scancode unchanged. For Caps Lock, whose code is 0, it
        // is all that identifies the key.
        const SDL_Scancode code = c.event.key.keysym.scancode;
        EXPECT_EQ(message.message, c.message) << SDL_GetScancodeName(code);
        EXPECT_EQ(message.wParam, c.code) << SDL_GetScancodeName(code);
        // Every key message carries the key's place, as bindings read it.
        EXPECT_EQ(KeyPositionOf(message.lParam), code) << SDL_GetScancodeName(code);
    }
}

TEST_F(WindowTest, MouseAndWindowEvents) {
    auto button = [](uint32_t type, uint8_t which, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    };
    auto windowEvent = [](uint8_t what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    };
    // The y of 0 lies over the menu bar, so the move is expected at -20, above the playfield.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 320;
    motion.motion.y = 0;
    struct Case {
        SDL_Event event;
        WindowMessage expected;
    };
    // At 1x the bar is 20 rows high, so y 30 becomes 10 and y 499 becomes 479. On the bar only a
    // left press opens a menu, and its message carries x alone; a right press there gives MsgNone.
    // Releases over the bar are still passed on with a negative y, so a button pressed on the
    // playfield and let go up there does not stay down. The middle button and a moved window mean
    // nothing to the program.
    const Case cases[] = {
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 30),
         {MsgLButtonDown, 0, Point(100, 10)}},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 5), {MsgMenuBarClick, 50, 0}},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 5), {MsgNone, 0, 0}},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 639, 499),
         {MsgRButtonDown, 0, Point(639, 479)}},
        {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 5), {MsgLButtonUp, 0, Point(10, -15)}},
        {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 20), {MsgRButtonUp, 0, Point(0, 0)}},
        {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 100), {MsgNone, 0, 0}},
        {motion, {MsgMouseMove, 0, Point(320, -20)}},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), {MsgActivate, ActivateActive, 0}},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {MsgActivate, ActivateInactive, 0}},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), {MsgSize, SizeMinimized, 0}},
        {windowEvent(SDL_WINDOWEVENT_RESTORED), {MsgSize, SizeRestored, 0}},
        {windowEvent(SDL_WINDOWEVENT_MAXIMIZED), {MsgSize, SizeMaximized, 0}},
        {windowEvent(SDL_WINDOWEVENT_CLOSE), {MsgClose, 0, 0}},
        {windowEvent(SDL_WINDOWEVENT_EXPOSED), {MsgPaint, 0, 0}},
        {windowEvent(SDL_WINDOWEVENT_MOVED), {MsgNone, 0, 0}},
    };
    for (const Case& c : cases) {
        const WindowMessage message = Through(c.event);
        EXPECT_EQ(message.message, c.expected.message) << c.event.type;
        EXPECT_EQ(message.wParam, c.expected.wParam) << c.event.type;
        EXPECT_EQ(message.lParam, c.expected.lParam) << c.event.type;
    }
}

TEST_F(WindowTest, QuitMessagesAndWake) {
    PostQuitMessage(0);
    WindowMessage message;
    // A posted quit counts as a waiting message, though fetching it returns false. Callers
    // therefore have to tell a false that means quit from an empty queue by peeking first.
    EXPECT_TRUE(PeekWindowMessage());
    EXPECT_FALSE(GetWindowMessage(&message));
    EXPECT_FALSE(PeekWindowMessage()) << "the posted quit is taken once";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // SDL's own quit event ends in the same false, with no call to PostQuitMessage.
    EXPECT_FALSE(GetWindowMessage(&message)) << "the system's quit (SIGINT, SIGTERM)";

    PostWakeMessage();
    ASSERT_TRUE(GetWindowMessage(&message));
    EXPECT_EQ(message.message, static_cast<uint32_t>(MsgWake));

    // A command posted from outside the menus (the browser's page) comes as
    // a menu's pick does, in its order among the other events.
    PostCommandMessage(CommandAbout);
    // The wake goes in second, so getting the command first and the wake after it shows that
    // posted commands keep their turn.
    PostWakeMessage();
    ASSERT_TRUE(GetWindowMessage(&message));
    EXPECT_EQ(message.message, static_cast<uint32_t>(MsgCommand));
    EXPECT_EQ(message.wParam, CommandAbout);
    ASSERT_TRUE(GetWindowMessage(&message));
    EXPECT_EQ(message.message, static_cast<uint32_t>(MsgWake));
}

// The deadline is ten seconds ahead, counted in ticks of the precise clock, so the answer cannot
// come from the time having run out. A caller that gets Unavailable has to wait by another means.
TEST_F(WindowTest, WithoutAConnectionToWaitOnTheWaitIsLeftToSdl) {
    // The dummy driver here, like Wayland, offscreen, Windows and the browser.
    EXPECT_EQ(WaitForWindowMessageUntil(GetPreciseCounter() + 10 * PreciseCounterRate()),
              PreciseWait::Unavailable);
}

TEST_F(WindowTest, WaitEndsEarlyWhenAnEventComes) {
    // The difference of two unsigned tick counts stays right even if the counter wraps in between.
    const uint32_t start = SDL_GetTicks();
    PostWakeMessage();
    // The event is queued before the wait begins, so the wait has to notice what is already there.
    // Running the full 5000 ms would break the 4000 ms limit below, which still leaves ample room
    // for a slow machine.
    WaitForWindowMessage(5000);
    EXPECT_LT(SDL_GetTicks() - start, 4000u);
    EXPECT_TRUE(PeekWindowMessage()) << "the wait leaves the event in the queue";
}
}  // namespace
