/*
 * Feeds single window messages straight into MainWindowProc with a null window and checks what
 * each leaves behind in shared state: AppActive, the key and button state, the reset request and
 * the message queue. The fixture's scripted queue stands in for the user. When a message opens the
 * menu bar, the call itself reads keys from that script until the menu closes, so the keys have to
 * be queued before the message is sent. Because the state is global, tests that loop over cases
 * put back what an earlier row may have changed.
 */
#include "app/window_proc.h"
#include "app/activation.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_loop.h"
#include "app/menu_bar.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/keys.h"
#include "testing/fake_queue_fixture.h"

namespace {
class WindowProcTest : public FakeQueueTest {
  protected:
    WindowProcTest() : FakeQueueTest(0) {}

    // The lParam is fixed at 0, so a key sent this way carries no place on the keyboard and no
    // repeat flag.
    static intptr_t Send(uint32_t message, uint32_t wParam = 0) {
        return MainWindowProc(nullptr, message, wParam, 0);
    }
    // The key is recorded even while AppActive is 0, which the activation rows starting inactive
    // rely on.
    static void HoldKey() {
        Send(MsgKeyDown, 0x31);
        ASSERT_EQ(GetKey(0x31), 1);
    }
    // A posted quit is the first thing the queue hands out.
    static bool QuitPosted() {
        // Peeking first keeps GetWindowMessage from being called on an empty queue. The call also
        // takes the quit out, so a second peek finds nothing.
        WindowMessage message;
        return PeekWindowMessage() && !GetWindowMessage(&message);
    }
};

TEST_F(WindowProcTest, CreateSetsActiveWithoutClearingKeys) {
    HoldKey();
    EXPECT_EQ(Send(MsgCreate), 0);
    EXPECT_EQ(AppActive, 1);
    EXPECT_EQ(GetKey(0x31), 1);
}

TEST_F(WindowProcTest, ActivationTable) {
    struct Case {
        int32_t before;
        uint32_t message;
        uint32_t wParam;
        int32_t after;
        // True in just the rows that go from 0 to 1. Losing activity, or being told again of a
        // state already held, leaves the keys alone.
        bool cleared;
    };
    const Case cases[] = {
        {0, MsgActivate, ActivateActive, 1, true},
        {0, MsgActivate, ActivateClick, 1, true},
        {0, MsgActivate, 0x10000 | ActivateActive, 1, true},  // the minimised flag is not looked at
        {1, MsgActivate, ActivateActive, 1, false},
        {1, MsgActivate, ActivateInactive, 0, false},
        {1, MsgActivate, 3, 0, false},
        {0, MsgActivate, ActivateInactive, 0, false},
        {1, MsgSize, SizeMinimized, 0, false},
        {0, MsgSize, SizeRestored, 1, true},
        {0, MsgSize, SizeMaximized, 1, true},
        {1, MsgSize, SizeRestored, 1, false},
        {0, MsgSize, 3, 0, false},
        {1, MsgSize, 4, 1, false},
    };
    for (const Case& c : cases) {
        // Without a fresh start, HoldKey's check could pass on the key left down by the row
        // before.
        InitKeys();
        AppActive = c.before;
        HoldKey();
        EXPECT_EQ(Send(c.message, c.wParam), 0);
        EXPECT_EQ(AppActive, c.after) << c.message << " " << c.wParam;
        EXPECT_EQ(GetKey(0x31), c.cleared ? 0 : 1) << c.message << " " << c.wParam;
    }
}

TEST_F(WindowProcTest, InputMessagesAreRecordedAndSystemKeysAreNot) {
    AppActive = 1;
    Send(MsgKeyDown, VkSpace);
    Send(MsgLButtonDown);
    Send(MsgRButtonDown);
    EXPECT_EQ(GetKey(VkSpace), 1);
    // Each button has its own bit, so both can be down together and are released separately.
    EXPECT_EQ(keyState.mouseButtons, 0x11u);
    Send(MsgKeyUp, VkSpace);
    Send(MsgLButtonUp);
    Send(MsgRButtonUp);
    EXPECT_EQ(GetKey(VkSpace), 0);
    EXPECT_EQ(keyState.mouseButtons, 0u);
    // 0x31 is recorded when it comes as a plain key-down, so it is the message and not the code
    // that keeps these out.
    for (uint32_t code : {VkF10, VkMenu, 0x31u, VkF1 + 3}) {
        Send(MsgSysKeyDown, code);
        EXPECT_EQ(GetKey(code), 0) << code;
    }
}

TEST_F(WindowProcTest, CloseAndCommandClosePostTheQuitMessage) {
    AppActive = 1;
    EXPECT_EQ(Send(MsgClose), 0);
    EXPECT_TRUE(QuitPosted());
    EXPECT_FALSE(PeekWindowMessage()) << "taken once";
    EXPECT_EQ(Send(MsgCommand, CommandClose), 0);
    EXPECT_TRUE(QuitPosted());
}

TEST_F(WindowProcTest, CommandIdsAreReadFromTheLowWord) {
    AppActive = 1;
    // Neither id has an action here: no reset is asked for and nothing is posted.
    Send(MsgCommand, 40012);
    Send(MsgCommand, 0);
    EXPECT_EQ(IsResetRequested(), 0);
    EXPECT_FALSE(PeekWindowMessage());
    // The high word is 1 here, so comparing the whole wParam with CommandReset would miss the
    // command.
    Send(MsgCommand, 0x00010000 | CommandReset);
    EXPECT_EQ(IsResetRequested(), 1);
    EXPECT_FALSE(PeekWindowMessage());
}

TEST_F(WindowProcTest, SwallowedAndIgnoredMessagesChangeNothing) {
    struct Case {
        uint32_t message;
        uint32_t wParam;
    };
    const Case cases[] = {
        {MsgSysCommand, SysCommandKeyMenu},
        {MsgSysCommand, SysCommandScreenSave},
        {MsgSysCommand, SysCommandMonitorPower},
        {MsgSysCommand, 0x0001},
        {MsgImeNotify, 7},
        {MsgImeNotify, ImeSetOpenStatus},
        {MsgMouseMove, 0},
        {MsgNone, 0},
        {MsgQuit, 0},
        {0xFFFF, 0},
    };
    AppActive = 1;
    // A held key and an active flag give each message something to disturb. Nothing is restored
    // between rows, so the expectations hold for the whole run of messages.
    HoldKey();
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.message, c.wParam), 0) << c.message;
        EXPECT_EQ(AppActive, 1) << c.message;
        EXPECT_EQ(GetKey(0x31), 1) << c.message;
        EXPECT_EQ(IsResetRequested(), 0) << c.message;
        EXPECT_FALSE(PeekWindowMessage()) << c.message;
    }
}
TEST_F(WindowProcTest, ACommandChosenFromTheMenuBarIsCarriedOut) {
    int titleX = -1;
    // Looks for the first column that lies on a title, so the test does not depend on the menu's
    // exact layout. If there is none, titleX stays -1 and the assertion below ends the test.
    for (int x = 0; x < 640 && titleX < 0; ++x)
        if (IsOnMenuTitle(x)) titleX = x;
    ASSERT_GE(titleX, 0);
    // The rows below press Down once and expect Reset, so it has to be the first item.
    ASSERT_EQ(MenuItemCommand(0), CommandReset);
    struct Case {
        std::vector<uint32_t> keys;
        int reset;
    };
    const Case cases[] = {{{VkDown, VkReturn}, 1}, {{VkDown, VkEscape}, 0}};
    for (const Case& c : cases) {
        // The first row leaves a reset request behind, which would fail the second row's expected
        // 0.
        InitFrameLoop();
        queue.script.clear();
        queue.next = 0;
        for (uint32_t key : c.keys) queue.KeyDown(0, key);
        AppActive = 1;
        EXPECT_EQ(Send(MsgMenuBarClick, static_cast<uint32_t>(titleX)), 0);
        EXPECT_EQ(queue.next, c.keys.size()) << "the menu ran until it closed";
        EXPECT_EQ(IsResetRequested(), c.reset);
        EXPECT_EQ(GetKey(VkDown), 0) << "keys belong to the open menu";
    }
}

