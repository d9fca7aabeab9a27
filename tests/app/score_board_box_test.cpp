// The "Score board..." box against a view of the board filled here: which
// lines a table shows, how keys, the pad and clicks switch tables, choose an
// entry and turn the board on and off.
#include "app/score_board_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/activation.h"
#include "app/box_style.h"
#include "app/score_board_lines.h"
#include "app/settings.h"
#include "app/window/message_queue.h"
#include "input/gamepad.h"
#include "input/messages.h"
#include "testing/fake_queue.h"

namespace {
constexpr int BoxLeft = CentredBoxLeft(ScoreBoardWidth), BoxTop = CentredBoxTop(ScoreBoardHeight);

BoardRow Row(int rank, const char* name, int score, bool own = false) {
    BoardRow row{};
    row.rank = rank;
    std::snprintf(row.name, sizeof row.name, "%s", name);
    row.score = score;
    row.frames = 12000;
    std::snprintf(row.replay, sizeof row.replay, "%064d", rank);
    row.own = own;
    return row;
}

// A table of `rows` entries (at most the box's ten of them kept), the
// player's own at rank `ownRank` (0: none on this table).
void FillTable(BoardView* view, BoardTable table, int rows, int ownRank) {
    view->rows[table] = rows;
    for (int i = 0; i < rows && i < BoardRowsShown; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Player%d", i + 1);
        view->row[table][i] = Row(i + 1, name, 2000 - 10 * i, i + 1 == ownRank);
    }
    view->hasOwn[table] = ownRank > 0;
    if (ownRank > 0) view->own[table] = Row(ownRank, "Me", 2000 - 10 * (ownRank - 1), true);
}

BoardView View() {
    BoardView view{};
    FillTable(&view, BoardAllTime, 25, 14);
    FillTable(&view, BoardWeek, 6, 2);
    FillTable(&view, BoardDay, 0, 0);
    return view;
}

WindowMessage Key(uint32_t vk) {
    return {MsgKeyDown, vk, 0};
}
WindowMessage Pad(uint32_t button) {
    return {MsgPadButtonDown, button, 0};
}
// A click at a point of the box.
WindowMessage Click(int x, int y) {
    return {MsgLButtonDown, 0, ((BoxTop + y) << 16) | (BoxLeft + x)};
}
const WindowMessage ClickBeside{MsgLButtonDown, 0, (10 << 16) | 10};
// The tabs' middles, as the box lays them out: three of 108 pixels, 4 apart,
// 34 pixels down.
WindowMessage ClickTab(int table) {
    return Click((ScoreBoardWidth - 3 * 108 - 8) / 2 + table * 112 + 54, 40);
}

ScoreBoardBox OnBox() {
    ScoreBoardBox box;
    OpenScoreBoardState(&box, true, "http://127.0.0.1:8080/", "Me");
    return box;
}
}  // namespace

