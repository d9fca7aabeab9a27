/*
 * Runs the score board box as a modal loop of its own, which takes window messages and polls the
 * board whenever none is waiting. A message goes first to the modal helper, then to the on or the
 * off half of the box, which changes only the box's state and hands back an action. The loop
 * carries that action out: it redraws, saves the name, fetches a game or closes. Drawing works
 * from the box's state and the board's current view, and the hit tests use the same layout
 * constants, so the two must change together. A fetched game is left in the replay slot and plays
 * once the box has closed.
 */
#include "app/score_board_box.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/box_style.h"
#include "app/finger_rows.h"
#include "app/modal_box.h"
#include "app/replay_watch.h"
#include "app/score_board_lines.h"
#include "app/settings.h"
#include "app/window/message_queue.h"
#include "graphics/display.h"
#include "input/gamepad.h"
#include "input/messages.h"

namespace {
constexpr int Width = ScoreBoardWidth, Height = ScoreBoardHeight;
constexpr int Left = CentredBoxLeft(Width), Top = CentredBoxTop(Height);
constexpr int TextLeft = 14;
constexpr uint32_t RefusedText = 0xB00000;

// The tables' tabs, each a third of a row.
constexpr int TabTop = 34, TabHeight = 16, TabWidth = 108, TabGap = 4;
// Three tabs and two gaps take 3 * 108 + 2 * 4 = 332 pixels; half of what is left of the width
// goes on each side.
constexpr int TabsLeft = (Width - 3 * TabWidth - 2 * TabGap) / 2;
// Indexed by the BoardTable value, so the order here must follow that enumeration. Keys 1 to 3
// pick the same indexes plus one.
constexpr const char* TabTexts[BoardTableCount] = {"All time", "Week", "Day"};
// The rows of a table, the status beneath and the row that turns the board off.
constexpr int HeadingTop = 58, RowsTop = 72, RowHeight = 13;
// Room for one line more than BoardRowsShown, the player's own row beneath the table. The 8 pixels
// also take in the 4 by which LineTop lowers that row.
constexpr int StatusTop = RowsTop + (BoardRowsShown + 1) * RowHeight + 8;
constexpr int OffRowTop = StatusTop + 18, OffRowHeight = 18;
constexpr int HintTop = Height - 18;
// The off box: the words, the name's field and the button that turns it on.
constexpr int WordsTop = 38, WordsHeight = 12;
constexpr int FieldLeft = 80, FieldTop = 172, FieldHeight = 22;
// Wide enough for the longest name at text scale 2, with 4 pixels free at either end; DrawOff
// starts the text 4 pixels in to match.
constexpr int FieldWidth = BoardNameMax * GlyphAdvance * 2 + 8;
constexpr int ButtonWidth = 170, ButtonHeight = 24;
constexpr int ButtonLeft = (Width - ButtonWidth) / 2, ButtonTop = 238;

// The one picture of the box, drawn whole by Show each time and handed to PresentOverlay.
uint32_t boxPixels[Width * Height];

// The left and top edges belong to the area, the right and bottom ones do not, so areas that touch
// never both claim a pixel.
bool Inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && y >= top && x < left + width && y < top + height;
}

// Takes box coordinates, not screen ones. The 4 pixel gaps between tabs belong to none and give
// -1.
int TabAt(int x, int y) {
    for (int t = 0; t < BoardTableCount; ++t)
        if (Inside(x, y, TabsLeft + t * (TabWidth + TabGap), TabTop, TabWidth, TabHeight)) return t;
    return -1;
}

int LineTop(int line, bool ownBeneath, int count) {
    // The player's own row stands a little apart from the top of the table.
    return RowsTop + line * RowHeight + (ownBeneath && line == count - 1 ? 4 : 0);
}

int LineAt(const BoardLines& lines, int x, int y) {
    for (int i = 0; i < lines.count; ++i)
        if (Inside(x, y, 4, LineTop(i, lines.ownBeneath, lines.count) - 3, Width - 8, RowHeight))
            return i;
    return -1;
}