// The menu key (F8, by its place on the keyboard) and the pad's menu button
// open the menu bar at once, with Reset lit; neither reaches the game, a held
// F8's repeats open nothing, and Alt and F10 still open no menu.
TEST_F(WindowProcTest, TheMenuKeyAndTheMenuButtonOpenTheMenuBar) {
    const int32_t f8 = static_cast<int32_t>(PositionMenuKey) << KeyPositionShift;
    struct Case {
        const char* what;
        uint32_t message, wParam;
        int32_t lParam;
        // A count of 0 means no menu opened and read the queue. A count of 1 means Enter was
        // enough to close it, with Escape still unread.
        size_t taken;  // of Enter, then Escape
        int reset;
    };
    const Case cases[] = {
        {"F8", MsgKeyDown, VkF1 + 7, f8, 1, 1},
        {"F8 repeated", MsgKeyDown, VkF1 + 7, f8 | KeyRepeated, 0, 0},
        {"the right shoulder", MsgPadButtonDown, PadRightShoulder, 0, 1, 1},
        {"the left shoulder", MsgPadButtonDown, PadLeftShoulder, 0, 0, 0},
        {"F10", MsgSysKeyDown, VkF10, 0, 0, 0},
        {"Alt", MsgSysKeyDown, VkMenu, 0, 0, 0},
    };
    for (const Case& c : cases) {
        InitFrameLoop();
        InitKeys();
        queue.script.clear();
        queue.next = 0;
        queue.KeyDown(0, VkReturn);
        queue.KeyDown(0, VkEscape);
        AppActive = 1;
        // Called directly because Send would drop the lParam, which holds F8's place and its
        // repeat flag.
        EXPECT_EQ(MainWindowProc(nullptr, c.message, c.wParam, c.lParam), 0) << c.what;
        EXPECT_EQ(queue.next, c.taken) << c.what;
        EXPECT_EQ(IsResetRequested(), c.reset) << c.what;
        EXPECT_EQ(GetKey(VkF1 + 7), 0) << c.what << ": the game never sees it";
    }
}
}  // namespace
