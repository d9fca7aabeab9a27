#pragma once
// The game's side of the score board. It is off until the settings name both
// a board (board-url) and a player (board-name); while it is off nothing here
// opens a socket, reads the key or looks at the outbox.
//
// All of these are called on the main thread, and none of them waits on the
// network or allocates once the board is set up: the sender (online/sender.*)
// does the exchanges, on a thread of its own on the desktop and from
// BoardPoll in the browser, and hands its results over as plain records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/board_view.h"
#include "replay/replay_format.h"

// Sets the board up from the settings, or turns it off (an empty url or
// name); at start and whenever the box or the settings file changes them.
// A change of board or name drops the copy of the other board's tables.
void BoardConfigure(const std::string& url, const std::string& name);
bool BoardIsOn();
// Once a frame: takes what the sender has finished (the browser's sender
// runs here). Never waits.
void BoardPoll();
// At quit: the sender stops at once; what the outbox holds stays for the
// next run.
void BoardShutdown();

// A finished game. With the board on, a game that beats the player's best on
// that board (their first finished game always does) is written to the
// outbox, which the sender empties with retries; the outbox outlives a quit,
// a crash and a day offline.
void BoardOfferFinishedGame(const Replay& replay);

// Asks for the tables and the day's game again, in the background.
void BoardRefresh();
const BoardView& BoardCurrentView();

// A refusal or a failure the player should hear of once ("Your game of
// 10:02 was refused: the re-run differs from frame 812"); false when none.
bool BoardTakeNotice(char* text, size_t size);

// Watching an entry: fetches its replay in the background.
void BoardFetchReplay(const char* replayId);
// Ready: *out holds the replay (checked as any replay file is); Failed:
// *why says why in a line. Each answer is taken once.
BoardFetchState BoardTakeFetchedReplay(Replay* out, char* why, size_t whySize);
