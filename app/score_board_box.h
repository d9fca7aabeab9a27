#pragma once
// "Score board...": the box where the player joins a score board and sees
// it, drawn by the game as "Best games..." is.
//
// While the board is off it says what would be sent and where, and takes the
// name the player goes under (app/board_name_entry.h); Enter, or a click on
// its button, turns the board on. While it is on it shows the all-time, the
// week's and the day's tables (Left and Right, the shoulders, or 1, 2 and 3
// switch), each with the player's own row, and the board's status; Up and
// Down choose an entry and Enter fetches its game and plays it as Best games
// plays one; the last row turns the board off. Escape, the pad's right or
// Back button, or a click beside the box closes it.
#include <cstdint>

#include "app/board_name_entry.h"
#include "app/chrome_canvas.h"
#include "app/window/window_messages.h"
#include "online/board_client.h"
#include "platform/window_handle.h"

inline constexpr int ScoreBoardWidth = 380;
inline constexpr int ScoreBoardHeight = 300;

struct ScoreBoardBox {
    bool on;        // the tables; off: the words and the name
    bool boardSet;  // a board-url is set
    char url[128];
    BoardNameEntry name;
    bool nameRefused;  // Enter with a name the board would not take
    int table;         // BoardTable
    int chosen;        // a line of the table, its line count for "Turn the board off", -1 none
    bool fetching;     // a chosen game is on its way
    char note[96];     // the box's own word: fetching, why a game cannot be watched
};

enum class ScoreBoardAction : uint8_t {
    None,    // nothing to draw again
    Redraw,  // the box changed
    Close,
    TurnOn,  // with the trimmed name the entry holds
    TurnOff,
    Watch,  // the chosen line's game
};

void OpenScoreBoardState(ScoreBoardBox* box, bool on, const char* url, const char* name);
// What a key, pad button or click does, against the view the box shows.
ScoreBoardAction ScoreBoardMessage(ScoreBoardBox* box, const BoardView& view,
                                   const WindowMessage& m);
// The chosen line's row, or null (none chosen, or the last row).
const BoardRow* ChosenBoardRow(const ScoreBoardBox& box, const BoardView& view);
// The box's picture, ScoreBoardWidth x ScoreBoardHeight.
void DrawScoreBoardBox(Canvas canvas, const ScoreBoardBox& box, const BoardView& view);

// Runs the box; a game chosen to watch plays at the next frame
// (app/replay_watch.h). 0 when the quit message came while it was open.
int RunScoreBoardBox(WindowHandle window);
