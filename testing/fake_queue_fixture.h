#pragma once
// A test fixture over the fake queue: fresh keys and frame loop, the window
// active or not, and the queue hooked in for the length of each test.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/activation.h"
#include "app/frame_loop.h"
#include "input/keys.h"
#include "testing/fake_queue.h"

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
