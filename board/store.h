#pragma once
// Everything the board keeps, as queries over either engine: players (a name
// and the hash of their key), replays with their state in the queue and the
// re-run's result. A board is a query over the verified replays, never a
// table of its own, so nothing can be counted twice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/database.h"
#include "board/replay_header.h"

struct NewPlayer {
    std::string id, key, name;  // the key is shown once
};

struct PlayerRef {
    std::string id, name;
};

struct ReplayRecord {
    std::string state;  // queued, verifying, verified or refused
    std::string reason;
    bool rerun = false;  // score, frames and hash are the re-run's
    int64_t score = 0, frames = 0;
    std::string hash;
};

struct Upload {
    std::string id;  // SHA-256 of the bytes
    std::string player;
    ReplayHeader header;
    std::vector<unsigned char> bytes;
    int64_t received = 0, finished = 0;
};

struct Claim {
    std::string id, version, token;
    std::vector<unsigned char> bytes;
};

struct Verdict {
    bool verified = false;
    std::string reason;
    bool rerun = false;  // the verifier printed its line
    int64_t score = 0, frames = 0;
    std::string hash;
    bool forged = false;  // the re-run differs from what the file claims
};

// The verified games of one version finished in [from, to); a daily board
// also asks for the day's start.
struct BoardWindow {
    std::string version;
    int64_t from = 0, to = INT64_MAX;
    int64_t seed = -1;  // -1: any start
};

struct BoardEntry {
    int64_t rank = 0;
    std::string player, name, replay, hash;
    int64_t score = 0, frames = 0, finished = 0;
};

inline constexpr int ClaimAttempts = 3;  // a replay whose verifier stops this often is refused

class Store {
  public:
    explicit Store(Database& d) : db(d) {}

    NewPlayer AddPlayer(const std::string& name);
    std::optional<PlayerRef> PlayerByKey(const std::string& key);
    bool RemovePlayer(const std::string& id);
    int64_t ForgedCount(const std::string& player);

    // True when the replay is new; otherwise *existing holds its state.
    bool AddReplay(const Upload& upload, ReplayRecord* existing);
    std::optional<ReplayRecord> ReplayState(const std::string& id);
    std::optional<std::vector<unsigned char>> ReplayFile(const std::string& id);

    // The queued replay with the highest claim among the versions given, or
    // one whose lease ran out, leased to the caller until leaseUntil.
    std::optional<Claim> ClaimNext(const std::vector<std::string>& versions, int64_t now,
                                   int64_t leaseUntil);
    // False when the lease was lost to another verifier: its result counts.
    bool Finish(const Claim& claim, const Verdict& verdict);
    int64_t Waiting();

    std::vector<BoardEntry> Board(const BoardWindow& window, int64_t first, int64_t last);
    std::vector<BoardEntry> Around(const BoardWindow& window, const std::string& player,
                                   int64_t span);

    bool Hide(const std::string& replay);
    // A value made once for this board and kept (the daily starts come from it).
    std::string Secret();

    Database& database() { return db; }

  private:
    Database& db;
};

std::string DisplayName(const std::string& name, const std::string& tag);
