#pragma once
// A fake millisecond clock and a scripted message queue for driving the frame
// loop: each message arrives at its time on the fake clock; sleeping and
// waiting move the clock on. When the script runs out the queue reports the
// quit message.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/frame_loop.h"
#include "app/window.h"
#include "app/window_proc.h"
#include "input/keys.h"

struct TimedMessage {
    uint32_t at;
    WindowMessage message;
};

struct FakeQueue {
    uint32_t now = 0;
    uint32_t slept = 0;  // total milliseconds slept or waited
    int waits = 0;       // number of sleeps and waits
    int gets = 0;        // messages taken
    std::vector<TimedMessage> script;
    size_t next = 0;

    void Install();  // hooks the clock and the queue to this instance
    static void Uninstall();

    void Add(uint32_t at, uint32_t message, uint32_t wParam = 0) {
        script.push_back({at, {message, wParam, 0}});
    }
    void KeyDown(uint32_t at, uint32_t code) { Add(at, MsgKeyDown, code); }
    void KeyUp(uint32_t at, uint32_t code) { Add(at, MsgKeyUp, code); }
};

// Fresh keys and frame loop, the window active or not, and a fake queue
// hooked in for the length of each test.
class FakeQueueTest : public ::testing::Test {
  protected:
    explicit FakeQueueTest(int32_t active = 1) : active_(active) {}
    FakeQueue queue;
    void SetUp() override {
        InitKeys();
        InitFrameLoop();
        AppActive = active_;
        queue.Install();
    }
    void TearDown() override { FakeQueue::Uninstall(); }

  private:
    int32_t active_;
};