void SwitchTable(ScoreBoardBox* box, const BoardView& view, int table) {
    // Adding the count before the remainder lets Left wrap from the first table: with three
    // tables, -1 becomes 2, and 3 becomes 0.
    box->table = (table + BoardTableCount) % BoardTableCount;
    const int count = ScoreBoardLines(view, static_cast<BoardTable>(box->table)).count;
    // The choice runs from -1 (nothing chosen) through the line indexes to count, which stands for
    // the row that turns the board off. A choice beyond a shorter table is pulled back to that
    // row: 8 on a table of 3 lines becomes 3. A choice of -1 stays.
    if (box->chosen > count) box->chosen = count;
}

// Space is left out, so in the off box it goes on to the name's editor; OnKey accepts it
// separately when the board is on.
bool IsConfirm(const WindowMessage& m) {
    return (m.message == MsgKeyDown && m.wParam == VkReturn) ||
           (m.message == MsgPadButtonDown && (m.wParam == PadSouth || m.wParam == PadStart));
}

bool IsClose(const WindowMessage& m) {
    return (m.message == MsgKeyDown && m.wParam == VkEscape) ||
           (m.message == MsgPadButtonDown && (m.wParam == PadEast || m.wParam == PadBack));
}

// Only tests the name: the trimmed copy is dropped here, and the loop trims again when it acts on
// TurnOn. A refused name leaves the box open with the rule shown in place of the typing hint.
ScoreBoardAction TryTurnOn(ScoreBoardBox* box) {
    std::string name;
    if (TrimmedBoardName(box->name.text, &name)) return ScoreBoardAction::TurnOn;
    box->nameRefused = true;
    return ScoreBoardAction::Redraw;
}

ScoreBoardAction OffMessage(ScoreBoardBox* box, const WindowMessage& m) {
    if (IsClose(m)) return ScoreBoardAction::Close;
    // With no board set there is no name to edit and only one button, Close, so a click anywhere
    // does the same as Enter.
    if (!box->boardSet) {
        const bool click = m.message == MsgLButtonDown;
        return IsConfirm(m) || click ? ScoreBoardAction::Close : ScoreBoardAction::None;
    }
    // Closing and confirming are tested before the editor sees the message, so Enter, Escape and
    // their pad buttons never reach the name.
    if (IsConfirm(m)) return TryTurnOn(box);
    if (m.message == MsgLButtonDown) {
        // Mouse positions come in the overlay's coordinates; taking off Left and Top gives those
        // the layout constants use.
        const int x = MessageX(m.lParam) - Left, y = MessageY(m.lParam) - Top;
        if (!Inside(x, y, 0, 0, Width, Height)) return ScoreBoardAction::Close;
        if (Inside(x, y, ButtonLeft, ButtonTop, ButtonWidth, ButtonHeight)) return TryTurnOn(box);
        return ScoreBoardAction::None;
    }
    if (!EditBoardName(&box->name, m)) return ScoreBoardAction::None;
    // The refusal was about the earlier text, so the first edit takes it away.
    box->nameRefused = false;
    return ScoreBoardAction::Redraw;
}

// For Enter, Space and the pad. On an empty table count is 0, so a choice of 0 is the off row and
// not a game. While a fetch runs a line gives None, which keeps it to one fetch at a time.
ScoreBoardAction Choose(ScoreBoardBox* box, const BoardLines& lines) {
    if (box->chosen == lines.count) return ScoreBoardAction::TurnOff;
    if (box->chosen >= 0 && box->chosen < lines.count && !box->fetching)
        return ScoreBoardAction::Watch;
    return ScoreBoardAction::None;
}

ScoreBoardAction OnKey(ScoreBoardBox* box, const BoardView& view, const BoardLines& lines,
                       uint32_t vk) {
    // The digits above the letters are turned into the number pad's codes, so one test serves
    // both. Key 2 either way gives table 1.
    if (vk >= Vk0 + 1 && vk <= Vk0 + 3) vk = VkNumpad0 + (vk - Vk0);
    if (vk >= VkNumpad0 + 1 && vk <= VkNumpad0 + 3) {
        SwitchTable(box, view, static_cast<int>(vk - VkNumpad0 - 1));
        return ScoreBoardAction::Redraw;
    }
    switch (vk) {
        case VkLeft:
        case VkRight:
            SwitchTable(box, view, box->table + (vk == VkLeft ? -1 : 1));
            return ScoreBoardAction::Redraw;
        case VkUp:
            box->chosen = box->chosen < 0 ? lines.count : box->chosen > 0 ? box->chosen - 1 : 0;
            return ScoreBoardAction::Redraw;
        case VkDown:
            box->chosen = box->chosen < lines.count ? box->chosen + 1 : lines.count;
            return ScoreBoardAction::Redraw;
        case VkReturn:
        case VkSpace:
            return Choose(box, lines);
        default:
            return ScoreBoardAction::None;
    }
}

