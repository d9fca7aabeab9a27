/*
 * Picks the rows a score table shows, as pointers into the caller's view, and formats a row as
 * text. The pointers last only as long as that view.
 */
#include "app/score_board_lines.h"

#include <cinttypes>
#include <cstdio>

#include "app/frame_loop.h"

BoardLines ScoreBoardLines(const BoardView& view, BoardTable table) {
    BoardLines lines{};
    if (table >= BoardTableCount) return lines;
    int shown = view.rows[table];
    if (shown < 0) shown = 0;
    // Capped so that the array's one extra slot stays free for the own row.
    if (shown > BoardRowsShown) shown = BoardRowsShown;
    bool ownShown = false;
    for (int i = 0; i < shown; ++i) {
        lines.line[lines.count++] = &view.row[table][i];
        ownShown = ownShown || view.row[table][i].own;
    }
    if (view.hasOwn[table] && !ownShown) {
        lines.line[lines.count++] = &view.own[table];
        lines.ownBeneath = true;
    }
    return lines;
}

void FormatBoardRow(const BoardRow& row, char* out, int size) {
    const uint32_t seconds = static_cast<uint32_t>(uint64_t{row.frames} * FrameMs / 1000);
    char name[sizeof row.name + 1];
    // The precision stops the read at the field's end, so row.name needs no terminator.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof row.name), row.name);
    std::snprintf(out, static_cast<size_t>(size), "%4" PRId32 ". %-16s %6" PRId32 "  %2u:%02u",
                  row.rank, name, row.score, seconds / 60, seconds % 60);
}
