#include "input/bindings.h"

#include <gtest/gtest.h>

#include "input/buttons.h"
#include "input/gamepad.h"
#include "input/keys.h"
#include "input/messages.h"

namespace {
class BindingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKeys();
        InitGamepads();
        SetBindings(DefaultBindings());
        SetDefaultKeys();
    }
    void TearDown() override { SetBindings(DefaultBindings()); }
};

constexpr uint16_t PositionJ = 13, PositionK = 14, PositionA = 4, PositionDigit2 = 31;

// With the defaults every key records exactly the code it always did, and a
// pad button the key it always stood for.
TEST_F(BindingsTest, TheDefaultsAreTheGamesOwnKeys) {
    const struct {
        uint32_t vk;
        uint16_t position;
    } keys[] = {{Vk0 + 1, 30},       {Vk0 + 2, 31},       {Vk0 + 3, 32},  {VkNumpad0 + 1, 89},
                {VkNumpad0 + 2, 90}, {VkNumpad0 + 3, 91}, {VkSpace, 44},  {VkEscape, 41},
                {VkF1, 58},          {VkF2, 59},          {VkReturn, 40}, {VkA + 9, PositionJ},
                {Vk0 + 1, 0},  // a key of no known place, as scripted messages are
                {VkLeft, 80}};
    for (const auto& k : keys) EXPECT_EQ(BoundKeyCode(k.vk, k.position), k.vk) << k.position;
    for (uint32_t button = 0; button < PadButtonCount; ++button) {
        uint32_t before = 0;
        switch (button) {
            case PadWest:
            case PadLeft:
                before = Vk0 + 1;
                break;
            case PadNorth:
            case PadUp:
                before = Vk0 + 2;
                break;
            case PadEast:
            case PadRight:
                before = Vk0 + 3;
                break;
            case PadSouth:
            case PadStart:
                before = VkSpace;
                break;
            case PadBack:
                before = VkEscape;
                break;
            default:
                break;
        }
        EXPECT_EQ(PadButtonKey(button, false), before) << button;
    }
    EXPECT_EQ(PadButtonKey(PadSouth, true), VkF1);
    EXPECT_EQ(PadButtonKey(PadNorth, true), VkF2);
    EXPECT_EQ(PadButtonKey(PadBack, true), VkEscape);
}

// J on lane 1 holds the lane's digit; the 1 key, no longer bound, holds
// nothing of the game's, and a second key holds the lane's keypad digit.
TEST_F(BindingsTest, BoundKeysHoldTheirActionsButtons) {
    Bindings b = DefaultBindings();
    EXPECT_EQ(BindKey(&b, ActionLane1, 0, PositionJ), -1);
    EXPECT_EQ(BindKey(&b, ActionLane1, 1, PositionK), -1);
    BindKey(&b, ActionStart, 1, PositionA);
    SetBindings(b);
    EXPECT_EQ(BoundKeyCode(VkA + 9, PositionJ), Vk0 + 1);
    EXPECT_EQ(BoundKeyCode(VkA + 10, PositionK), VkNumpad0 + 1);
    EXPECT_EQ(BoundKeyCode(Vk0 + 1, 30), 0u);
    EXPECT_EQ(BoundKeyCode(VkNumpad0 + 1, 89), 0u);
    EXPECT_EQ(BoundKeyCode(VkA, PositionA), VkSpace);
    EXPECT_EQ(BoundKeyCode(Vk0 + 2, PositionDigit2), Vk0 + 2);  // lane 2 as it was
    HandleInputMessage(nullptr, MsgKeyDown, BoundKeyCode(VkA + 9, PositionJ));
    EXPECT_EQ(ReadButtons(), 1u);
    HandleInputMessage(nullptr, MsgKeyUp, BoundKeyCode(VkA + 9, PositionJ));
    HandleInputMessage(nullptr, MsgKeyDown, BoundKeyCode(VkA + 10, PositionK));
    EXPECT_EQ(ReadButtons(), 8u);  // the keypad 1's bit: lane 1 too
}

// A key or button bound again moves: the place it had is emptied and the
// action it came from is named; bound where it already is, nothing moves.
TEST_F(BindingsTest, AKeyOrButtonDoesOneActionAtMost) {
    Bindings b = DefaultBindings();
    EXPECT_EQ(BindKey(&b, ActionLane1, 0, PositionDigit2), ActionLane2);
    EXPECT_EQ(b.keys[ActionLane1][0], PositionDigit2);
    EXPECT_EQ(b.keys[ActionLane2][0], NoKeyPosition);
    EXPECT_EQ(b.keys[ActionLane2][1], 90);
    EXPECT_EQ(BindKey(&b, ActionLane1, 1, PositionDigit2), -1);  // within the action: a move
    EXPECT_EQ(b.keys[ActionLane1][0], NoKeyPosition);
    EXPECT_EQ(b.keys[ActionLane1][1], PositionDigit2);
    EXPECT_EQ(BindKey(&b, ActionLane1, 1, PositionDigit2), -1);
    EXPECT_EQ(BindPadButton(&b, ActionPause, 1, PadStart), ActionStart);
    EXPECT_EQ(b.pads[ActionStart][1], NoPadButton);
    EXPECT_EQ(ActionOfPadButton(b, PadStart), ActionPause);
    EXPECT_EQ(BindPadButton(&b, ActionPause, 0, PadOther), -1);
    EXPECT_EQ(b.pads[ActionPause][0], PadBack);
    EXPECT_EQ(BindKey(&b, ActionCount, 0, PositionJ), -1);
    EXPECT_EQ(BindKey(&b, ActionLane1, 2, PositionJ), -1);
    EXPECT_EQ(ActionOfKey(b, PositionJ, nullptr), -1);
    // A pad's button bound to lane 3 plays lane 3; unbound, nothing.
    SetBindings(b);
    EXPECT_EQ(PadButtonKey(PadStart, false), VkEscape);
    b = DefaultBindings();
    BindPadButton(&b, ActionLane3, 0, PadLeftShoulder);
    BindPadButton(&b, ActionLane3, 1, PadRightShoulder);
    SetBindings(b);
    EXPECT_EQ(PadButtonKey(PadLeftShoulder, false), Vk0 + 3);
    EXPECT_EQ(PadButtonKey(PadEast, false), 0u);
}

// Escape may only pause, the pause screen's and the window's keys are kept.
TEST_F(BindingsTest, KeptKeysCannotBeBound) {
    EXPECT_TRUE(IsBindableKey(ActionPause, PositionEscape, false));
    EXPECT_FALSE(IsBindableKey(ActionLane1, PositionEscape, false));
    for (uint16_t kept : {58, 59, 67, 68, 226, 230, 0, 512})
        EXPECT_FALSE(IsBindableKey(ActionLane1, kept, false)) << kept;
    for (uint16_t free : {PositionJ, PositionA, uint16_t{44}, uint16_t{80}})
        EXPECT_TRUE(IsBindableKey(ActionStart, free, false)) << free;
}
}  // namespace
