#pragma once
// The score board's lines on the title, in the game's own lettering, shown
// over the frames as the REPLAY mark is (graphics/frame_mark.h), never in
// them: the day's game while the board is on and knows it ("Day's game
// 2026-12-19: Options > Day's game"), and for a few seconds the board's word
// to the player (a refused game, say). With the board off nothing shows and
// nothing is made.
#include <cstdint>

inline constexpr int BoardLineCharacters = 100;  // a longer word is cut
inline constexpr uint32_t BoardNoticeMs = 6000;
// Where the lines stand: between the title's version and its keys.
inline constexpr int BoardDayLineY = 244, BoardNoticeY = 262;

// Once a frame, before it runs: puts up, changes or takes down the lines as
// the scene and the board have it. Work and memory only when they change.
void ShowBoardTitleLines();
// The title's day line for a day ("2026-12-19"), into out.
void FormatDayLine(const char* day, char* out, int size);
// Puts these lines up in the mark ("" for none; both empty takes them
// down), whatever the board says: for ShowBoardTitleLines and the shots.
void SetBoardTitleLines(const char* day, const char* notice);
