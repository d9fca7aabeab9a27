/*
 * Checks the clock on fake hooks, where results are exact, and on the real clock, where mostly
 * bounds can be checked. The fake hooks keep their state in the variables below, which outlive a
 * test, so a test sets what it depends on before using it. Hooks stay in force until they are
 * replaced, so each test that installs its own ends by passing nullptr.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {
// At namespace scope, so that the hooks can be lambdas without captures.
uint32_t fakeNow = 0;
uint32_t slept = 0;
int sleeps = 0;

TEST(ClockTest, HooksReplaceTickSleepAndSeconds) {
    // This sleep only adds up what it is asked for and leaves the fake tick alone, so 3 and 4 must
    // give 7.
    ClockHooks hooks{[] { return fakeNow; }, [](uint32_t ms) { slept += ms; }, [] { return 42; }};
    SetClockHooks(&hooks);
    fakeNow = 0xFFFFFFF0u;
    EXPECT_EQ(GetTick(), 0xFFFFFFF0u);
    SleepMs(3);
    SleepMs(4);
    EXPECT_EQ(slept, 7u);
    EXPECT_EQ(GetLocalTimeSeconds(), 42);
    SetClockHooks(nullptr);
}

// Whatever the zone, a local time keeps the instant's seconds and makes the
// same instant again; the best games' dates and the random numbers' seconds
// both come from here.
TEST(ClockTest, ALocalTimeIsTheSameInstant) {
    const int64_t instants[] = {0,          59,        86399, 951782400 /* 29 Feb 2000 */,
                                1800000007, 4102444799 /* the last second of 2099 */};
    for (int64_t when : instants) {
        std::tm local{};
        ASSERT_TRUE(GetLocalTime(when, &local)) << when;
        // Holds for zones that are whole minutes off UTC: 86399 has second 59 in each of them.
        EXPECT_EQ(local.tm_sec, when % 60) << when;
        EXPECT_EQ(static_cast<int64_t>(std::mktime(&local)), when) << when;
    }
    const int seconds = GetLocalTimeSeconds();
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, 59);
}

TEST(ClockTest, DeadlinesOnAFakeTickAreWholeMillisecondsSleptInOneGo) {
    ClockHooks hooks{[] { return fakeNow; },
                     [](uint32_t ms) {
                         // The sleep has to move the fake tick on, or the deadline would never be
                         // reached; counting the calls shows that the wait was not cut into
                         // pieces.
                         fakeNow += ms;
                         slept += ms;
                         ++sleeps;
                     },
                     nullptr};
    SetClockHooks(&hooks);
    struct Case {
        uint32_t from, now, ms;
        uint32_t micros;  // left before the sleep
        int sleeps;       // sleeps it takes
    };
    // What is left is from + ms - now, in milliseconds, times 1000: 1000 + 13 - 1012 leaves 1, so
    // 1000. In the last case the deadline wraps round to 7, which is 9 ticks after 0xFFFFFFFE, so
    // 9000.
    const Case cases[] = {
        {1000, 1000, 13, 13000, 1},
        {1000, 1012, 13, 1000, 1},
        {1000, 1013, 13, 0, 0},
        {1000, 1100, 13, 0, 0},                   // long past: nothing to wait for
        {0xFFFFFFFAu, 0xFFFFFFFEu, 13, 9000, 1},  // across the wrap
    };
    for (const Case& c : cases) {
        fakeNow = c.now;
        sleeps = 0;
        EXPECT_EQ(MicrosUntilTick(c.from, c.ms), c.micros) << c.now;
        SleepUntilTick(c.from, c.ms);
        EXPECT_EQ(sleeps, c.sleeps) << c.now;
        // Unsigned differences stay right across the wrap: in the last case 4 ticks had passed and
        // 9 are slept, 13 in all.
        EXPECT_EQ(GetTick() - c.from, c.now - c.from + c.micros / 1000) << c.now;
        // The sum wraps in 32 bits before it is widened, so the last case expects 7 * 1000. On the
        // fake tick the counter runs in microseconds.
        EXPECT_EQ(CounterAtTick(c.from, c.ms), uint64_t{c.from + c.ms} * 1000) << c.now;
    }
    SetClockHooks(nullptr);
}

TEST(ClockTest, RealClockMovesForwardAndSecondsAreInRange) {
    SetClockHooks(nullptr);
    uint32_t before = GetTick();
    SleepMs(2);
    EXPECT_GE(GetTick() - before, 2u);
    EXPECT_LT(GetTick() - before, 10000u) << "the first tick read is as good as any";
    int seconds = GetLocalTimeSeconds();
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, 59);
}

// The deadline of a tick is where the counter says that millisecond begins.
TEST(ClockTest, RealDeadlinesAgreeWithTheTickAndTheCounter) {
    SetClockHooks(nullptr);
    const uint64_t rate = PreciseCounterRate();
    ASSERT_GE(rate, 1000u);
    for (uint32_t ms : {1u, 2u, 5u}) {
        const uint32_t from = GetTick();
        const uint32_t left = MicrosUntilTick(from, ms);
        EXPECT_GT(left, 0u) << ms;
        EXPECT_LE(left, ms * 1000) << "never more than the whole wait, " << ms;
        const uint64_t deadline = CounterAtTick(from, ms);
        // A millisecond is rate / 1000 counts; the tolerance of one count allows for a rate that
        // does not divide evenly.
        EXPECT_NEAR(static_cast<double>(CounterAtTick(from, ms + 1) - deadline),
                    static_cast<double>(rate) / 1000, 1.0)
            << "a millisecond apart, " << ms;
        SleepUntilTick(from, ms);
        EXPECT_GE(GetTick() - from, ms) << "the tick has turned when the sleep ends";
        EXPECT_GE(GetPreciseCounter(), deadline) << ms;
        EXPECT_EQ(MicrosUntilTick(from, ms), 0u) << ms;
        EXPECT_EQ(CounterAtTick(from, ms), deadline) << "the same moment seen later, " << ms;
    }
}
}  // namespace