ScoreBoardAction OnMessage(ScoreBoardBox* box, const BoardView& view, const WindowMessage& m) {
    if (IsClose(m)) return ScoreBoardAction::Close;
    // The lines are those of the table as it stands before this message, the ones the player sees
    // and clicks on. A switch of table works out its own count.
    const BoardLines lines = ScoreBoardLines(view, static_cast<BoardTable>(box->table));
    if (m.message == MsgKeyDown) return OnKey(box, view, lines, m.wParam);
    if (m.message == MsgPadButtonDown) {
        // The pad as the arrows and Enter; the shoulders switch tables too.
        switch (m.wParam) {
            case PadLeft:
            case PadLeftShoulder:
                return OnKey(box, view, lines, VkLeft);
            case PadRight:
            case PadRightShoulder:
                return OnKey(box, view, lines, VkRight);
            case PadUp:
                return OnKey(box, view, lines, VkUp);
            case PadDown:
                return OnKey(box, view, lines, VkDown);
            case PadSouth:
            case PadStart:
                return Choose(box, lines);
            default:
                return ScoreBoardAction::None;
        }
    }
    if (m.message != MsgLButtonDown) return ScoreBoardAction::None;
    const int x = MessageX(m.lParam) - Left, y = MessageY(m.lParam) - Top;
    // A click outside the box closes it. The finger list's Close button relies on this.
    if (!Inside(x, y, 0, 0, Width, Height)) return ScoreBoardAction::Close;
    const int tab = TabAt(x, y);
    if (tab >= 0) {
        SwitchTable(box, view, tab);
        return ScoreBoardAction::Redraw;
    }
    const int line = LineAt(lines, x, y);
    if (line >= 0) {
        box->chosen = line;
        // During a fetch a click still moves the choice but starts no second fetch.
        return box->fetching ? ScoreBoardAction::Redraw : ScoreBoardAction::Watch;
    }
    if (Inside(x, y, 4, OffRowTop, Width - 8, OffRowHeight)) {
        box->chosen = lines.count;
        return ScoreBoardAction::TurnOff;
    }
    return ScoreBoardAction::None;
}

void Centred(Canvas c, int y, const char* text, uint32_t colour, int scale = 1) {
    DrawCanvasText(c, (Width - CanvasTextWidth(text, scale)) / 2, y, text, colour, scale);
}

// The button is a filled frame with the face laid over it 2 pixels in on every side; the text is
// centred both ways.
void DrawButton(Canvas c, int left, int top, int width, int height, const char* text) {
    FillCanvas(c, left, top, width, height, ChromeHighlight);
    FillCanvas(c, left + 2, top + 2, width - 4, height - 4, BoxButtonFace);
    DrawCanvasText(c, left + (width - CanvasTextWidth(text, 1)) / 2,
                   top + (height - GlyphHeight) / 2, text, ChromeText, 1);
}

