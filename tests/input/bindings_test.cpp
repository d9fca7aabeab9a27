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

// A key or button bound again moves, and the place it leaves takes the one
// it replaced (a swap), so no action loses the key it had; the action it came
// from is named. Bound where it already is, nothing moves.
TEST_F(BindingsTest, AKeyOrButtonMovedSwapsWithTheOneItReplaces) {
    constexpr uint16_t Keypad1 = 89, Keypad2 = 90;
    struct Case {
        const char* what;
        int action, slot;
        uint16_t key;
        int from, fromSlot;
        uint16_t lane1[2], lane2[2], pause[2];
    };
    const Case cases[] = {
        {"2 to lane 1: lane 2 takes 1",
         ActionLane1,
         0,
         PositionDigit2,
         ActionLane2,
         0,
         {PositionDigit2, Keypad1},
         {PositionDigit1, Keypad2},
         {PositionEscape, 0}},
        {"keypad 2 to lane 1's first: lane 2 takes 1 as its second",
         ActionLane1,
         0,
         Keypad2,
         ActionLane2,
         1,
         {Keypad2, Keypad1},
         {PositionDigit2, PositionDigit1},
         {PositionEscape, 0}},
        {"within the action: its two keys change places",
         ActionLane1,
         1,
         PositionDigit1,
         -1,
         -1,
         {Keypad1, PositionDigit1},
         {PositionDigit2, Keypad2},
         {PositionEscape, 0}},
        {"into an empty place: the other is left empty",
         ActionPause,
         1,
         PositionDigit2,
         ActionLane2,
         0,
         {PositionDigit1, Keypad1},
         {0, Keypad2},
         {PositionEscape, PositionDigit2}},
        {"Escape may only pause, so lane 1 is left without",
         ActionPause,
         0,
         PositionDigit1,
         ActionLane1,
         0,
         {0, Keypad1},
         {PositionDigit2, Keypad2},
         {PositionDigit1, 0}},
        {"where it already is",
         ActionLane2,
         0,
         PositionDigit2,
         -1,
         -1,
         {PositionDigit1, Keypad1},
         {PositionDigit2, Keypad2},
         {PositionEscape, 0}},
        {"no such action",
         ActionCount,
         0,
         PositionJ,
         -1,
         -1,
         {PositionDigit1, Keypad1},
         {PositionDigit2, Keypad2},
         {PositionEscape, 0}},
        {"no such slot",
         ActionLane1,
         2,
         PositionJ,
         -1,
         -1,
         {PositionDigit1, Keypad1},
         {PositionDigit2, Keypad2},
         {PositionEscape, 0}},
    };
    for (const Case& c : cases) {
        Bindings b = DefaultBindings();
        int fromSlot = -1;
        EXPECT_EQ(BindKey(&b, c.action, c.slot, c.key, &fromSlot), c.from) << c.what;
        if (c.from >= 0) {
            EXPECT_EQ(fromSlot, c.fromSlot) << c.what;
        }
        for (int s = 0; s < BindingSlots; ++s) {
            EXPECT_EQ(b.keys[ActionLane1][s], c.lane1[s]) << c.what << ", lane 1 slot " << s;
            EXPECT_EQ(b.keys[ActionLane2][s], c.lane2[s]) << c.what << ", lane 2 slot " << s;
            EXPECT_EQ(b.keys[ActionPause][s], c.pause[s]) << c.what << ", pause slot " << s;
        }
        EXPECT_EQ(b.keys[ActionLane3][0], PositionDigit1 + 2) << c.what;
        EXPECT_EQ(ActionOfKey(b, PositionJ, nullptr), -1) << c.what;
    }
    // Buttons the same: Start to pause's empty place leaves start its bottom
    // button; Start to pause's Back gives start the Back button.
    Bindings b = DefaultBindings();
    int fromSlot = -1;
    EXPECT_EQ(BindPadButton(&b, ActionPause, 1, PadStart, &fromSlot), ActionStart);
    EXPECT_EQ(fromSlot, 1);
    EXPECT_EQ(b.pads[ActionStart][0], PadSouth);
    EXPECT_EQ(b.pads[ActionStart][1], NoPadButton);
    b = DefaultBindings();
    EXPECT_EQ(BindPadButton(&b, ActionPause, 0, PadStart), ActionStart);
    EXPECT_EQ(b.pads[ActionStart][1], PadBack);
    EXPECT_EQ(ActionOfPadButton(b, PadStart), ActionPause);
    EXPECT_EQ(BindPadButton(&b, ActionPause, 0, PadOther), -1);
    EXPECT_EQ(BindPadButton(&b, ActionPause, 0, PadRightShoulder), -1) << "the menu's button";
    EXPECT_EQ(b.pads[ActionPause][0], PadStart);
    // A pad's button bound to lane 3 plays lane 3; unbound, nothing.
    SetBindings(b);
    EXPECT_EQ(PadButtonKey(PadStart, false), VkEscape);
    EXPECT_EQ(PadButtonKey(PadBack, false), VkSpace);
    b = DefaultBindings();
    BindPadButton(&b, ActionLane3, 0, PadLeftShoulder);
    SetBindings(b);
    EXPECT_EQ(PadButtonKey(PadLeftShoulder, false), Vk0 + 3);
    EXPECT_EQ(PadButtonKey(PadEast, false), 0u);
    EXPECT_EQ(PadButtonKey(PadRightShoulder, false), 0u);
}

// Escape may only pause, the pause screen's and the window's keys are kept.
TEST_F(BindingsTest, KeptKeysCannotBeBound) {
    EXPECT_TRUE(IsBindableKey(ActionPause, PositionEscape, false));
    EXPECT_FALSE(IsBindableKey(ActionLane1, PositionEscape, false));
    for (int kept : {58, 59, int{PositionMenuKey}, 67, 68, 226, 230, 0, 512})
        EXPECT_FALSE(IsBindableKey(ActionLane1, static_cast<uint16_t>(kept), false)) << kept;
    for (uint16_t free : {PositionJ, PositionA, uint16_t{44}, uint16_t{80}})
        EXPECT_TRUE(IsBindableKey(ActionStart, free, false)) << free;
}
}  // namespace
