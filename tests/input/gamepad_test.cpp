#include "input/gamepad.h"

#include <gtest/gtest.h>

#include "input/buttons.h"
#include "input/keys.h"
#include "input/messages.h"

namespace {
class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKeys();
        InitGamepads();
        SetDefaultKeys();
    }
    void TearDown() override { InitGamepads(); }
    static void Key(uint32_t message, uint32_t code) { HandleInputMessage(nullptr, message, code); }
};

TEST_F(GamepadTest, EachButtonStandsForItsKey) {
    struct Case {
        uint32_t button;
        uint32_t inPlay;
        uint32_t onPause;
    };
    const Case cases[] = {
        {PadWest, Vk0 + 1, Vk0 + 1},
        {PadLeft, Vk0 + 1, Vk0 + 1},
        {PadNorth, Vk0 + 2, VkF2},
        {PadUp, Vk0 + 2, Vk0 + 2},
        {PadEast, Vk0 + 3, Vk0 + 3},
        {PadRight, Vk0 + 3, Vk0 + 3},
        {PadSouth, VkSpace, VkF1},
        {PadStart, VkSpace, VkF1},
        {PadBack, VkEscape, VkEscape},
        {PadDown, 0, 0},
        {PadOther, 0, 0},
        {PadButtonCount, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PadButtonKey(c.button, false), c.inPlay) << c.button;
        EXPECT_EQ(PadButtonKey(c.button, true), c.onPause) << c.button;
    }
    // Through the key state into the game's buttons: lanes 1, 2, 3 and space.
    const ButtonMask expected[] = {1, 2, 4, 64};
    const uint32_t buttons[] = {PadWest, PadUp, PadRight, PadStart};
    for (int i = 0; i < 4; ++i) {
        HandlePadButton(5, buttons[i], true);
        EXPECT_EQ(ReadButtons(), expected[i]) << i;
        HandlePadButton(5, buttons[i], false);
        EXPECT_EQ(ReadButtons(), 0u) << i;
    }
}

TEST_F(GamepadTest, APressCountsOnceAndKeysAndPadsKeepTheirOwnHolds) {
    ButtonState state;
    InitButtonState(&state);
    auto frame = [&state] {
        state.held = ReadButtons();
        UpdateButtonState(&state);
        return state.newlyPressed;
    };
    HandlePadButton(1, PadWest, true);
    EXPECT_EQ(frame(), 1u);
    HandlePadButton(1, PadWest, true);  // a repeated report
    EXPECT_EQ(frame(), 0u);
    Key(MsgKeyDown, Vk0 + 1);  // the key too, then let go: the pad still holds
    Key(MsgKeyUp, Vk0 + 1);
    EXPECT_EQ(GetKey(Vk0 + 1), 1);
    HandlePadButton(1, PadLeft, true);  // a second button for the same lane
    HandlePadButton(1, PadWest, false);
    EXPECT_EQ(GetKey(Vk0 + 1), 1) << "the d-pad still holds lane 1";
    HandlePadButton(1, PadLeft, false);
    EXPECT_EQ(GetKey(Vk0 + 1), 0);
    EXPECT_EQ(frame(), 0u);

    // The keyboard's hold outlasts the pad's release the other way round.
    Key(MsgKeyDown, VkSpace);
    HandlePadButton(2, PadSouth, true);
    HandlePadButton(2, PadSouth, false);
    EXPECT_EQ(GetKey(VkSpace), 1);
    HandlePadButton(2, PadSouth, false);  // a stray release changes nothing
    EXPECT_EQ(GetKey(VkSpace), 1);
    Key(MsgKeyUp, VkSpace);
    EXPECT_EQ(GetKey(VkSpace), 0);
}

TEST_F(GamepadTest, AButtonKeepsTheKeyItWentDownAs) {
    HandlePadButton(1, PadSouth, true);
    SetPadPauseMapping(true);  // the pause screen opened meanwhile
    HandlePadButton(1, PadSouth, false);
    EXPECT_EQ(GetKey(VkSpace), 0) << "space, as pressed, is let go";
    HandlePadButton(1, PadSouth, true);
    EXPECT_EQ(GetKey(VkF1), 1);
    EXPECT_EQ(GetKey(VkSpace), 0);
    SetPadPauseMapping(false);  // left with that very press
    HandlePadButton(1, PadSouth, false);
    EXPECT_EQ(GetKey(VkF1), 0);
    EXPECT_EQ(GetKey(VkSpace), 0) << "the press that continued is not a space as well";
}

TEST_F(GamepadTest, APadThatGoesLetsGoOfEverythingItHeldAndNothingElse) {
    Key(MsgKeyDown, Vk0 + 3);
    HandlePadButton(7, PadWest, true);
    HandlePadButton(7, PadRight, true);
    HandlePadButton(8, PadNorth, true);
    ReleasePad(7);
    EXPECT_EQ(GetKey(Vk0 + 1), 0);
    EXPECT_EQ(GetKey(Vk0 + 3), 1) << "the keyboard's 3";
    EXPECT_EQ(GetKey(Vk0 + 2), 1) << "the other pad's";
    HandlePadButton(7, PadWest, false);  // a late report from the pad that went
    ReleasePad(7);
    EXPECT_EQ(GetKey(Vk0 + 3), 1);
    // Its place in the table is free again.
    for (int pad = 100; pad < 100 + MaxPads - 1; ++pad) HandlePadButton(pad, PadWest, true);
    HandlePadButton(200, PadEast, true);  // one pad more than the table holds
    EXPECT_EQ(keyState.padHolds[Vk0 + 3], 0) << "is not heard";
}

TEST_F(GamepadTest, HoldsFromBeforeTheKeysWereClearedAreGone) {
    HandlePadButton(1, PadWest, true);
    ClearKeys();  // the window was switched away from and back
    EXPECT_EQ(GetKey(Vk0 + 1), 0);
    HandlePadButton(1, PadLeft, true);   // a new press of the same lane
    HandlePadButton(1, PadWest, false);  // the old button's late release
    EXPECT_EQ(GetKey(Vk0 + 1), 1) << "does not let go of the new press";
    HandlePadButton(1, PadWest, true);  // pressed anew it counts again
    HandlePadButton(1, PadLeft, false);
    EXPECT_EQ(GetKey(Vk0 + 1), 1);
    HandlePadButton(1, PadWest, false);
    EXPECT_EQ(GetKey(Vk0 + 1), 0);
}
}  // namespace
