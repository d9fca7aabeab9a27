// The Controls screen driven by scripted messages: what a place waiting for a
// key does with Backspace, Delete and Escape, however it was chosen, and the
// swap a moved key makes.
#include <gtest/gtest.h>

#include <vector>

#include "app/activation.h"
#include "app/controls_screen.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/messages.h"
#include "testing/fake_queue.h"

namespace {
constexpr uint16_t PositionBackspace = 42, PositionDelete = 76, PositionJ = 13;
constexpr uint16_t PositionDigit2 = PositionDigit1 + 1, Keypad1 = PositionKeypad1;

// A key as SDL's events make it: its code and its place on the keyboard.
WindowMessage Key(uint32_t vk, uint16_t position) {
    return {MsgKeyDown, vk, static_cast<int32_t>(position) << KeyPositionShift};
}
const WindowMessage Enter = Key(VkReturn, 40), Escape = Key(VkEscape, PositionEscape);
const WindowMessage Right = Key(VkRight, 79), Down = Key(VkDown, 81);
const WindowMessage Backspace = Key(VkBack, PositionBackspace), Delete = Key(0, PositionDelete);
WindowMessage Pad(uint32_t button) {
    return {MsgPadButtonDown, button, 0};
}
// A click on lane 1's first key: the screen is centred on the playfield.
const WindowMessage ClickLane1Key{MsgLButtonDown, 0, (((480 - 292) / 2 + 60) << 16) | (96 + 130)};

struct ScreenRun {
    int result;    // what the screen returned
    int taken;     // messages taken before it closed
    Bindings now;  // the bindings it left
};
ScreenRun RunScreen(const std::vector<WindowMessage>& script) {
    FakeQueue queue;
    for (const WindowMessage& m : script) queue.script.push_back({0, m});
    queue.Install();
    const int result = RunControlsScreen(nullptr);
    ScreenRun run{result, queue.gets, CurrentBindings()};
    FakeQueue::Uninstall();
    return run;
}

class ControlsScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        AppActive = 1;
        SetBindings(DefaultBindings());
    }
    void TearDown() override { SetBindings(DefaultBindings()); }
};

// The screen opens on lane 1's first key. Escape closes it unless a place
// waits, which it then leaves as it was; Backspace and Delete clear the place,
// waiting or not, chosen by a click, Enter or the pad; other keys bind.
TEST_F(ControlsScreenTest, AWaitingPlaceIsClearedOrLeftByItsKeys) {
    Bindings lane1Cleared = DefaultBindings();
    lane1Cleared.keys[ActionLane1][0] = NoKeyPosition;
    Bindings lane1J = DefaultBindings();
    lane1J.keys[ActionLane1][0] = PositionJ;
    Bindings padCleared = DefaultBindings();
    padCleared.pads[ActionLane1][0] = NoPadButton;
    const Bindings defaults = DefaultBindings();
    struct Case {
        const char* what;
        std::vector<WindowMessage> script;
        int taken;  // the Escape that closes the screen is the last one taken
        Bindings after;
    };
    const Case cases[] = {
        {"Escape closes at once", {Escape, Key(VkA + 9, PositionJ)}, 1, defaults},
        {"a click, then Escape: the wait ends, the screen stays",
         {ClickLane1Key, Escape, Escape},
         3,
         defaults},
        {"a click, then Backspace clears", {ClickLane1Key, Backspace, Escape}, 3, lane1Cleared},
        {"a click, then Delete clears", {ClickLane1Key, Delete, Escape}, 3, lane1Cleared},
        {"Enter, then Backspace clears", {Enter, Backspace, Escape}, 3, lane1Cleared},
        {"Backspace without a wait clears", {Backspace, Escape}, 2, lane1Cleared},
        {"the wait is over after a clear: J binds nothing",
         {Enter, Backspace, Key(VkA + 9, PositionJ), Escape},
         4,
         lane1Cleared},
        {"a click, then J binds", {ClickLane1Key, Key(VkA + 9, PositionJ), Escape}, 3, lane1J},
        {"the pad chose a pad place: Backspace clears it",
         {Pad(PadRight), Pad(PadRight), Pad(PadSouth), Backspace, Escape},
         5,
         padCleared},
        {"Escape after Escape ended the wait closes",
         {Enter, Escape, Escape, Backspace},
         3,
         defaults},
    };
    for (const Case& c : cases) {
        SetBindings(DefaultBindings());
        const ScreenRun run = RunScreen(c.script);
        EXPECT_EQ(run.result, 1) << c.what;
        EXPECT_EQ(run.taken, c.taken) << c.what;
        EXPECT_TRUE(run.now == c.after) << c.what;
    }
}

// 2 on lane 1's first place: lane 2 takes 1. Keypad 1 pressed on lane 2's
// first place then: lane 1 takes 1 as its second key. No lane is ever left
// without two keys.
TEST_F(ControlsScreenTest, AMovedKeySwapsWithTheOneItReplaces) {
    const ScreenRun run = RunScreen(
        {Enter, Key(Vk0 + 2, PositionDigit2), Down, Enter, Key(VkNumpad0 + 1, Keypad1), Escape});
    EXPECT_EQ(run.taken, 6);
    EXPECT_EQ(run.now.keys[ActionLane1][0], PositionDigit2);
    EXPECT_EQ(run.now.keys[ActionLane1][1], PositionDigit1);
    EXPECT_EQ(run.now.keys[ActionLane2][0], Keypad1);
    EXPECT_EQ(run.now.keys[ActionLane2][1], PositionKeypad1 + 1);
}
}  // namespace
