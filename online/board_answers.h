#pragma once
// Reading the board's answers. An answer is taken only when it is what the
// board sends: a 2xx status, JSON of bounded depth no longer than
// HttpAnswerLimit, the fields of their types, names and ids of their lengths
// and characters. Anything else (a redirect, an error page, garbage, a
// number where a name should be) is refused with a reason in a line; none of
// these throws or keeps more than it was given.
#include <cstdint>
#include <string>

#include "online/board_view.h"
#include "online/http.h"

// POST /v1/players: the player's id and key, and the name as the board
// shows it (tagged when another player has it).
struct Registration {
    std::string id;
    std::string key;
    std::string name;
};

// POST /v1/replays: the replay's id and where it stands.
struct UploadReceipt {
    std::string id;
    std::string state;  // queued, verifying, verified or refused
};

// GET /v1/replays/{id}.
struct ReplayVerdict {
    std::string state;
    std::string reason;  // for refused
    bool rerun;          // score and frames are the re-run's
    int32_t score;
    uint32_t frames;
    std::string hash;  // the re-run's, as tobble --verify prints it
};

// GET /v1/boards/{table} and its /around/{player}: the first BoardRowsShown
// rows, and the entry of the player whose id is ownId, when it is there.
struct TableAnswer {
    int32_t rows;
    BoardRow row[BoardRowsShown];
    bool hasOwn;
    BoardRow own;
};

// GET /v1/day.
struct DayAnswer {
    char day[11];  // YYYY-MM-DD
    uint32_t seed;
};

inline constexpr int AnswerDepthLimit = 8;      // the board's answers nest three deep
inline constexpr size_t AnswerTextLimit = 512;  // a reason, a state, a key
inline constexpr size_t AnswerEntriesLimit = 1000;

bool ReadRegistration(const HttpAnswer& answer, Registration* out, std::string* why);
bool ReadUploadReceipt(const HttpAnswer& answer, UploadReceipt* out, std::string* why);
bool ReadReplayVerdict(const HttpAnswer& answer, ReplayVerdict* out, std::string* why);
bool ReadTable(const HttpAnswer& answer, const std::string& ownId, TableAnswer* out,
               std::string* why);
bool ReadDay(const HttpAnswer& answer, DayAnswer* out, std::string* why);

// Why the board refused: its {"error": ...} when it gave one in a line of
// printable text, else the status in words ("the board answered 404").
std::string RefusalReason(const HttpAnswer& answer);
// An upload the board refused for good (400, 403, 413, 422): sending the same
// bytes again is refused again.
inline bool RefusedForGood(int status) {
    return status == 400 || status == 403 || status == 413 || status == 422;
}

// A replay's id: 64 lower-case hexadecimal digits.
bool IsReplayId(const std::string& id);
// A name as the board gives it: printable ASCII, BoardNameMin to the room of
// BoardRow::name.
bool IsBoardName(const std::string& name);
