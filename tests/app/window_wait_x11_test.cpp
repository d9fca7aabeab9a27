// The frame wait on the X connection, under a real X server (run by
// e2e/display_wait_test.sh, which starts one): a message coming in on the
// connection, or read from it already, ends the wait at once; with nothing
// coming it ends at its deadline, never before; and wherever SDL must pump
// or a test fakes the clock or the queue, SDL's own wait is left in place.
// The deadlines are seconds away, so a wait that misses a message ends on
// its deadline and says so: nothing here measures time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/activation.h"
#include "app/window/main_window.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_events.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "app/window_proc.h"
#include "platform/clock.h"

// Last: Xlib's macros (None, Bool, Status) would clash with what comes before.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {
uint64_t SecondsAhead(uint64_t seconds) {
    return GetPreciseCounter() + seconds * PreciseCounterRate();
}

class X11WaitTest : public ::testing::Test {
  protected:
    WindowHandle window = nullptr;
    Display* sdlDisplay = nullptr;  // SDL's own connection
    Window xwindow = 0;

    void SetUp() override {
        SetWindowProcedure(MainWindowProc);  // as start-up does
        AppActive = 0;
        window = CreateMainWindow(1);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11") << "run under an X server";
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info));
        sdlDisplay = info.info.x11.display;
        xwindow = info.info.x11.window;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        DestroyMainWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // What a window manager sends for the close box, from a client of its own.
    static void SendCloseFromAnotherClient(Window to) {
        Display* other = XOpenDisplay(nullptr);
        ASSERT_NE(other, nullptr);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = to;
        event.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(other, to, False, NoEventMask, &event);
        XSync(other, False);  // the server has passed it on to SDL's connection
        XCloseDisplay(other);
    }
    static uint32_t TakeMessage() {
        WindowMessage message{MsgNone, 0, 0};
        EXPECT_TRUE(PeekWindowMessage());
        EXPECT_TRUE(GetWindowMessage(&message));
        return message.message;
    }
};

TEST_F(X11WaitTest, AMessageComingInWhileWaitingEndsTheWait) {
    const Window to = xwindow;
    std::thread sender([to] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // once the wait blocks
        SendCloseFromAnotherClient(to);
    });
    const PreciseWait end = WaitForWindowMessageUntil(SecondsAhead(10));
    sender.join();
    EXPECT_EQ(end, PreciseWait::Message);
    EXPECT_EQ(TakeMessage(), MsgClose);
}

TEST_F(X11WaitTest, MessagesReadAlreadyAreNotLeftWaiting) {
    // Read into Xlib's queue by a round trip (the presentation's XSync does
    // this every frame), where the socket no longer shows them.
    SendCloseFromAnotherClient(xwindow);
    XSync(sdlDisplay, False);
    ASSERT_GT(QLength(sdlDisplay), 0) << "the close waits in Xlib's queue";
    EXPECT_EQ(WaitForWindowMessageUntil(SecondsAhead(10)), PreciseWait::Message);
    EXPECT_EQ(TakeMessage(), MsgClose);

    // Already in SDL's queue, pushed from another thread (a later start's wake-up).
    std::thread([] { PostWakeMessage(); }).join();
    EXPECT_EQ(WaitForWindowMessageUntil(SecondsAhead(10)), PreciseWait::Message);
    EXPECT_EQ(TakeMessage(), MsgWake);
}

TEST_F(X11WaitTest, AWakeUpFromAnotherThreadEndsTheWait) {
    // A later start's request reaches the guard's thread while the main
    // thread waits on the socket, where SDL's queue never shows.
    std::thread later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostWakeMessage();
    });
    const PreciseWait end = WaitForWindowMessageUntil(SecondsAhead(10));
    later.join();
    EXPECT_EQ(end, PreciseWait::Message) << "the wait ran to its deadline";
    EXPECT_EQ(TakeMessage(), MsgWake);
}

TEST_F(X11WaitTest, WithNothingComingTheWaitEndsAtItsDeadline) {
    const uint64_t deadline = GetPreciseCounter() + PreciseCounterRate() / 50;
    EXPECT_EQ(WaitForWindowMessageUntil(deadline), PreciseWait::Deadline);
    EXPECT_GE(GetPreciseCounter(), deadline);
    EXPECT_FALSE(PeekWindowMessage());
}

TEST_F(X11WaitTest, SdlsOwnWaitStaysWhereItMustPumpOrTheTestFakesTime) {
    const uint64_t soon = GetPreciseCounter() + PreciseCounterRate() / 100;
    ASSERT_EQ(WaitForWindowMessageUntil(soon), PreciseWait::Deadline);

    // A pad's buttons are read only when SDL pumps.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    ASSERT_GE(pad, 0) << SDL_GetError();
    EXPECT_EQ(WaitForWindowMessageUntil(SecondsAhead(10)), PreciseWait::Unavailable);
    SDL_JoystickDetachVirtual(pad);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the pad's coming and going
    EXPECT_EQ(WaitForWindowMessageUntil(GetPreciseCounter() + PreciseCounterRate() / 100),
              PreciseWait::Deadline)
        << "unplugged: the wait on the connection again";
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    static const ClockHooks fakeClock{[] { return 5000u; }, [](uint32_t) {}, nullptr};
    SetClockHooks(&fakeClock);
    EXPECT_EQ(WaitForWindowMessageUntil(SecondsAhead(10)), PreciseWait::Unavailable);
    SetClockHooks(nullptr);

    const MessageSourceHooks sdlQueue = SdlMessageSource();
    SetMessageSourceHooks(&sdlQueue);
    EXPECT_EQ(WaitForWindowMessageUntil(SecondsAhead(10)), PreciseWait::Unavailable);
    SetMessageSourceHooks(nullptr);
}
}  // namespace