// What joining sends and where; the name's field and the button.
void DrawOff(Canvas c, const ScoreBoardBox& box) {
    // The running y of the text: each call of line draws at it and moves it down 12 pixels. The
    // field and the button have fixed places, so added lines must still end above FieldTop.
    int y = WordsTop;
    const auto line = [&](const char* text, uint32_t colour = ChromeText) {
        DrawCanvasText(c, TextLeft, y, text, colour, 1);
        y += WordsHeight;
    };
    line("Send your finished games to a score board, see how");
    line("they rank among everyone's, and watch any of them.");
    y += 6;
    line("What is sent: your finished games' replays and the");
    line("name you choose, nothing else.");
    y += 6;
    if (!box.boardSet) {
        line("No board is set. The line board-url in settings.ini");
        line("names one (anyone can run their own, tobble-board),");
        line("and this box then turns it on.");
        DrawButton(c, ButtonLeft, ButtonTop, ButtonWidth, ButtonHeight, "Close");
        Centred(c, Height - 18, "Enter or Escape closes", BoxQuietText);
        return;
    }
    line("Where to:", BoxQuietText);
    char url[64];
    // At most 60 characters are shown. A longer address is cut to 57 and given three dots: 61
    // characters become 57 + 3 = 60.
    const size_t fits = sizeof url - 4;
    if (std::strlen(box.url) > fits)
        std::snprintf(url, sizeof url, "%.*s...", static_cast<int>(fits - 3), box.url);
    else
        std::snprintf(url, sizeof url, "%s", box.url);
    line(url);
    DrawCanvasText(c, TextLeft, FieldTop + (FieldHeight - GlyphHeight) / 2, "Name:", ChromeText, 1);
    FillCanvas(c, FieldLeft, FieldTop, FieldWidth, FieldHeight, BoxBorder);
    FillCanvas(c, FieldLeft + 1, FieldTop + 1, FieldWidth - 2, FieldHeight - 2, BoxHotText);
    DrawCanvasText(c, FieldLeft + 4, FieldTop + 4, box.name.text, ChromeText, 2);
    // The cursor is a bar under the character it stands on. Each character at scale 2 takes
    // GlyphAdvance * 2 pixels, so cursor 3 lies six advances right of the text's start.
    const int cursorX = FieldLeft + 4 + box.name.cursor * GlyphAdvance * 2;
    FillCanvas(c, cursorX - 1, FieldTop + FieldHeight - 4, GlyphWidth * 2 + 2, 2, ChromeHighlight);
    if (box.nameRefused)
        DrawCanvasText(c, TextLeft, FieldTop + FieldHeight + 8,
                       "A name is 3 to 12 letters, digits or signs (no #).", RefusedText, 1);
    else
        DrawCanvasText(c, TextLeft, FieldTop + FieldHeight + 8,
                       "Type it, or with the pad: up/down, left/right.", BoxQuietText, 1);
    DrawButton(c, ButtonLeft, ButtonTop, ButtonWidth, ButtonHeight, "Turn the board on");
    Centred(c, HintTop, "Enter turns it on, Escape closes", BoxQuietText);
}

// The tabs, the chosen table, the status and the row that turns it off.
void DrawOn(Canvas c, const ScoreBoardBox& box, const BoardView& view) {
    for (int t = 0; t < BoardTableCount; ++t) {
        const int left = TabsLeft + t * (TabWidth + TabGap);
        const bool lit = t == box.table;
        FillCanvas(c, left, TabTop, TabWidth, TabHeight, lit ? ChromeHighlight : BoxBorder);
        // A tab that is not lit gets its face one pixel in, which leaves the first fill showing as
        // an outline; the lit one stays solid.
        if (!lit) FillCanvas(c, left + 1, TabTop + 1, TabWidth - 2, TabHeight - 2, BoxButtonFace);
        char text[32];
        std::snprintf(text, sizeof text, "%d %s", t + 1, TabTexts[t]);
        // The day's tab shows the name of its day when the view has one, cut to 10 characters, and
        // otherwise keeps the plain text.
        if (t == BoardDay && view.dayName[0])
            std::snprintf(text, sizeof text, "3 Day %.10s", view.dayName);
        DrawCanvasText(c, left + (TabWidth - CanvasTextWidth(text, 1)) / 2,
                       TabTop + (TabHeight - GlyphHeight) / 2, text, lit ? BoxHotText : ChromeText,
                       1);
    }
    DrawCanvasText(c, TextLeft, HeadingTop, "Rank  Name              Score  Time", BoxQuietText, 1);
    const BoardLines lines = ScoreBoardLines(view, static_cast<BoardTable>(box.table));
    if (lines.count == 0)
        DrawCanvasText(c, TextLeft, RowsTop, "No game on this table yet.", ChromeText, 1);
    for (int i = 0; i < lines.count; ++i) {
        const int y = LineTop(i, lines.ownBeneath, lines.count);
        const bool chosen = i == box.chosen;
        const BoardRow& row = *lines.line[i];
        if (chosen) FillCanvas(c, 4, y - 3, Width - 8, RowHeight, ChromeHighlight);
        // A dotted rule, 2 pixels on and 2 off, in the gap above the player's own row. At y - 5 it
        // stays clear of the highlight, which starts at y - 3.
        if (lines.ownBeneath && i == lines.count - 1)
            for (int x = TextLeft; x < Width - TextLeft; x += 4)
                FillCanvas(c, x, y - 5, 2, 1, BoxQuietText);
        char text[64];
        FormatBoardRow(row, text, sizeof text);
        DrawCanvasText(c, TextLeft - 6, y, text,
                       chosen    ? BoxHotText
                       : row.own ? ChromeHighlight
                                 : ChromeText,
                       1);
    }
    // The box's own note comes first, since it answers what the player just did; then the board's
    // status, then the sign of a refresh under way.
    const char* status = box.note[0]       ? box.note
                         : view.status[0]  ? view.status
                         : view.refreshing ? "Refreshing..."
                                           : "";
    DrawCanvasText(c, TextLeft, StatusTop, status, BoxQuietText, 1);
    const bool offChosen = box.chosen == lines.count;
    if (offChosen) FillCanvas(c, 4, OffRowTop, Width - 8, OffRowHeight, ChromeHighlight);
    DrawCanvasText(c, TextLeft, OffRowTop + (OffRowHeight - GlyphHeight) / 2,
                   "Turn the board off (keeps your key)", offChosen ? BoxHotText : ChromeText, 1);
    Centred(c, HintTop, "1 2 3 table, Enter watches, Escape closes", BoxQuietText);
}

