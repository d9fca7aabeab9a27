/*
 * Shows the kept games in a modal box with its own message loop and asks for the chosen one to be
 * replayed once the box has gone. RunBestGamesBox fills one static List, deactivates the window
 * and draws the box again through ShowBox as messages change it. Drawing, finger buttons and RowAt
 * work from the same row geometry, so a change to one must be made in the others. Keys and pad
 * move the chosen row first, while a click plays the row under it at once. Either way play is only
 * set in the loop, and the request is made after it.
 */
#include "app/best_games_box.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "app/activation.h"
#include "app/chrome_canvas.h"
#include "app/finger_rows.h"
#include "app/replay_library.h"
#include "app/replay_watch.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "graphics/display.h"
#include "input/gamepad.h"
#include "input/messages.h"
#include "platform/clock.h"

namespace {
constexpr int TextLeft = 12;

// 300 x 210 pixels at four bytes each, 252,000 bytes, kept off the stack and wholly repainted by
// each ShowBox.
uint32_t boxPixels[BestGamesWidth * BestGamesHeight];

struct List {
    KeptGame games[BestGamesKept];
    int count;
    int chosen;
};

// For a finger: each kept game (a click on its row plays it), and a close
// (a click beside the box).
void ListFingerRows(const List& list) {
    BeginFingerRows("Best games");
    if (list.count == 0) AddFingerRow("No finished game kept yet.");
    for (int i = 0; i < list.count; ++i) {
        char line[64];
        const KeptGame& g = list.games[i];
        FormatBestGameLine(i + 1, g.score, g.finishedAt, g.roundScores, line, sizeof line);
        AddFingerRow("");
        // The point is a playfield position inside the row's own band: row 0 gives y 43 within the
        // box, which RowAt turns into (43 - 40 + 3) / 14 = 0.
        AddFingerButton(line, BestGamesLeft + BestGamesWidth / 2,
                        BestGamesTop + BestGamesListTop + i * BestGamesRowHeight + 3);
    }
    AddFingerRow("");
    // Half way across the margin left of the box, where RowAt answers -2 and the loop closes.
    AddFingerButton("Close", BestGamesLeft / 2, BestGamesTop + BestGamesHeight / 2);
    EndFingerRows();
}

void ShowBox(const List& list) {
    Canvas box{boxPixels, BestGamesWidth, BestGamesHeight};
    FillCanvas(box, 0, 0, BestGamesWidth, BestGamesHeight, BoxBorder);
    FillCanvas(box, 1, 1, BestGamesWidth - 2, BestGamesHeight - 2, ChromeFace);
    const char* title = "Best games";
    DrawCanvasText(box, (BestGamesWidth - CanvasTextWidth(title, 2)) / 2, 10, title, ChromeText, 2);
    if (list.count == 0)
        DrawCanvasText(box, TextLeft, BestGamesListTop, "No finished game kept yet.", ChromeText,
                       1);
    for (int i = 0; i < list.count; ++i) {
        const int y = BestGamesListTop + i * BestGamesRowHeight;
        const bool chosen = i == list.chosen;
        // The band starts 3 above the text, so row 1 with its text at y 54 covers 51 to 64; RowAt
        // adds the same 3.
        if (chosen)
            FillCanvas(box, 4, y - 3, BestGamesWidth - 8, BestGamesRowHeight, ChromeHighlight);
        char line[64];
        const KeptGame& g = list.games[i];
        FormatBestGameLine(i + 1, g.score, g.finishedAt, g.roundScores, line, sizeof line);
        DrawCanvasText(box, TextLeft, y, line, chosen ? ChromeFace : ChromeText, 1);
    }
    const char* hint = "Enter plays it, Escape closes";
    DrawCanvasText(box, (BestGamesWidth - CanvasTextWidth(hint, 1)) / 2, BestGamesHeight - 18, hint,
                   ChromeText, 1);
    PresentOverlay(boxPixels, BestGamesLeft, BestGamesTop, BestGamesWidth, BestGamesHeight);
    ListFingerRows(list);
}

// The row under the point, -1 for none; -2 outside the box.
int RowAt(const List& list, int32_t lParam) {
    // Each half is sign-extended: a click just left of the playfield comes as 0xFFFF, which must
    // become -1 to count as outside the box.
    const int x = static_cast<int16_t>(lParam & 0xFFFF) - BestGamesLeft;
    const int y = static_cast<int16_t>(static_cast<uint32_t>(lParam) >> 16) - BestGamesTop;
    if (x < 0 || y < 0 || x >= BestGamesWidth || y >= BestGamesHeight) return -2;
    const int row = (y - BestGamesListTop + 3) / BestGamesRowHeight;
    // Division truncates toward zero, so y 30 also gives row 0 (-7 / 14); the first test keeps the
    // title area from counting as a row.
    return y + 3 >= BestGamesListTop && row < list.count ? row : -1;
}
}  // namespace

