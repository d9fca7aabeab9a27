#pragma once
// The sender: every exchange with the board, one at a time, in order of what
// the player waits for most: a replay to watch, then the tables (the three
// boards, the player's own row in each and the day's game), then the outbox
// (the player's registration when there is no key yet, the oldest game
// first, then the verdicts still to come, at a gentle pace).
//
// A pure state machine on a clock it is given: SenderStep(now) does what is
// due and says when it wants to run again. On the desktop a thread of its
// own calls it (sender_run_desktop.cpp), and the transport's HttpStart
// does the whole exchange there; in the browser the frame loop calls it and
// an exchange spans frames. Everything the game reads of it is in the
// mailbox, behind its lock, held only to copy plain records.
//
// Failures back off: 5 s, doubling to 10 minutes, or longer when the board
// says Retry-After. A game leaves the outbox only when the board took it
// (200, 202) or refused it for good (400, 403, 413, 422: the reason becomes
// a notice, and the game is among the kept replays anyway).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "online/board_requests.h"
#include "online/board_view.h"

inline constexpr int64_t BackoffFirstMs = 5000;
inline constexpr int64_t BackoffLastMs = 10 * 60 * 1000;
inline constexpr int64_t VerdictFirstMs = 5000;  // a sent game's verdict: asked after
inline constexpr int64_t VerdictLastMs = 5 * 60 * 1000;
inline constexpr int SenderNoticeSlots = 4;
inline constexpr int SenderNoticeRoom = 192;

struct SenderSetup {
    std::string board;    // BoardAddress of board-url
    std::string name;     // board-name, trimmed
    std::string keyPath;  // board.key beside settings.ini
    std::string outbox;   // the outbox folder
};

struct SenderMailbox {
    std::mutex lock;
    // Asked by the game.
    bool refreshAsked = false;
    bool fetchAsked = false;
    char fetchId[65] = {};
    bool outboxChanged = false;  // a game was put into the outbox
    // Handed to the game.
    BoardView view{};
    char notices[SenderNoticeSlots][SenderNoticeRoom] = {};
    int noticeCount = 0;
    BoardFetchState fetchState = BoardFetchState::None;
    std::vector<unsigned char> fetched;
    std::string fetchWhy;
};
SenderMailbox& Mailbox();
// The mailbox's texts sit in rooms of fixed size: text cut to fit, always
// ended; nothing in a room of none.
void CopyText(char* to, size_t room, const std::string& text);

// Starts afresh for a board and a player: the last copy of the tables from
// the disk and a refresh asked for. now is in milliseconds of any steady clock.
void SenderBegin(const SenderSetup& setup, int64_t now);
// Does what is due; the time it wants to run again (now when more is due at
// once). Never waits, unless the transport does (the desktop's thread).
int64_t SenderStep(int64_t now);
// True while an exchange is in flight.
bool SenderBusy();
// Cancels the exchange in flight, through the sender's transport; from any
// thread (the quit).
void SenderCancel();

// The transport; PlatformHttp unless a test answers for the board.
void SetSenderHttp(const HttpCalls* http);
// The wall clock for the notices' and the status line's times (seconds
// since 1970); the system's unless a test sets it.
void SetSenderWallClock(int64_t (*wallClock)());