// For a finger: the tabs, each entry (a click on it watches it), the row
// that turns the board off, or the button that turns it on; and a close.
void ListFingerRows(const ScoreBoardBox& box, const BoardView& view) {
    // Each button carries the screen point at the middle of the area it stands for, so these
    // points must lie where TabAt, LineAt and the message handlers look for a click.
    BeginFingerRows("Score board");
    if (box.on) {
        AddFingerRow("");
        for (int t = 0; t < BoardTableCount; ++t)
            AddFingerButton(TabTexts[t], Left + TabsLeft + t * (TabWidth + TabGap) + TabWidth / 2,
                            Top + TabTop + TabHeight / 2, t == box.table);
        const BoardLines lines = ScoreBoardLines(view, static_cast<BoardTable>(box.table));
        // The 3 added below is the middle of a line's band, which runs from 3 above LineTop to 9
        // below it.
        for (int i = 0; i < lines.count; ++i) {
            char text[64];
            FormatBoardRow(*lines.line[i], text, sizeof text);
            AddFingerRow("");
            AddFingerButton(text, Left + Width / 2,
                            Top + LineTop(i, lines.ownBeneath, lines.count) + 3);
        }
        AddFingerRow("");
        AddFingerButton("Turn the board off", Left + Width / 2, Top + OffRowTop + OffRowHeight / 2);
        if (view.status[0]) AddFingerRow(view.status);
    } else {
        // The box's words, which the popup covers; a name comes from a
        // keyboard or the pad.
        AddFingerRow(
            "What is sent: your finished games' replays and the name you choose, "
            "nothing else.");
        if (!box.boardSet) {
            AddFingerRow(
                "No board is set: the line board-url in settings.ini names one "
                "(anyone can run their own).");
        } else {
            // The 16 bytes over the address's own size hold the label "Where to: ", 10 characters,
            // so the address is not cut.
            char line[sizeof box.url + 16];
            std::snprintf(line, sizeof line, "Where to: %s", box.url);
            AddFingerRow(line);
            std::snprintf(line, sizeof line, "Name: %s", box.name.text);
            AddFingerRow(line);
            AddFingerButton("Turn the board on", Left + ButtonLeft + ButtonWidth / 2,
                            Top + ButtonTop + ButtonHeight / 2);
        }
    }
    AddFingerRow("");
    // This point lies left of the box, halfway between the screen's edge and its side, so a click
    // there is one outside the box and closes it whether the board is on or off.
    AddFingerButton("Close", Left / 2, Top + Height / 2);
    EndFingerRows();
}

