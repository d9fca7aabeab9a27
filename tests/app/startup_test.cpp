/*
 * Checks how long the start-up logo is held on the screen and what a second start of the program
 * does. The waiting tests run on a fake clock: the hooks read and advance one shared tick counter,
 * so no real time passes and the sleeps can be counted. The last test lets a guard in this same
 * process play the running game, calls RunProgram as the second start, and then waits for the
 * guard's forward callback to be counted.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "app/instance_guard.h"
#include "app/window/sdl_window.h"

#include "platform/clock.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
// Not reset by SetUp, so each test sets it before waiting. Being unsigned, it wraps past
// 0xFFFFFFFF to 0 as the cases need.
uint32_t now = 0;
int sleeps = 0;

// Each sleep moves the fake clock by the time slept.
class LogoWaitTest : public testing::Test {
  protected:
    void SetUp() override {
        sleeps = 0;
        // Static, so the hooks outlive SetUp, which hands over only their address.
        static const ClockHooks hooks{[] { return now; },
                                      [](uint32_t ms) {
                                          now += ms;
                                          ++sleeps;
                                      },
                                      nullptr};
        SetClockHooks(&hooks);
    }
    void TearDown() override { SetClockHooks(nullptr); }
};

TEST_F(LogoWaitTest, WaitsOutTheSecondFromTheLogoEvenAcrossTheWrap) {
    struct Case {
        uint32_t logoShown;
        uint32_t startNow;  // the tick when the devices are ready
        uint32_t slept;     // in one sleep, or none
    };
    // In the last case 0x110, or 272 ms, have passed across the wrap, which leaves 1000 - 272 =
    // 728.
    const Case cases[] = {
        {5000, 5000, 1000},                // devices ready at once
        {5000, 5400, 600},                 // set-up time counts toward the second
        {5000, 6000, 0},                   // exactly a second: no further wait
        {5000, 9000, 0},                   // slow set-up: straight on
        {0xFFFFFF00u, 0xFFFFFF00u, 1000},  // the tick wraps during the wait
        {0xFFFFFF00u, 0x00000010u, 728},
    };
    for (const Case& c : cases) {
        now = c.startNow;
        sleeps = 0;
        WaitSinceTick(c.logoShown, LogoMinimumMs);
        EXPECT_EQ(now - c.startNow, c.slept) << c.logoShown << " " << c.startNow;
        EXPECT_EQ(sleeps, c.slept ? 1 : 0) << c.logoShown << " " << c.startNow;
    }
}

TEST_F(LogoWaitTest, ASleepThatEndsEarlyIsFollowedByOneForTheRest) {
    static const ClockHooks shortSleeps{[] { return now; },
                                        [](uint32_t ms) {
                                            // Cuts each sleep at 300 ms, so the clock goes 5300,
                                            // 5600, 5900, 6000; the wait must look at the clock
                                            // again after every sleep.
                                            now += ms > 300 ? 300 : ms;
                                            ++sleeps;
                                        },
                                        nullptr};
    SetClockHooks(&shortSleeps);
    now = 5000;
    WaitSinceTick(5000, LogoMinimumMs);
    EXPECT_EQ(now, 6000u);
    EXPECT_EQ(sleeps, 4) << "300, 300, 300 and the last 100";
}
}  // namespace

namespace {
// Atomic because the callback may run on another thread while the test polls the count.
std::atomic<int> forwards{0};

TEST(StartupTest, SecondStartAsksTheFirstForwardAndEndsWithoutAWindow) {
    TempFolder temp(TempFolder::Stay);
    const std::string dir = temp.path().string();
    // Set before the guard is taken, so that both starts use the test's own folder.
    SetEnv("XDG_RUNTIME_DIR", dir.c_str());
    InstanceGuard first;
    first.forward = [] { ++forwards; };
    ASSERT_EQ(CheckFirstInstance(&first, InstanceName), 1);
    ASSERT_EQ(PublishWindow(&first, InstanceName, nullptr), 1);

    EXPECT_EQ(RunProgram(), ExitOk);
    EXPECT_EQ(MainWindow(), nullptr);
    // Polls every 10 ms for at most about two seconds, and stops once the request has arrived.
    for (int i = 0; i < 200 && forwards.load() == 0; ++i) usleep(10000);
    EXPECT_EQ(forwards.load(), 1);

    ReleaseGuard(&first);
    UnsetEnv("XDG_RUNTIME_DIR");
}
}  // namespace
