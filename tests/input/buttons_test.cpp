/*
 * Key messages go through HandleInputMessage into the key state, and ReadButtons turns that state
 * into a bit mask that the tests compare with literal values. The fixture resets the keys and
 * installs the default assignment before each test. The tests of new presses copy the mask into a
 * ButtonState, and UpdateButtonState then sets it against the frame before.
 */
#include "input/buttons.h"

#include <gtest/gtest.h>

#include "input/keys.h"
#include "input/messages.h"

namespace {
class ButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitKeys();
        SetDefaultKeys();
    }
    static void Down(uint32_t code) { HandleInputMessage(nullptr, MsgKeyDown, code); }
    static void Up(uint32_t code) { HandleInputMessage(nullptr, MsgKeyUp, code); }
};

TEST_F(ButtonsTest, EachDefaultKeyIsItsOwnBit) {
    struct Case {
        uint32_t code;
        ButtonMask bit;
    };
    const Case cases[] = {{0x31, 1},  {0x32, 2}, {0x33, 4}, {0x61, 8}, {0x62, 16}, {0x63, 32},
                          {0x20, 64}, {0x34, 0}, {0x60, 0}, {0x64, 0}, {0x1B, 0},  {0x41, 0}};
    for (const Case& c : cases) {
        // No key up is sent, so this drops the previous case's key. The assigned keys have to
        // survive it, since SetDefaultKeys is not called again.
        InitKeys();
        Down(c.code);
        EXPECT_EQ(ReadButtons(), c.bit) << std::hex << c.code;
    }
}

TEST_F(ButtonsTest, MainKeyboardAndKeypadOneTogether) {
    Down(0x31);
    Down(0x61);
    EXPECT_EQ(ReadButtons(), 9u);
    Up(0x31);
    EXPECT_EQ(ReadButtons(), 8u);
}

TEST_F(ButtonsTest, NothingIsReadBeforeTheDefaultsAreSet) {
    // SetUp has already installed the defaults, so they are taken out by hand.
    for (uint8_t& key : ButtonKeys) key = 0;
    Down(0x31);
    Down(0x20);
    EXPECT_EQ(ReadButtons(), 0u);
}

TEST_F(ButtonsTest, HeldKeyIsNewlyPressedForOneFrameOnly) {
    ButtonState state;
    InitButtonState(&state);
    const struct {
        bool down;
        ButtonMask newly;
    } frames[] = {{true, 64}, {true, 0}, {true, 0}, {false, 0}, {true, 64}};
    for (const auto& frame : frames) {
        if (frame.down)
            Down(0x20);  // auto-repeats arrive every frame while held
        else
            Up(0x20);
        state.held = ReadButtons();
        UpdateButtonState(&state);
        EXPECT_EQ(state.newlyPressed, frame.newly);
        EXPECT_EQ(state.previous, state.held);
    }
}

TEST_F(ButtonsTest, ButtonsHeldWhenTheStateStartsAreNotNewlyPressed) {
    Down(0x32);
    // The stale 0xFF shows that InitButtonState overwrites what was there.
    ButtonState state{0, 0xFF, 0};
    InitButtonState(&state);
    EXPECT_EQ(state.held, 2u);
    EXPECT_EQ(state.previous, 2u);
    EXPECT_EQ(state.newlyPressed, 0u);
    Down(0x33);
    state.held = ReadButtons();
    UpdateButtonState(&state);
    // Held is now 2 + 4 = 6 and previous was 2, which leaves 4.
    EXPECT_EQ(state.newlyPressed, 4u);
}
}  // namespace