void Show(const ScoreBoardBox& box, const BoardView& view) {
    Canvas c{boxPixels, Width, Height};
    DrawScoreBoardBox(c, box, view);
    PresentOverlay(boxPixels, Left, Top, Width, Height);
    ListFingerRows(box, view);
}

// Text too long for the field is cut to fit. An empty text clears the note and lets the board's
// status show again.
void Note(ScoreBoardBox* box, const char* text) {
    std::snprintf(box->note, sizeof box->note, "%s", text);
}

// What the board has finished while the box is open: the game to watch, or
// why it cannot be. True when the box is to close and the game play.
bool TakeFetched(ScoreBoardBox* box, const BoardView& view) {
    Replay* slot = ReplaySlot();
    // The slot is null while a replay plays, since its contents are then in use; nothing is taken
    // until it is free.
    if (!box->fetching || !slot) return false;
    char why[96] = "";
    switch (BoardTakeFetchedReplay(slot, why, sizeof why)) {
        case BoardFetchState::Ready: {
            box->fetching = false;
            const BoardRow* row = ChosenBoardRow(*box, view);
            std::string name = "the board's game";
            if (row) name += std::string(" of ") + row->name;
            // The game already lies in the slot, so only a name for the messages is passed on.
            // RunDueReplay plays it at the top of the next frame, before any requested file could
            // be read over it, and no frame comes until this box closes.
            RequestReplayInSlot(name.c_str());
            return true;
        }
        case BoardFetchState::Failed: {
            box->fetching = false;
            char text[sizeof box->note];
            std::snprintf(text, sizeof text, "Cannot watch it: %s", why);
            Note(box, text);
            return false;
        }
        case BoardFetchState::None:  // the client dropped it (a change of board)
            box->fetching = false;
            Note(box, "");
            return false;
        case BoardFetchState::Waiting:
            return false;
    }
    return false;
}

// The box's changes to the settings, and the board set up from them.
void SetBoardName(ScoreBoardBox* box, const std::string& name) {
    // A copy of the saved settings with one field changed, so everything else is written back as
    // it was. An empty name is how TurnOff asks for the board to be off.
    Settings settings = SavedSettings();
    settings.boardName = name;
    SaveSettings(settings);
    BoardConfigure(settings.boardUrl, settings.boardName);
    // Asked of the board after it is configured, not concluded from the name, so the box shows the
    // state the board really took.
    box->on = BoardIsOn();
    // The choice and the fetch belonged to the board as it was set up before, and neither carries
    // over.
    box->chosen = -1;
    box->fetching = false;
    Note(box, "");
    if (box->on) BoardRefresh();
}
}  // namespace

// Starts from a fresh state, because the caller's box is static and would otherwise keep the note,
// choice and fetch of its last opening. A null address counts as none, which leaves boardSet
// false.
void OpenScoreBoardState(ScoreBoardBox* box, bool on, const char* url, const char* name) {
    *box = ScoreBoardBox{};
    box->on = on;
    std::snprintf(box->url, sizeof box->url, "%s", url ? url : "");
    box->boardSet = box->url[0] != '\0';
    StartBoardNameEntry(&box->name, name);
    box->table = BoardAllTime;
    box->chosen = -1;
}

// Changes the box alone; the action returned is for the caller to carry out, and for Watch the
// caller finds the row with ChosenBoardRow.
ScoreBoardAction ScoreBoardMessage(ScoreBoardBox* box, const BoardView& view,
                                   const WindowMessage& m) {
    return box->on ? OnMessage(box, view, m) : OffMessage(box, m);
}

// Null when nothing is chosen (-1) and when the off row is (count), so a caller must test it
// before use.
const BoardRow* ChosenBoardRow(const ScoreBoardBox& box, const BoardView& view) {
    const BoardLines lines = ScoreBoardLines(view, static_cast<BoardTable>(box.table));
    return box.chosen >= 0 && box.chosen < lines.count ? lines.line[box.chosen] : nullptr;
}

