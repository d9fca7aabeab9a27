#pragma once
// What the score board's box shows, as plain records: the sender fills them
// and the game reads them (online/board_client.h), so they sit below both.
#include <cstdint>

inline constexpr int BoardNameMin = 3;
inline constexpr int BoardNameMax = 12;    // printable ASCII, trimmed
inline constexpr int BoardRowsShown = 10;  // the top of each table in the box

enum BoardTable : uint8_t { BoardAllTime, BoardWeek, BoardDay, BoardTableCount };
inline constexpr const char* BoardTablePaths[BoardTableCount] = {"all-time", "week", "day"};

struct BoardRow {
    int32_t rank;
    char name[BoardNameMax + 8];  // with the board's tag for a name taken before
    int32_t score;
    uint32_t frames;
    char replay[65];  // the replay's id (SHA-256 in hex), for watching it
    bool own;         // the player's own entry
};

// What the box shows: the last copy of the tables (kept on disk between runs,
// so the box shows something at once), the player's own row of each, and
// the day's game.
struct BoardView {
    int32_t rows[BoardTableCount];
    BoardRow row[BoardTableCount][BoardRowsShown];
    bool hasOwn[BoardTableCount];  // the player's own row, when the table has one
    BoardRow own[BoardTableCount];
    bool refreshing;   // a refresh is on its way
    char status[96];   // one line for the player: "Updated 10:41", "No network: the copy of 09:12"
    bool dayKnown;     // the day's game can be started
    uint32_t daySeed;  // the random state it starts from
    char dayName[11];  // 2026-12-19 (UTC)
    uint32_t generation;  // grows with every change, so a box redraws only then
};

// Where the fetch of an entry's replay stands (BoardTakeFetchedReplay).
enum class BoardFetchState : uint8_t { None, Waiting, Ready, Failed };
