#pragma once
// "Best games...": the ten best kept games in a box drawn by the game as the
// About box is, each with its total, when it was played and its three round
// scores. Up and Down (or the mouse) choose one, Enter or a click plays it;
// Escape, or a click outside the box, closes it.
#include <cstdint>

#include "app/box_style.h"
#include "platform/window_handle.h"

inline constexpr int BestGamesWidth = 300;
inline constexpr int BestGamesRowHeight = 14;
inline constexpr int BestGamesListTop = 40;  // within the box
inline constexpr int BestGamesHeight = BestGamesListTop + 10 * BestGamesRowHeight + 30;
inline constexpr int BestGamesLeft = CentredBoxLeft(BestGamesWidth);
inline constexpr int BestGamesTop = CentredBoxTop(BestGamesHeight);

// Runs the box; a chosen game is asked to play at the next frame
// (app/replay_watch.h). Returns 0 when the quit message arrived while it was open.
int RunBestGamesBox(WindowHandle window);
// The line a kept game shows, e.g. "1. 1382  2026-12-18 21:09  400 382 600".
void FormatBestGameLine(int rank, int32_t score, int64_t finishedAt, const int32_t rounds[3],
                        char* out, int size);
