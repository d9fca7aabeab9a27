// The browser's frame wait (app/frame_pacing_web.cpp), built natively on a
// fake clock and a fake display refresh: at each refresh the frames whose
// 13 ms slots have passed run back to back, and only the last is presented.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "app/frame_loop.h"
#include "app/window/main_window.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "graphics/display.h"
#include "platform/display_refresh.h"
#include "testing/fake_queue_fixture.h"

namespace {
// A display that refreshes every intervalMs of the fake clock, fractions
// kept; the tick a refresh wakes at is its time truncated, as the tick is.
struct FakeRefresh {
    FakeQueue* queue = nullptr;
    double intervalMs = 1000.0 / 60;
    long long next = 0;  // index of the next refresh
    int waited = 0;
};
FakeRefresh refresh;
std::vector<uint32_t> presentedAt;

void CountPresentation() {
    presentedAt.push_back(refresh.queue->now);
}

uint32_t RefreshTime(long long index) {
    return static_cast<uint32_t>(std::floor(static_cast<double>(index) * refresh.intervalMs));
}
}  // namespace

void WaitForDisplayRefresh() {
    ++refresh.waited;
    const uint32_t at = RefreshTime(refresh.next++);
    if (static_cast<int32_t>(at - refresh.queue->now) > 0) refresh.queue->now = at;
}

namespace {
class RefreshPacingTest : public FakeQueueTest {
  protected:
    WindowHandle window = nullptr;

    void SetUp() override {
        FakeQueueTest::SetUp();
        window = CreateMainWindow(1);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(InitDisplay(window, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(window, 640, 480, 1), 1);
        SetPresentObserver(CountPresentation);
        presentedAt.clear();
        refresh = FakeRefresh{&queue};
    }
    void TearDown() override {
        SetPresentObserver(nullptr);
        ReleaseDisplay(window);
        DestroyMainWindow(window);
        FakeQueueTest::TearDown();
    }

    // Starts the clock at a refresh of the given rate, as the page's first frame does.
    void StartAt(uint32_t now, double hz) {
        refresh.intervalMs = 1000.0 / hz;
        refresh.next = static_cast<long long>(std::ceil(now / refresh.intervalMs));
        queue.now = RefreshTime(refresh.next++);
        frameClock.slotStart = 0;
        ASSERT_EQ(WaitForNextFrame(), 1);  // the first wait restarts the clock and presents
        presentedAt.clear();
    }

    // Game frames run (one WaitForNextFrame each) until the clock reaches `until`.
    int RunUntil(uint32_t until) {
        int frames = 0;
        while (static_cast<int32_t>(queue.now - until) < 0) {
            EXPECT_EQ(WaitForNextFrame(), 1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(RefreshPacingTest, GameTimeKeepsItsSlotsAtEveryRefreshRate) {
    struct Case {
        double hz;
        int presentationsPerSecond;  // each refresh with a frame due shows one
    };
    const Case cases[] = {{60, 60}, {120, 77}, {144, 77}, {50, 50}};
    for (const Case& c : cases) {
        StartAt(10000, c.hz);
        const uint32_t start = queue.now;
        const int frames = RunUntil(start + 10000);
        EXPECT_NEAR(frames, 10000 / 13, 1) << c.hz << " Hz";
        EXPECT_NEAR(static_cast<int>(presentedAt.size()), 10 * c.presentationsPerSecond, 2)
            << c.hz << " Hz";
    }
}

TEST_F(RefreshPacingTest, OnlyTheLastFrameOfARefreshIsPresented) {
    StartAt(10000, 60);
    RunUntil(queue.now + 2000);
    for (size_t i = 1; i < presentedAt.size(); ++i)
        EXPECT_NE(presentedAt[i], presentedAt[i - 1]) << "two presentations at one refresh";
    // And a frame is never presented before its slot has passed.
    EXPECT_GE(static_cast<int32_t>(queue.now - frameClock.slotStart), 0);
}

TEST_F(RefreshPacingTest, BetweenRefreshesThePageGetsControlBack) {
    StartAt(10000, 60);
    refresh.waited = 0;
    const int frames = RunUntil(queue.now + 1000);
    // A frame that is not yet due always hands over to the browser.
    EXPECT_GE(refresh.waited, 59);
    EXPECT_LE(refresh.waited, frames + 1);
}

TEST_F(RefreshPacingTest, AStallRestartsTheClockWithoutABurst) {
    struct Case {
        uint32_t lateMs;  // how far the clock is past the slot when the page wakes
        int frames;       // game frames run before the page gets control back
    };
    // Under five slots behind, the frames are made up at once, the last one
    // presented; five or more (a hidden tab, a busy page) restart the clock:
    // one frame, presented.
    const Case cases[] = {{13, 1}, {25, 1}, {26, 2},  {40, 3},
                          {64, 4}, {65, 1}, {500, 1}, {60000, 1}};
    for (const Case& c : cases) {
        StartAt(10000, 60);
        RunUntil(queue.now + 100);
        presentedAt.clear();
        frameClock.slotStart = queue.now - c.lateMs;
        const uint32_t woke = queue.now;
        int frames = 0;
        while (presentedAt.empty()) {
            ASSERT_EQ(WaitForNextFrame(), 1);
            ASSERT_LT(++frames, 10) << c.lateMs << " ms late: a burst";
        }
        EXPECT_EQ(presentedAt.front(), woke) << c.lateMs << " ms late";
        EXPECT_EQ(frames, c.frames) << c.lateMs << " ms late";
        // Presented, the clock is within a slot of now: the next frame waits.
        EXPECT_LT(woke - frameClock.slotStart, FrameMs) << c.lateMs << " ms late";
    }
}

TEST_F(RefreshPacingTest, TheQuitMessageEndsTheWait) {
    StartAt(10000, 60);
    queue.Add(queue.now + 5, MsgQuit);
    int frames = 0;
    while (WaitForNextFrame() == 1) ASSERT_LT(++frames, 10);
    EXPECT_LE(frames, 1);
}
}  // namespace
