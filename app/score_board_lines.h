#pragma once
// The lines a table of the score board shows in its box: its top rows, and
// the player's own row beneath them when it is not among them.
#include "online/board_client.h"

struct BoardLines {
    const BoardRow* line[BoardRowsShown + 1];
    int count;
    bool ownBeneath;  // the last line is the player's own, apart from the top
};

BoardLines ScoreBoardLines(const BoardView& view, BoardTable table);
// "  3. Anna#4821      1382  2:41": rank, name, score and the game's length.
void FormatBoardRow(const BoardRow& row, char* out, int size);