// A table shows its top ten, and the player's own row beneath them only when
// it is not among them.
TEST(ScoreBoardBoxTest, TheOwnRowStandsBeneathOnlyWhenNotInTheTop) {
    struct Case {
        const char* what;
        int rows;
        int ownRank;  // 0: the player has no row here
        int lines;
        bool ownBeneath;
    };
    const Case cases[] = {
        {"own row far below the top", 40, 14, 11, true},
        {"own row first", 40, 1, 10, false},
        {"own row the tenth", 40, 10, 10, false},
        {"own row the eleventh", 40, 11, 11, true},
        {"no own row", 40, 0, 10, false},
        {"a short table with the own row in it", 4, 3, 4, false},
        {"an empty table", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        BoardView view{};
        FillTable(&view, BoardWeek, c.rows, c.ownRank);
        const BoardLines lines = ScoreBoardLines(view, BoardWeek);
        EXPECT_EQ(lines.count, c.lines) << c.what;
        EXPECT_EQ(lines.ownBeneath, c.ownBeneath) << c.what;
        int owns = 0;
        for (int i = 0; i < lines.count; ++i) {
            EXPECT_EQ(lines.line[i]->rank, i < BoardRowsShown ? i + 1 : c.ownRank) << c.what;
            owns += lines.line[i]->own ? 1 : 0;
        }
        EXPECT_EQ(owns, c.ownRank > 0 ? 1 : 0) << c.what << ": the own row once, or not at all";
    }
    // A board that says it has more rows than it sent shows only those sent.
    BoardView view{};
    FillTable(&view, BoardDay, 3, 0);
    view.rows[BoardDay] = 1000;
    EXPECT_EQ(ScoreBoardLines(view, BoardDay).count, BoardRowsShown);
    view.rows[BoardDay] = -5;
    EXPECT_EQ(ScoreBoardLines(view, BoardDay).count, 0);
}

// Left and Right (wrapping), 1, 2 and 3 of either row, the pad's d-pad and
// shoulders and a click on a tab switch tables; the entry chosen stays in
// the table switched to.
TEST(ScoreBoardBoxTest, KeysPadAndClicksSwitchTables) {
    struct Case {
        const char* what;
        std::vector<WindowMessage> messages;
        int table;
    };
    const Case cases[] = {
        {"Right", {Key(VkRight)}, BoardWeek},
        {"Left wraps to the day's", {Key(VkLeft)}, BoardDay},
        {"Right three times comes round", {Key(VkRight), Key(VkRight), Key(VkRight)}, BoardAllTime},
        {"3 then 2", {Key(Vk0 + 3), Key(Vk0 + 2)}, BoardWeek},
        {"keypad 3", {Key(VkNumpad0 + 3)}, BoardDay},
        {"the right shoulder", {Pad(PadRightShoulder)}, BoardWeek},
        {"the d-pad's left", {Pad(PadLeft)}, BoardDay},
        {"a click on the day's tab", {ClickTab(BoardDay)}, BoardDay},
        {"a click on the week's tab", {ClickTab(BoardWeek)}, BoardWeek},
    };
    const BoardView view = View();
    for (const Case& c : cases) {
        ScoreBoardBox box = OnBox();
        for (const WindowMessage& m : c.messages)
            EXPECT_EQ(ScoreBoardMessage(&box, view, m), ScoreBoardAction::Redraw) << c.what;
        EXPECT_EQ(box.table, c.table) << c.what;
    }
    ScoreBoardBox four = OnBox();
    EXPECT_EQ(ScoreBoardMessage(&four, view, Key(Vk0 + 4)), ScoreBoardAction::None);
    EXPECT_EQ(four.table, BoardAllTime) << "4 is no table";
    // The eleventh line of the all-time table chosen, then the week's six
    // lines: the choice moves to the last row, which turns the board off.
    ScoreBoardBox box = OnBox();
    for (int i = 0; i < 11; ++i) ScoreBoardMessage(&box, view, Key(VkDown));
    EXPECT_EQ(box.chosen, 10);
    ScoreBoardMessage(&box, view, Key(VkRight));
    EXPECT_EQ(box.chosen, 6);
    EXPECT_EQ(ScoreBoardMessage(&box, view, Key(VkReturn)), ScoreBoardAction::TurnOff);
}

// Up and Down choose among the lines and the row that turns the board off;
// Enter, Space or the pad's bottom button watches the chosen entry's game;
// Escape, the pad's right or Back button or a click beside the box closes.
TEST(ScoreBoardBoxTest, AnEntryIsChosenAndWatched) {
    const BoardView view = View();
    struct Case {
        const char* what;
        std::vector<WindowMessage> messages;
        ScoreBoardAction last;
        int chosenRank;  // of the row chosen, 0: none
    };
    const Case cases[] = {
        {"nothing chosen: Enter does nothing", {Key(VkReturn)}, ScoreBoardAction::None, 0},
        {"Down, Enter: the first", {Key(VkDown), Key(VkReturn)}, ScoreBoardAction::Watch, 1},
        {"Down three times, Space: the third",
         {Key(VkDown), Key(VkDown), Key(VkDown), Key(VkSpace)},
         ScoreBoardAction::Watch,
         3},
        {"Up first goes to the last row", {Key(VkUp), Key(VkReturn)}, ScoreBoardAction::TurnOff, 0},
        {"Up from the last row: the own row beneath the top",
         {Key(VkUp), Key(VkUp), Pad(PadSouth)},
         ScoreBoardAction::Watch,
         14},
        {"Up stops at the first",
         {Key(VkDown), Key(VkUp), Key(VkUp), Key(VkReturn)},
         ScoreBoardAction::Watch,
         1},
        {"Escape", {Key(VkEscape)}, ScoreBoardAction::Close, 0},
        {"the pad's right button", {Pad(PadEast)}, ScoreBoardAction::Close, 0},
        {"Back", {Pad(PadBack)}, ScoreBoardAction::Close, 0},
        {"a click beside the box", {ClickBeside}, ScoreBoardAction::Close, 0},
        {"a click on the second row", {Click(100, 72 + 13 + 3)}, ScoreBoardAction::Watch, 2},
        {"a click on the row beneath the top",
         {Click(100, 72 + 10 * 13 + 7)},
         ScoreBoardAction::Watch,
         14},
    };
    for (const Case& c : cases) {
        ScoreBoardBox box = OnBox();
        ScoreBoardAction last = ScoreBoardAction::None;
        for (const WindowMessage& m : c.messages) last = ScoreBoardMessage(&box, view, m);
        EXPECT_EQ(last, c.last) << c.what;
        const BoardRow* row = ChosenBoardRow(box, view);
        EXPECT_EQ(row ? row->rank : 0, c.chosenRank) << c.what;
    }
    // A game on its way: the next choice waits for it.
    ScoreBoardBox box = OnBox();
    ScoreBoardMessage(&box, view, Key(VkDown));
    box.fetching = true;
    EXPECT_EQ(ScoreBoardMessage(&box, view, Key(VkReturn)), ScoreBoardAction::None);
}

// While the board is off the box takes a name, and turns the board on only
// with one the board takes; with no board set it only closes.
TEST(ScoreBoardBoxTest, TheBoardIsTurnedOnOnlyWithAName) {
    const BoardView view{};
    struct Case {
        const char* what;
        const char* url;
        const char* name;  // put in beforehand
        std::vector<WindowMessage> messages;
        ScoreBoardAction last;
        bool refused;
    };
    const WindowMessage A = Key(VkA), Enter = Key(VkReturn);
    const Case cases[] = {
        {"a name of three", "http://b/", "", {A, A, A, Enter}, ScoreBoardAction::TurnOn, false},
        {"a name of two", "http://b/", "", {A, A, Enter}, ScoreBoardAction::Redraw, true},
        {"two letters and spaces",
         "http://b/",
         "  ",
         {A, A, Enter},
         ScoreBoardAction::Redraw,
         true},
        {"refused, then one more letter",
         "http://b/",
         "",
         {A, A, Enter, A},
         ScoreBoardAction::Redraw,
         false},
        {"the pad's bottom button",
         "http://b/",
         "Bob",
         {Pad(PadSouth)},
         ScoreBoardAction::TurnOn,
         false},
        {"a click on the button",
         "http://b/",
         "Bob",
         {Click(190, 250)},
         ScoreBoardAction::TurnOn,
         false},
        {"Escape", "http://b/", "Bob", {Key(VkEscape)}, ScoreBoardAction::Close, false},
        {"no board: a letter does nothing", "", "", {A}, ScoreBoardAction::None, false},
        {"no board: Enter closes", "", "", {Enter}, ScoreBoardAction::Close, false},
    };
    for (const Case& c : cases) {
        ScoreBoardBox box;
        OpenScoreBoardState(&box, false, c.url, c.name);
        ScoreBoardAction last = ScoreBoardAction::None;
        for (const WindowMessage& m : c.messages) last = ScoreBoardMessage(&box, view, m);
        EXPECT_EQ(last, c.last) << c.what;
        EXPECT_EQ(box.nameRefused, c.refused) << c.what;
    }
}

// The box itself, on the settings file and the board's client: a name typed
// and Enter turn the board on and write the name; the row that turns it off
// takes the name away and keeps the address.
TEST(ScoreBoardBoxTest, TheBoxWritesTheNameAndTakesItAway) {
    const auto run = [](const std::vector<WindowMessage>& script) {
        FakeQueue queue;
        for (const WindowMessage& m : script) queue.script.push_back({0, m});
        queue.Install();
        const int result = RunScoreBoardBox(nullptr);
        const int taken = queue.gets;
        FakeQueue::Uninstall();
        EXPECT_EQ(taken, static_cast<int>(script.size())) << "the box closed early";
        return result;
    };
    AppActive = 1;
    LoadSettings();
    Settings settings = SavedSettings();
    settings.boardUrl = "http://127.0.0.1:9/";  // nothing answers there
    settings.boardName = "";
    ASSERT_TRUE(SaveSettings(settings));
    BoardConfigure(settings.boardUrl, settings.boardName);
    ASSERT_FALSE(BoardIsOn());

    const WindowMessage shift = Key(VkShift), unshift{MsgKeyUp, VkShift, 0};
    const WindowMessage n = Key(VkA + 13), a = Key(VkA);
    EXPECT_EQ(run({Key(VkSpace), shift, a, unshift, n, n, a, Key(VkReturn), Key(VkEscape)}), 1);
    LoadSettings();  // as the file has it now
    EXPECT_EQ(SavedSettings().boardName, "Anna") << "the name is trimmed and written";
    EXPECT_TRUE(BoardIsOn());

    EXPECT_EQ(run({Key(VkUp), Key(VkReturn), Key(VkEscape)}), 1);
    LoadSettings();
    EXPECT_EQ(SavedSettings().boardName, "");
    EXPECT_EQ(SavedSettings().boardUrl, "http://127.0.0.1:9/");
    EXPECT_FALSE(BoardIsOn());
    BoardShutdown();
}