void FormatBestGameLine(int rank, int32_t score, int64_t finishedAt, const int32_t rounds[3],
                        char* out, int size) {
    std::tm local{};
    // Kept when the time can't be converted, and 17 characters long like the formatted date, so
    // the round scores stay in their columns.
    char date[32] = "----------  --:--";
    if (GetLocalTime(finishedAt, &local))
        std::strftime(date, sizeof date, "%Y-%m-%d  %H:%M", &local);
    std::snprintf(out, static_cast<size_t>(size),
                  "%2d. %4" PRId32 "  %s  %3" PRId32 " %3" PRId32 " %3" PRId32, rank, score, date,
                  rounds[0], rounds[1], rounds[2]);
}

int RunBestGamesBox(WindowHandle) {
    static List list;
    list.count = ListBestGames(list.games);
    list.chosen = 0;
    // Read before the message below deactivates the window, as it decides whether the focus goes
    // back at the end.
    bool focused = AppActive != 0;
    DispatchWindowMessage({MsgActivate, ActivateInactive, 0});
    ShowBox(list);
    WindowMessage m;
    int play = -1;
    bool open = true;
    while (open) {
        if (!GetWindowMessage(&m)) return 0;
        switch (m.message) {
            case MsgKeyDown:
                if (m.wParam == VkEscape) open = false;
                if (m.wParam == VkUp && list.chosen > 0) --list.chosen;
                if (m.wParam == VkDown && list.chosen + 1 < list.count) ++list.chosen;
                // An empty list has nothing to play, so Enter leaves the box open and play at -1.
                if ((m.wParam == VkReturn || m.wParam == VkSpace) && list.count > 0) {
                    play = list.chosen;
                    open = false;
                }
                ShowBox(list);
                break;
            case MsgPadButtonDown:  // the d-pad moves, the bottom button plays, the right closes
                if (m.wParam == PadEast || m.wParam == PadBack) open = false;
                if (m.wParam == PadUp && list.chosen > 0) --list.chosen;
                if (m.wParam == PadDown && list.chosen + 1 < list.count) ++list.chosen;
                if ((m.wParam == PadSouth || m.wParam == PadStart) && list.count > 0) {
                    play = list.chosen;
                    open = false;
                }
                ShowBox(list);
                break;
            case MsgLButtonDown: {
                const int row = RowAt(list, m.lParam);
                if (row == -2) open = false;
                if (row >= 0) {
                    play = row;
                    open = false;
                }
                break;
            }
            case MsgActivate:
                // Noted but not passed on, so the game stays halted behind the box even when the
                // window gets the focus back.
                focused = (m.wParam & 0xFFFF) != ActivateInactive;
                ShowBox(list);
                break;
            case MsgWake:
            case MsgResized:
            case MsgPadButtonUp:
            case MsgPadAdded:
            case MsgPadRemoved:
                // The window still has to handle these while the box is open; the box is then
                // drawn again over the result.
                DispatchWindowMessage(m);
                ShowBox(list);
                break;
            case MsgPaint:
                ShowBox(list);
                break;
            default:
                break;
        }
    }
    static const uint32_t nothing = 0xFF000000;
    PresentOverlay(&nothing, 0, 0, 1, 1);
    ClearFingerRows();
    if (focused) DispatchWindowMessage({MsgActivate, ActivateActive, 0});
    // The folder may have been swapped while the box was open.
    if (play >= 0 && KeptGamesFolderIsPrivate()) RequestReplay(list.games[play].path);
    return 1;
}
