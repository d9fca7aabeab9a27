#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/activation.h"
#include "app/frame_loop.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "input/keys.h"
#include "input/messages.h"
#include "platform/clock.h"
#include "testing/fake_queue_fixture.h"

namespace {
using FramePacingTest = FakeQueueTest;

TEST_F(FramePacingTest, SlotArithmetic) {
    struct Case {
        uint32_t slotStart;
        uint32_t now;
        uint32_t presentedAt;
        uint32_t nextSlot;
    };
    const Case cases[] = {
        {0, 5000, 5001, 5001},     // first wait: presented at once, clock restarts
        {1000, 1000, 1013, 1013},  // on time: waits out the slot
        {1000, 1005, 1013, 1013},
        {1000, 1012, 1013, 1013},
        {1000, 1013, 1014, 1013},  // due already: one short wait, no more
        {1000, 1030, 1031, 1013},  // late: the next slot starts where this one ended
        {1000, 1063, 1064, 1013},
        {1000, 1064, 1065, 1065},  // five slots behind: resynchronised
        {1000, 1500, 1501, 1501},
        {0xFFFFFFF8u, 0xFFFFFFF8u, 5, 5},  // across the wrap of the tick
        {0xFFFFFFF0u, 0x10, 0x11, 0xFFFFFFFDu},
        {0xFFFFFFF0u, 0x40, 0x41, 0x41},
    };
    for (const Case& c : cases) {
        frameClock.slotStart = c.slotStart;
        queue.now = c.now;
        queue.waits = 0;
        EXPECT_EQ(WaitForNextFrame(), 1);
        EXPECT_EQ(queue.now, c.presentedAt) << c.slotStart << " " << c.now;
        EXPECT_EQ(frameClock.slotStart, c.nextSlot) << c.slotStart << " " << c.now;
        EXPECT_GE(queue.waits, 1) << "every wait gives the processor up";
    }
}

TEST_F(FramePacingTest, LateFrameIsMadeUpByBackToBackFrames) {
    frameClock.slotStart = 1000;
    queue.now = 1030;  // the frame took 30 ms
    const uint32_t presented[] = {1031, 1032, 1039, 1052, 1065};
    for (uint32_t at : presented) {
        ASSERT_EQ(WaitForNextFrame(), 1);
        EXPECT_EQ(queue.now, at);
    }
}

TEST_F(FramePacingTest, MessagesArrivingInTheWaitAreHandledInIt) {
    queue.KeyDown(1004, VkSpace);
    queue.KeyUp(1009, VkSpace);
    queue.KeyDown(1011, 0x31);
    frameClock.slotStart = 1000;
    queue.now = 1000;
    ASSERT_EQ(WaitForNextFrame(), 1);
    EXPECT_EQ(queue.now, 1013u);
    EXPECT_EQ(queue.gets, 3);
    EXPECT_EQ(GetKey(VkSpace), 0) << "pressed and released within one wait";
    EXPECT_EQ(GetKey(0x31), 1);
}

TEST_F(FramePacingTest, InactiveWindowStandsStillThenResynchronises) {
    queue.KeyDown(1005, 0x31);
    queue.Add(1010, MsgActivate, ActivateInactive);
    queue.KeyDown(1500, 0x32);  // handled while inactive
    queue.Add(3000, MsgActivate, ActivateActive);
    frameClock.slotStart = 1000;
    queue.now = 1000;
    ASSERT_EQ(WaitForNextFrame(), 1);
    EXPECT_EQ(AppActive, 1);
    EXPECT_EQ(queue.now, 3001u) << "nothing was presented before the activation";
    EXPECT_EQ(frameClock.slotStart, 3001u) << "no burst of catch-up frames";
    EXPECT_EQ(GetKey(0x31), 0) << "activation released every key";
    EXPECT_EQ(GetKey(0x32), 0);
}

TEST_F(FramePacingTest, QuitEndsTheWaitWithoutPresenting) {
    struct Case {
        uint32_t message;
        int32_t active;
    };
    // The close box, Close from the menu, the quit itself, and a quit while inactive.
    const Case cases[] = {{MsgClose, 1}, {MsgCommand, 1}, {MsgQuit, 1}, {MsgQuit, 0}};
    for (const Case& c : cases) {
        queue.script.clear();
        queue.next = 0;
        queue.Add(1006, c.message, c.message == MsgCommand ? CommandClose : 0);
        queue.Add(1007, MsgKeyDown, 0x31);  // never reached
        AppActive = c.active;
        frameClock.slotStart = 1000;
        queue.now = 1000;
        EXPECT_EQ(WaitForNextFrame(), 0) << c.message;
        EXPECT_EQ(queue.now, 1006u) << c.message;
        EXPECT_EQ(frameClock.slotStart, 1000u) << c.message;
        EXPECT_EQ(GetKey(0x31), 0) << c.message;
    }
}

// The frame is made ready for its hand-over before the wait handles anything,
// and presented at the wait's end; a wait that ends the game presents nothing.
std::vector<std::pair<FrameMoment, uint32_t>> moments;
const FakeQueue* watched = nullptr;
void NoteMoment(FrameMoment moment) {
    moments.emplace_back(moment, watched->now);
}

TEST_F(FramePacingTest, TheFrameIsMadeReadyBeforeTheWaitAndPresentedAtItsEnd) {
    watched = &queue;
    moments.clear();
    SetFrameObserver(NoteMoment);
    queue.KeyDown(1004, VkSpace);
    queue.Add(1020, MsgQuit, 0);
    frameClock.slotStart = 1000;
    queue.now = 1000;
    const int first = WaitForNextFrame();
    const int second = WaitForNextFrame();
    SetFrameObserver(nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    const std::vector<std::pair<FrameMoment, uint32_t>> expected = {
        {FrameMoment::Ready, 1000},       // before the key at 1004 is handled
        {FrameMoment::Presenting, 1013},  // at the deadline
        {FrameMoment::Ready, 1013},       // the next wait, which the quit ends
    };
    EXPECT_EQ(moments, expected);
}

TEST_F(FramePacingTest, PumpReturnsOnceTheQueueIsEmptyAndTheWindowActive) {
    queue.KeyDown(0, 0x31);
    queue.KeyDown(0, 0x32);
    queue.KeyDown(50, 0x33);
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(queue.gets, 2);
    EXPECT_EQ(queue.now, 0u);
    AppActive = 0;
    EXPECT_EQ(PumpMessages(), 0) << "blocked until the script ran out";
    EXPECT_EQ(GetKey(0x33), 1);
}

TEST_F(FramePacingTest, FrameCounterPublishesWholeSeconds) {
    queue.now = 100;
    int published = -1;
    int frame = 0;
    for (; frame < 77; ++frame) {  // 13 ms apart: the 78th call is at 1101
        published = CountFps();
        ASSERT_EQ(published, 0) << frame;
        queue.now += 13;
    }
    EXPECT_EQ(CountFps(), 78);
    EXPECT_EQ(fpsCounter.secondStart, 1100u);
    queue.now += 13;
    EXPECT_EQ(CountFps(), 78);
}

TEST_F(FramePacingTest, FrameCounterCatchesUpOneSecondPerCallAfterAStall) {
    queue.now = 0xFFFFFF00u;  // also across the wrap of the tick
    for (int i = 0; i < 10; ++i) CountFps();
    queue.now = 0xFFFFFF00u + 3500;
    // 11th call: second 1 ends; then each call publishes what came since the one before.
    const int expected[] = {11, 1, 1, 1};
    for (int value : expected) {
        EXPECT_EQ(CountFps(), value);
        queue.now += 13;
    }
    EXPECT_EQ(fpsCounter.secondStart, 0xFFFFFF00u + 3000);
    EXPECT_EQ(CountFps(), 1) << "still on the second that started at 3000";
    EXPECT_EQ(fpsCounter.frames, 2);
}
}  // namespace

namespace {
// What the wait asks of the clock and the queue, in order: 'w' a message wait
// of so many milliseconds, 's' a sleep.
struct Step {
    char kind;
    uint32_t ms;
};
struct Timeline {
    uint32_t now = 0;
    std::vector<Step> steps;
};
Timeline timeline;

TEST(FramePacingSteps, TheMessageWaitStopsShortOfTheDeadlineAndOneSleepEndsTheSlot) {
    static const ClockHooks clock{[] { return timeline.now; },
                                  [](uint32_t ms) {
                                      timeline.steps.push_back({'s', ms});
                                      timeline.now += ms;
                                  },
                                  nullptr};
    static const MessageSourceHooks queue{[] { return false; },
                                          [](WindowMessage*) { return false; },
                                          [](uint32_t ms) {
                                              timeline.steps.push_back({'w', ms});
                                              timeline.now += ms;
                                          }};
    SetClockHooks(&clock);
    SetMessageSourceHooks(&queue);
    InitKeys();
    InitFrameLoop();
    AppActive = 1;
    struct Case {
        uint32_t sinceSlot;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {0, {{'w', 12}, {'s', 1}}}, {6, {{'w', 6}, {'s', 1}}},
        {11, {{'w', 1}, {'s', 1}}}, {12, {{'s', 1}}},  // too close for a message wait
        {13, {{'w', 1}}},  // due: the processor is given up once all the same
    };
    for (const Case& c : cases) {
        timeline = Timeline{};
        frameClock.slotStart = 5000;
        timeline.now = 5000 + c.sinceSlot;
        ASSERT_EQ(WaitForNextFrame(), 1);
        ASSERT_EQ(timeline.steps.size(), c.steps.size()) << c.sinceSlot;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(timeline.steps[i].kind, c.steps[i].kind) << c.sinceSlot << " " << i;
            EXPECT_EQ(timeline.steps[i].ms, c.steps[i].ms) << c.sinceSlot << " " << i;
        }
    }
    SetMessageSourceHooks(nullptr);
    SetClockHooks(nullptr);
}
}  // namespace
