#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {
uint32_t fakeNow = 0;
uint32_t slept = 0;

TEST(ClockTest, HooksReplaceTickSleepAndSeconds) {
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

TEST(ClockTest, RealClockMovesForwardAndSecondsAreInRange) {
    SetClockHooks(nullptr);
    uint32_t before = GetTick();
    SleepMs(2);
    EXPECT_GE(GetTick() - before, 2u);
    int seconds = GetLocalTimeSeconds();
    EXPECT_GE(seconds, 0);
    EXPECT_LE(seconds, 59);
}
}  // namespace
