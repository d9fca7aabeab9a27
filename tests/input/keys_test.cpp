#include "input/keys.h"

#include <gtest/gtest.h>

#include "app/window/window_messages.h"  // the window's other messages, which keys ignore
#include "input/messages.h"

namespace {
class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override { InitKeys(); }
    static void Send(uint32_t message, uint32_t parameter = 0) {
        HandleInputMessage(nullptr, message, parameter);
    }
};

TEST_F(KeysTest, KeyDownAndUpSetAndClearHeld) {
    Send(MsgKeyDown, 0x31);
    Send(MsgKeyDown, 0x61);
    EXPECT_EQ(GetKey(0x31), 1);
    EXPECT_EQ(GetKey(0x61), 1);
    Send(MsgKeyUp, 0x31);
    EXPECT_EQ(GetKey(0x31), 0);
    EXPECT_EQ(GetKey(0x61), 1);
}

TEST_F(KeysTest, CodesOutsideTheTableAreIgnored) {
    Send(MsgKeyDown, 256);
    Send(MsgKeyDown, 0xFFFFFFFFu);
    EXPECT_EQ(GetKey(256), 0);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(keyState.held[code], 0) << code;
}

TEST_F(KeysTest, SystemKeysAndOtherMessagesRecordNothing) {
    for (uint32_t message : {MsgSysKeyDown, MsgSysKeyUp, MsgMouseMove, MsgCommand, MsgActivate})
        Send(message, VkF10);
    EXPECT_EQ(GetKey(VkF10), 0);
    EXPECT_EQ(keyState.mouseButtons, 0u);
}

TEST_F(KeysTest, TriggerIsNewRelativeToThePreviousUpdate) {
    EXPECT_EQ(GetKeyTrigger(VkEscape), 0);
    Send(MsgKeyDown, VkEscape);
    EXPECT_EQ(GetKeyTrigger(VkEscape), 0) << "no UpdateKeys yet";
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(VkEscape), 1);
    Send(MsgKeyDown, VkEscape);  // auto-repeat
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(VkEscape), 0);
    Send(MsgKeyUp, VkEscape);
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(VkEscape), 0);
    Send(MsgKeyDown, VkEscape);
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(VkEscape), 1);
}

// A key pressed and let go between two frames is held for the next one, and
// only that one; a game frame's read (MarkKeysSeen) lets it go as UpdateKeys does.
TEST_F(KeysTest, TapBetweenUpdatesIsSeenOnce) {
    UpdateKeys();
    Send(MsgKeyDown, VkF1);
    Send(MsgKeyUp, VkF1);
    EXPECT_EQ(GetFrameKey(VkF1), 1) << "until a frame has seen it";
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(VkF1), 1);
    EXPECT_EQ(GetFrameKey(VkF1), 0);
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(VkF1), 0);

    Send(MsgKeyDown, VkSpace);
    Send(MsgKeyUp, VkSpace);
    Send(MsgKeyDown, VkSpace);
    Send(MsgKeyUp, VkSpace);
    EXPECT_EQ(GetFrameKey(VkSpace), 1);
    MarkKeysSeen();
    EXPECT_EQ(GetFrameKey(VkSpace), 0) << "two taps in one frame are one";
    ClearKeys();
    Send(MsgKeyDown, VkSpace);
    Send(MsgKeyUp, VkSpace);
    ClearKeys();
    EXPECT_EQ(GetFrameKey(VkSpace), 0) << "a clear lets go of taps too";
}

// Holds are as they always were: a release after a frame has seen the press
// shows at the next frame, also after repeats of the held key.
TEST_F(KeysTest, HoldsAndReleasesSeenByAFrameAreUnchanged) {
    Send(MsgKeyDown, VkEscape);
    UpdateKeys();
    Send(MsgKeyDown, VkEscape);  // auto-repeat
    Send(MsgKeyUp, VkEscape);
    EXPECT_EQ(GetFrameKey(VkEscape), 0);
    UpdateKeys();
    EXPECT_EQ(GetFrameKey(VkEscape), 0);
    EXPECT_EQ(GetKeyTrigger(VkEscape), 0);
    Send(MsgKeyDown, Vk0 + 1);
    MarkKeysSeen();
    Send(MsgKeyUp, Vk0 + 1);
    EXPECT_EQ(GetFrameKey(Vk0 + 1), 0);
}

TEST_F(KeysTest, MouseButtonsAndCaptureFollowTheLastRelease) {
    struct Step {
        uint32_t message;
        uint32_t buttons;
        int32_t capture;
    };
    const Step steps[] = {
        {MsgLButtonDown, 0x01, 1}, {MsgRButtonDown, 0x11, 1}, {MsgLButtonUp, 0x10, 1},
        {MsgRButtonUp, 0x00, 0},   {MsgRButtonDown, 0x10, 1}, {MsgRButtonUp, 0x00, 0},
    };
    for (const Step& step : steps) {
        Send(step.message);
        EXPECT_EQ(keyState.mouseButtons, step.buttons) << step.message;
        EXPECT_EQ(keyState.captureFlag, step.capture) << step.message;
    }
}

TEST_F(KeysTest, ClearKeysEmptiesEverythingButTheCaptureFlag) {
    Send(MsgKeyDown, 0x20);
    UpdateKeys();
    Send(MsgLButtonDown);
    ClearKeys();
    EXPECT_EQ(GetKey(0x20), 0);
    EXPECT_EQ(GetKeyTrigger(0x20), 0);
    EXPECT_EQ(keyState.previous[0x20], 0);
    EXPECT_EQ(keyState.mouseButtons, 0u);
    EXPECT_EQ(keyState.captureFlag, 1);
    // The next press takes no new capture; its release gives the old one back.
    Send(MsgLButtonDown);
    EXPECT_EQ(keyState.captureFlag, 1);
    Send(MsgLButtonUp);
    EXPECT_EQ(keyState.captureFlag, 0);
    // After the clear a held key counts as newly pressed again.
    Send(MsgKeyDown, 0x20);
    UpdateKeys();
    EXPECT_EQ(GetKeyTrigger(0x20), 1);
}
}  // namespace