void DrawScoreBoardBox(Canvas c, const ScoreBoardBox& box, const BoardView& view) {
    FillCanvas(c, 0, 0, Width, Height, BoxBorder);
    FillCanvas(c, 1, 1, Width - 2, Height - 2, ChromeFace);
    Centred(c, 10, "Score board", ChromeText, 2);
    if (box.on)
        DrawOn(c, box, view);
    else
        DrawOff(c, box);
}

int RunScoreBoardBox(WindowHandle) {
    static ScoreBoardBox box;
    const Settings& saved = SavedSettings();
    OpenScoreBoardState(&box, BoardIsOn(), saved.boardUrl.c_str(), saved.boardName.c_str());
    if (box.on) BoardRefresh();
    // An answer for a box closed before it came is no game to watch now.
    char stale[8];
    if (Replay* slot = ReplaySlot()) BoardTakeFetchedReplay(slot, stale, sizeof stale);
    ModalBox modal = OpenModalBox();
    // The view's generation tells whether the board's data has changed since the last look, so an
    // idle box is not redrawn ten times a second.
    uint32_t generation = BoardCurrentView().generation;
    Show(box, BoardCurrentView());
    WindowMessage m;
    bool open = true, quit = false;
    while (open) {
        if (!PeekWindowMessage()) {
            // No frame runs while the box is open: the board's answers are
            // taken here instead, a few times a second.
            WaitForWindowMessage(100);
            BoardPoll();
            const BoardView& view = BoardCurrentView();
            bool redraw = view.generation != generation;
            generation = view.generation;
            if (redraw) SwitchTable(&box, view, box.table);  // the choice within the new lines
            const bool wasFetching = box.fetching;
            // Leaves the loop with quit still false, so the box is closed and 1 returned as for
            // any other close, and the game goes on to play the replay.
            if (TakeFetched(&box, view)) break;
            redraw = redraw || wasFetching != box.fetching;
            char notice[sizeof box.note];
            // Taken after the fetch, so a notice from the board replaces a note the fetch has just
            // left.
            if (BoardTakeNotice(notice, sizeof notice)) {
                Note(&box, notice);
                redraw = true;
            }
            if (redraw) Show(box, view);
            continue;
        }
        if (!GetWindowMessage(&m)) {
            quit = true;
            break;
        }
        bool redraw = false;
        // The modal helper sees each message first; one it has handled goes no further and may
        // only ask for a redraw.
        if (HandleModalMessage(&modal, m, &redraw)) {
            if (redraw) Show(box, BoardCurrentView());
            continue;
        }
        const BoardView& view = BoardCurrentView();
        switch (ScoreBoardMessage(&box, view, m)) {
            case ScoreBoardAction::None:
                break;
            case ScoreBoardAction::Redraw:
                Show(box, view);
                break;
            case ScoreBoardAction::Close:
                open = false;
                break;
            case ScoreBoardAction::TurnOn: {
                std::string name;
                TrimmedBoardName(box.name.text, &name);
                SetBoardName(&box, name);
                // The view is asked for again, as SetBoardName has just configured the board anew.
                // The box stays open and now shows the tables.
                Show(box, BoardCurrentView());
                break;
            }
            case ScoreBoardAction::TurnOff: {
                // Copied before SetBoardName saves an empty name over it, so the field offers the
                // old name for turning the board on again.
                const std::string was = SavedSettings().boardName;
                SetBoardName(&box, "");
                StartBoardNameEntry(&box.name, was.c_str());
                Show(box, BoardCurrentView());
                break;
            }
            case ScoreBoardAction::Watch:
                // Only starts the fetch. The flag makes TakeFetched look for the answer on later
                // idle passes, and the note stands in the status line until then.
                if (const BoardRow* row = ChosenBoardRow(box, view)) {
                    BoardFetchReplay(row->replay);
                    box.fetching = true;
                    char text[sizeof box.note];
                    std::snprintf(text, sizeof text, "Fetching the game of %.*s...",
                                  static_cast<int>(sizeof row->name), row->name);
                    Note(&box, text);
                }
                Show(box, view);
                break;
        }
    }
    // As in RunDueReplay, 0 tells the caller that the quit message came.
    if (quit) return 0;
    CloseModalBox(modal);
    return 1;
}
