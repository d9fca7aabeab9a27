/*
 * Feeds scripted window messages to the modal loops of the menu and the About box and checks how
 * each loop ends. RunScript puts the script in a FakeQueue, runs one loop on it, and records the
 * result, the number of messages taken and whether a quit is still waiting. The count matters as
 * much as the result, since it shows which message ended the loop. The tests about held keys also
 * set up input state before the loop, through HandleInputMessage or HandlePadButton, and read it
 * back with GetKey afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/about_box.h"
#include "app/activation.h"
#include "app/controls_options.h"
#include "app/menu_bar.h"
#include "app/options.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/keys.h"
#include "testing/fake_queue.h"

// Every command of the Options menu has an id of its own.
static_assert(CommandDemoOnTitle > CommandControls && CommandBestGames > CommandDemoOnTitle &&
              CommandScoreBoard > CommandBestGames && CommandDayGame > CommandScoreBoard);

namespace {
// Packs x into the low 16 bits and y into the high 16. The work is done unsigned so that a
// negative y can be shifted: (20, -10) becomes 0xFFF60014, which is a point on the bar, above the
// popup.
int32_t Point(int x, int y) {
    return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) | static_cast<uint32_t>(y)
                                                                          << 16);
}
WindowMessage At(uint32_t message, int x, int y) {
    return {message, 0, Point(x, y)};
}
// An lParam of 0 has no repeat flag and no key position, so this is a fresh press known by its
// code alone.
WindowMessage Key(uint32_t code) {
    return {MsgKeyDown, code, 0};
}
constexpr WindowMessage Quit{MsgQuit, 0, 0};

// Runs the loop over a script; reports what it returned, how many messages it
// took and whether a quit was left for the frame loop.
struct LoopRun {
    // The chosen command for a menu, with 0 for none; for the About box, 1 when it was dismissed
    // and 0 when a quit ended it.
    uint32_t result;
    int taken;
    bool quitLeft;
};
// The loop's result goes into a braced LoopRun, which refuses narrowing; that is why the callers
// convert RunAboutBox's result to uint32_t themselves.
template <typename Loop>
LoopRun RunScript(const std::vector<WindowMessage>& script, Loop loop) {
    FakeQueue queue;
    for (const WindowMessage& m : script) queue.script.push_back({0, m});
    queue.Install();
    // Braced values are evaluated from left to right, so the loop has finished by the time
    // queue.gets is read.
    LoopRun run{loop(), queue.gets, false};
    WindowMessage m;
    // Peeks first, so that an empty queue is not asked for a message. GetWindowMessage returns
    // false for a quit, and gets must not have moved: a quit that was still part of the script
    // does not count as one left by the loop.
    run.quitLeft = PeekWindowMessage() && !GetWindowMessage(&m) && queue.gets == run.taken;
    // The queue is a local object, so it has to be taken out before this function returns.
    FakeQueue::Uninstall();
    return run;
}

class ChromeLoopTest : public testing::Test {
  protected:
    // The loops can change AppActive, and a case further down ends with it at 0, so each test
    // starts from 1.
    void SetUp() override { AppActive = 1; }
};

TEST_F(ChromeLoopTest, MenuChoosesByClickKeysOrNothing) {
    struct Case {
        const char* what;
        std::vector<WindowMessage> script;
        uint32_t command;
        // Tells where the loop stopped. "click outside" has three messages but takes two: the
        // press at (400, 300) closes the menu and the Return is never read.
        int taken;
    };
    // Comes first in most mouse scripts because the menu opens on the press. Its y of -10 is still
    // on the title, so it must neither choose an item nor close the popup.
    const WindowMessage release = At(MsgLButtonUp, 20, -10);  // the opening click's release
    // Heights are measured from the top of the popup: 12, 32 and 52 fall on Reset, Volume and
    // About, 66 on the separator and 81 on Close. Opened by mouse, the menu has nothing lit, so
    // the first Down lands on Reset and the second on Volume.
    const Case cases[] = {
        {"click Reset",
         {release, At(MsgMouseMove, 30, 12), At(MsgLButtonDown, 30, 12), At(MsgLButtonUp, 30, 12)},
         CommandReset,
         4},
        {"click Volume",
         {release, At(MsgLButtonDown, 30, 32), At(MsgLButtonUp, 30, 32)},
         CommandVolume,
         3},
        {"click About",
         {release, At(MsgLButtonDown, 30, 52), At(MsgLButtonUp, 30, 52)},
         CommandAbout,
         3},
        {"click Close",
         {release, At(MsgLButtonDown, 30, 81), At(MsgLButtonUp, 30, 81)},
         CommandClose,
         3},
        {"drag from the title to About",
         {At(MsgMouseMove, 30, 52), At(MsgLButtonUp, 30, 52)},
         CommandAbout,
         2},
        {"separator, then Escape", {release, At(MsgLButtonUp, 30, 66), Key(VkEscape)}, 0, 3},
        {"click outside", {release, At(MsgLButtonDown, 400, 300), Key(VkReturn)}, 0, 2},
        {"the title again", {release, {MsgMenuBarClick, 20, 0}}, 0, 2},
        {"keys down to Volume", {Key(VkDown), Key(VkDown), Key(VkReturn)}, CommandVolume, 3},
        {"keys up to Close", {Key(VkUp), Key(VkReturn)}, CommandClose, 2},
        {"other keys are the menu's", {Key(VkSpace), Key(VkA + 1), Key(VkEscape)}, 0, 3},
        {"uncovered, it stays open",
         {release, {MsgPaint, 0, 0}, At(MsgLButtonDown, 30, 12), At(MsgLButtonUp, 30, 12)},
         CommandReset,
         4},
    };
    for (const Case& c : cases) {
        // 20 is an x on the "Menu" title; the loop uses it to decide which popup to open.
        LoopRun run = RunScript(c.script, [] { return RunMenuLoop(nullptr, 20); });
        EXPECT_EQ(run.result, c.command) << c.what;
        EXPECT_EQ(run.taken, c.taken) << c.what;
        EXPECT_FALSE(run.quitLeft) << c.what;
    }
}

// "Options" beside "Menu": Window size (a heading, then 1x to 4x), Full
// screen, a separator, Music and Sound effects, 20 rows each.
TEST_F(ChromeLoopTest, OptionsChooseAndTheTwoTitlesTakeTurns) {
    struct Case {
        const char* what;
        int title;  // where the opening click was
        std::vector<WindowMessage> script;
        uint32_t command;
        int taken;
    };
    // An x on the "Options" title, as 20 is on "Menu".
    const int options = 60;
    // With 20 rows to an item, y 10 is the heading, 30 is 1x and 50 is 2x, so a release at 50
    // gives CommandWindowScale + 2. Full screen is hit at 110, the separator at 126, Music at 140
    // and Sound effects at 160. A y of -10 is on the bar, where moving to the other title swaps
    // the popups.
    const Case cases[] = {
        {"click 2x",
         options,
         {At(MsgLButtonDown, 60, 50), At(MsgLButtonUp, 60, 50)},
         CommandWindowScale + 2,
         2},
        {"click Full screen", options, {At(MsgLButtonUp, 60, 110)}, CommandFullScreen, 1},
        {"click Music", options, {At(MsgLButtonUp, 60, 140)}, CommandMusic, 1},
        {"click Sound effects", options, {At(MsgLButtonUp, 60, 160)}, CommandSoundEffects, 1},
        {"the heading and the separator choose nothing",
         options,
         {At(MsgLButtonUp, 60, 10), At(MsgLButtonUp, 60, 126), Key(VkEscape)},
         0,
         3},
        {"from Menu across to Options",
         20,
         {At(MsgMouseMove, 60, -10), At(MsgLButtonUp, 60, 140)},
         CommandMusic,
         2},
        {"and back to Menu",
         options,
         {At(MsgMouseMove, 20, -10), At(MsgLButtonUp, 30, 52)},
         CommandAbout,
         2},
        {"a click on the other title opens it",
         20,
         {{MsgMenuBarClick, options, 0}, At(MsgLButtonUp, 60, 30)},
         CommandWindowScale + 1,
         2},
        {"Right, then down past the heading",
         20,
         {Key(VkRight), Key(VkDown), Key(VkReturn)},
         CommandWindowScale + 1,
         3},
        // Without a board the day's game is not offered: the score board is last.
        {"up wraps to Score board", options, {Key(VkUp), Key(VkReturn)}, CommandScoreBoard, 2},
        {"up twice: Best games",
         options,
         {Key(VkUp), Key(VkUp), Key(VkReturn)},
         CommandBestGames,
         3},
        // A pick made for the open menu from outside it (the browser page's
        // finger popup over it): that command, whatever is lit; 0 closes.
        {"a posted command is the pick",
         options,
         {Key(VkDown), {MsgCommand, CommandDemoOnTitle, 0}, Key(VkReturn)},
         CommandDemoOnTitle,
         2},
        {"a posted 0 closes with none", 20, {{MsgCommand, 0, 0}, Key(VkReturn)}, 0, 1},
        {"Left goes back to Menu",
         options,
         {Key(VkLeft), Key(VkDown), Key(VkReturn)},
         CommandReset,
         3},
    };
    for (const Case& c : cases) {
        const int title = c.title;
        LoopRun run = RunScript(c.script, [title] { return RunMenuLoop(nullptr, title); });
        EXPECT_EQ(run.result, c.command) << c.what;
        EXPECT_EQ(run.taken, c.taken) << c.what;
        // Confirms that 20 and 60 still lie on the titles the cases assume. If the bar's layout
        // moves, this fails too, instead of leaving only puzzling results from the wrong popup.
        EXPECT_EQ(MenuTitleAt(title), title == options ? 1 : 0) << c.what;
    }
}

// Opened by the menu key or the pad's menu button, "Menu" shows with Reset
// lit, and keys or the pad alone go through both popups: across to the other
// title lights its first item, the bottom button or Start chooses, the right
// button, Back, Escape or the menu key again close.
TEST_F(ChromeLoopTest, TheMenuOpenedWithoutAMouseIsDrivenByKeysOrThePad) {
    // Function keys have consecutive codes, so VkF1 + 7 is F8. The lParam also carries the key's
    // position, shifted to where a real key message has it.
    const WindowMessage f8{MsgKeyDown, VkF1 + 7,
                           static_cast<int32_t>(PositionMenuKey) << KeyPositionShift};
    // The same key with the repeat flag, as sent while it is held down. It must not close the
    // menu, or holding the key a moment too long would shut what it had just opened.
    const WindowMessage f8Held{MsgKeyDown, VkF1 + 7, f8.lParam | KeyRepeated};
    // The 3 is the pad's id, carried in lParam.
    auto pad = [](uint32_t button) { return WindowMessage{MsgPadButtonDown, button, 3}; };
    struct Case {
        const char* what;
        std::vector<WindowMessage> script;
        uint32_t command;
        int taken;
    };
    // One step fewer than with the mouse, because an item is lit from the start: Down and Enter
    // already give Volume, where the menu opened by a click needs Down twice. In Options, Up from
    // 1x skips the heading and wraps to the last item, Score board.
    const Case cases[] = {
        {"Enter at once: Reset", {Key(VkReturn)}, CommandReset, 1},
        {"Down, Enter: Volume", {Key(VkDown), Key(VkReturn)}, CommandVolume, 2},
        {"Up wraps to Close", {Key(VkUp), Key(VkReturn)}, CommandClose, 2},
        {"Right: Options, its first size lit",
         {Key(VkRight), Key(VkReturn)},
         CommandWindowScale + 1,
         2},
        {"Right, Left: Menu again, Reset lit",
         {Key(VkRight), Key(VkLeft), Key(VkReturn)},
         CommandReset,
         3},
        {"Escape", {Key(VkEscape), Key(VkReturn)}, 0, 1},
        {"F8 again", {f8, Key(VkReturn)}, 0, 1},
        {"F8 held down stays open", {f8Held, Key(VkReturn)}, CommandReset, 2},
        {"pad: d-pad down twice, bottom: About",
         {pad(PadDown), pad(PadDown), pad(PadSouth)},
         CommandAbout,
         3},
        {"pad: d-pad up, Start: Close", {pad(PadUp), pad(PadStart)}, CommandClose, 2},
        {"pad: d-pad right, up, bottom: Score board",
         {pad(PadRight), pad(PadUp), pad(PadSouth)},
         CommandScoreBoard,
         3},
        {"pad: the right button closes", {pad(PadEast), Key(VkReturn)}, 0, 1},
        {"pad: Back closes", {pad(PadBack), Key(VkReturn)}, 0, 1},
        {"pad: the menu button again closes", {pad(PadRightShoulder), Key(VkReturn)}, 0, 1},
        {"pad: other buttons are the menu's",
         {pad(PadWest), pad(PadNorth), pad(PadSouth)},
         CommandReset,
         3},
    };
    for (const Case& c : cases) {
        LoopRun run = RunScript(c.script, [] { return RunMenuLoopFromKeys(nullptr); });
        EXPECT_EQ(run.result, c.command) << c.what;
        EXPECT_EQ(run.taken, c.taken) << c.what;
        EXPECT_FALSE(run.quitLeft) << c.what;
    }
}

TEST_F(ChromeLoopTest, AKeyOrPadLetGoWhileAMenuOrTheBoxIsOpenIsNotLeftHeld) {
    InitKeys();
    InitGamepads();
    // The press comes before the menu opens and the release only inside its loop. Under the
    // default bindings the West button reads as key 1, so GetKey on that digit shows whether the
    // loop passed the release on.
    HandlePadButton(3, PadWest, true);
    ASSERT_EQ(GetKey(Vk0 + 1), 1);
    RunScript({{MsgPadButtonUp, PadWest, 3}, Key(VkEscape)},
              [] { return RunMenuLoop(nullptr, 20); });
    EXPECT_EQ(GetKey(Vk0 + 1), 0) << "let go inside the menu";
    HandlePadButton(3, PadEast, true);
    // An unplugged pad sends no release for its buttons; the removal message has to stand in for
    // it. The East button reads as key 3.
    RunScript({{MsgPadRemoved, 0, 3}, Key(VkReturn)},
              [] { return uint32_t(RunAboutBox(nullptr)); });
    EXPECT_EQ(GetKey(Vk0 + 3), 0) << "unplugged while the box was open";
    // Clears the pad state again so that later tests do not inherit pad 3.
    InitGamepads();
}

TEST_F(ChromeLoopTest, MenuOpensOnlyOnItsTitle) {
    // An x of 200 is past both titles, so the loop returns 0 before it reads a message and the
    // Return stays in the queue.
    LoopRun run = RunScript({Key(VkReturn)}, [] { return RunMenuLoop(nullptr, 200); });
    EXPECT_EQ(run.result, 0u);
    EXPECT_EQ(run.taken, 0);
}

TEST_F(ChromeLoopTest, QuitOrCloseEndTheMenuAndReachTheFrameLoop) {
    // The menu treats a close request like a quit: it ends with no command and leaves a quit for
    // the frame loop. The About box differs, as it swallows MsgClose and stays open.
    for (const WindowMessage& end : {Quit, WindowMessage{MsgClose, 0, 0}}) {
        LoopRun run = RunScript({At(MsgMouseMove, 30, 12), end, Key(VkReturn)},
                                [] { return RunMenuLoop(nullptr, 20); });
        EXPECT_EQ(run.result, 0u) << end.message;
        EXPECT_EQ(run.taken, 2) << end.message;
        EXPECT_TRUE(run.quitLeft) << end.message;
    }
}

TEST_F(ChromeLoopTest, AboutBoxClosesOnlyWithEnterSpaceOrOk) {
    // Ten pixels in from the button's top left corner, so both points of a click lie on it.
    const int okX = AboutOkLeft + 10, okY = AboutOkTop + 10;
    struct Case {
        const char* what;
        std::vector<WindowMessage> script;
        int taken;
    };
    // A click counts only when press and release are both on OK. In the two mixed cases the mouse
    // does nothing and the third message, a key, closes the box, hence a count of 3.
    const Case cases[] = {
        {"Enter", {Key(VkReturn)}, 1},
        {"Space", {Key(VkSpace)}, 1},
        {"Escape and Alt+F4 do not",
         {Key(VkEscape), {MsgClose, 0, 0}, {MsgSysKeyDown, VkF1 + 3, 0}, Key(VkReturn)},
         4},
        {"a click on OK", {At(MsgLButtonDown, okX, okY), At(MsgLButtonUp, okX, okY)}, 2},
        {"uncovered, it stays open", {{MsgPaint, 0, 0}, Key(VkReturn)}, 2},
        {"pressed on OK, released off it",
         {At(MsgLButtonDown, okX, okY), At(MsgLButtonUp, 10, 10), Key(VkSpace)},
         3},
        {"pressed off OK, released on it",
         {At(MsgLButtonDown, 10, 10), At(MsgLButtonUp, okX, okY), Key(VkReturn)},
         3},
    };
    for (const Case& c : cases) {
        LoopRun run = RunScript(c.script, [] { return uint32_t(RunAboutBox(nullptr)); });
        EXPECT_EQ(run.result, 1u) << c.what;
        EXPECT_EQ(run.taken, c.taken) << c.what;
        EXPECT_FALSE(run.quitLeft) << c.what;
    }
    // A quit is the one way out that gives 0. Two messages are taken: the Escape is ignored, the
    // quit ends the box, and the Return is left unread.
    LoopRun quit = RunScript({Key(VkEscape), Quit, Key(VkReturn)},
                             [] { return uint32_t(RunAboutBox(nullptr)); });
    EXPECT_EQ(quit.result, 0u);
    EXPECT_EQ(quit.taken, 2);
}
// Keys and buttons across the box and the menu: the box takes the window's
// focus for as long as it is open, the menu does not but lets releases through.
TEST_F(ChromeLoopTest, NoKeyStaysHeldAcrossTheAboutBoxOrTheMenu) {
    const WindowMessage release1{MsgKeyUp, Vk0 + 1, 0};
    struct Case {
        const char* what;
        bool about;  // else the menu
        std::vector<WindowMessage> script;
        // The expected AppActive once the loop has returned.
        int32_t activeAfter;
        int held1After, held2After, leftAfter;
    };
    // Each case begins with key 1 and the left button down. If the window still has the focus when
    // the box closes, AppActive is 1 again and both read as up. If the focus was lost meanwhile,
    // AppActive stays 0 and both keep their old state. The menu leaves them alone unless their
    // release arrives, and a key pressed inside it does not become held.
    const Case cases[] = {
        {"About, 1 released inside", true, {release1, Key(VkReturn)}, 1, 0, 0, 0},
        {"About, 1 still held when it closes", true, {Key(VkSpace)}, 1, 0, 0, 0},
        {"About, a key pressed inside is the box's",
         true,
         {Key(Vk0 + 2), Key(VkReturn)},
         1,
         0,
         0,
         0},
        {"About, closed after the focus went elsewhere",
         true,
         {{MsgActivate, ActivateInactive, 0}, Key(VkReturn)},
         0,
         1,
         0,
         1},
        {"About, minimised and restored",
         true,
         {{MsgSize, SizeMinimized, 0}, {MsgSize, SizeRestored, 0}, Key(VkReturn)},
         1,
         0,
         0,
         0},
        {"menu, 1 released inside", false, {release1, Key(VkEscape)}, 1, 0, 0, 1},
        {"menu, 1 still held when it closes", false, {Key(VkEscape)}, 1, 1, 0, 1},
        {"menu, a key pressed inside is the menu's",
         false,
         {Key(Vk0 + 2), Key(VkEscape)},
         1,
         1,
         0,
         1},
        {"menu, the left button let go inside",
         false,
         {At(MsgLButtonUp, 300, 300), Key(VkEscape)},
         1,
         1,
         0,
         0},
    };
    for (const Case& c : cases) {
        // Starts every case with no key down, as the one before may have left key 1 held or
        // AppActive at 0.
        InitKeys();
        AppActive = 1;
        // Goes through the ordinary input handler, so the state is what a press during play would
        // leave.
        HandleInputMessage(nullptr, MsgKeyDown, Vk0 + 1);
        HandleInputMessage(nullptr, MsgLButtonDown, 0);
        if (c.about)
            RunScript(c.script, [] { return uint32_t(RunAboutBox(nullptr)); });
        else
            RunScript(c.script, [] { return RunMenuLoop(nullptr, 20); });
        EXPECT_EQ(AppActive, c.activeAfter) << c.what;
        EXPECT_EQ(GetKey(Vk0 + 1), c.held1After) << c.what;
        EXPECT_EQ(GetKey(Vk0 + 2), c.held2After) << c.what;
        // Bit 0 is the left button; the mask ignores the others.
        EXPECT_EQ(keyState.mouseButtons & 1u, static_cast<uint32_t>(c.leftAfter)) << c.what;
    }
}
}  // namespace
