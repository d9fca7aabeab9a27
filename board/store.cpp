/*
 * Holds the SQL by which players, their replays and the rankings are stored and read. A replay
 * enters through AddReplay as queued, ClaimNext leases it to a verifier under a token, and Finish
 * writes the verdict if that token still holds the row. Board and Around compute their places from
 * the verified rows at each call, so a verdict or a Hide needs no further update to show. The
 * methods share no state but the database, and each takes its connection from db.
 */
#include "board/store.h"

#include "board/digest.h"

namespace {
// The verified games in the window, one copy of each game (the first that
// came), then each player's best (ties to the earlier), ranked. A game the
// operator hid stays off in every copy: a copy is not another game.
const char* const Ranked = R"(
WITH games AS (
  SELECT id, player, score, frames, hash, finished,
    ROW_NUMBER() OVER (PARTITION BY hash ORDER BY received, id) AS copy
  FROM replays
  WHERE state = 'verified' AND version = $1
    AND NOT EXISTS (SELECT 1 FROM replays h WHERE h.hidden = 1 AND h.hash = replays.hash)
    AND finished >= CAST($2 AS BIGINT) AND finished < CAST($3 AS BIGINT)
    AND (CAST($4 AS BIGINT) < 0 OR seed = CAST($4 AS BIGINT))),
best AS (
  SELECT id, player, score, frames, hash, finished,
    ROW_NUMBER() OVER (PARTITION BY player ORDER BY score DESC, finished, id) AS own
  FROM games WHERE copy = 1),
ranked AS (
  SELECT b.id, b.player, p.name, p.tag, b.score, b.frames, b.hash, b.finished,
    ROW_NUMBER() OVER (ORDER BY b.score DESC, b.finished, b.id) AS place
  FROM best b JOIN players p ON p.id = b.player WHERE b.own = 1)
)";

// Reads columns by position, so both queries that end in Entries must select place, player, name,
// tag, score, frames, hash, id, finished in just this order. Name and tag become one display name.
std::vector<BoardEntry> Entries(const Result& result) {
    std::vector<BoardEntry> entries;
    for (const Row& r : result.rows) {
        entries.push_back(BoardEntry{AsInt(r[0]), AsText(r[1]),
                                     DisplayName(AsText(r[2]), AsText(r[3])), AsText(r[7]),
                                     AsText(r[6]), AsInt(r[4]), AsInt(r[5]), AsInt(r[8])});
    }
    return entries;
}

// Fills $1 to $4 of Ranked in order, which is why the queries built on it number their own
// parameters from $5. A negative seed switches the seed condition off.
std::vector<Value> WindowParams(const BoardWindow& w) {
    return {w.version, w.from, w.to, w.seed};
}
}  // namespace

// "Ann" with tag "1234" gives "Ann#1234"; without a tag the name stands alone.
std::string DisplayName(const std::string& name, const std::string& tag) {
    return tag.empty() ? name : name + "#" + tag;
}

NewPlayer Store::AddPlayer(const std::string& name) {
    // Only A to Z are folded; other bytes, those of UTF-8 letters among them, stay as they are.
    // The name itself is stored as typed.
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto c = db.Take();
    // The name as it is when free, else with a tag of four digits.
    for (int attempt = 0;; ++attempt) {
        std::string tag;
        if (attempt > 0) {
            const std::string r = RandomHex(4);
            // The remainder is 0 to 8999, so the tag is 1000 to 9999 and always has four digits:
            // ffff is 65535, which leaves 2535 and gives 3535.
            tag = std::to_string(std::stoul(r, nullptr, 16) % 9000 + 1000);
        }
        // Drawn anew on each attempt, so a clash of ids is also cured by trying again.
        const std::string id = RandomHex(8), key = RandomHex(24);
        // A conflict changes no row instead of failing, and that is the sign to try another tag.
        // Only the key's hash is stored; the key itself leaves in the returned NewPlayer.
        const Result r = c->Run(
            "INSERT INTO players (id, name, tag, folded, key_hash) VALUES ($1, $2, $3, $4, $5) "
            "ON CONFLICT DO NOTHING",
            {id, name, tag, folded, Sha256Hex(key)});
        if (r.changed == 1) return NewPlayer{id, key, DisplayName(name, tag)};
        // Attempt 0 is the bare name and 1 to 51 carry tags, so this throws after 52 failed
        // inserts.
        if (attempt > 50) throw DatabaseError("no free tag for the name " + name);
    }
}

// Hashes the key as AddPlayer did and looks for that hash; an unknown key gives nullopt.
std::optional<PlayerRef> Store::PlayerByKey(const std::string& key) {
    auto c = db.Take();
    const Result r =
        c->Run("SELECT id, name, tag FROM players WHERE key_hash = $1", {Sha256Hex(key)});
    if (r.rows.empty()) return std::nullopt;
    return PlayerRef{AsText(r.rows[0][0]), DisplayName(AsText(r.rows[0][1]), AsText(r.rows[0][2]))};
}

// Both deletions are committed together, replays first. The result tells whether the player
// existed.
bool Store::RemovePlayer(const std::string& id) {
    auto c = db.Take();
    Transaction t(*c);
    c->Run("DELETE FROM replays WHERE player = $1", {id});
    const bool removed = c->Run("DELETE FROM players WHERE id = $1", {id}).changed == 1;
    t.Commit();
    return removed;
}

int64_t Store::ForgedCount(const std::string& player) {
    auto c = db.Take();
    return AsInt(c->Run("SELECT COUNT(*) FROM replays WHERE player = $1 AND forged = 1", {player})
                     .rows[0][0]);
}

// The insert itself decides whether the replay is new, so two uploads of the same id cannot both
// get true.
bool Store::AddReplay(const Upload& u, ReplayRecord* existing) {
    auto c = db.Take();
    const Result r = c->Run(
        "INSERT INTO replays (id, player, version, bytes, claimed, seed, received, finished, "
        "state) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 'queued') ON CONFLICT (id) DO NOTHING",
        {u.id, u.player, u.header.version, Blob{u.bytes}, int64_t{u.header.claimedScore},
         int64_t{u.header.randomState}, u.received, u.finished});
    if (r.changed == 1) return true;
    // *existing stays untouched if the row has gone by the time it is read.
    if (auto state = ReplayState(u.id)) *existing = *state;
    return false;
}

std::optional<ReplayRecord> Store::ReplayState(const std::string& id) {
    auto c = db.Take();
    const Result r =
        c->Run("SELECT state, reason, score, frames, hash FROM replays WHERE id = $1", {id});
    if (r.rows.empty()) return std::nullopt;
    const Row& row = r.rows[0];
    ReplayRecord record;
    record.state = AsText(row[0]);
    record.reason = AsText(row[1]);
    // Finish writes score, frames and hash together or leaves all three null, so a null score is
    // enough to tell that there is no re-run result.
    if (!std::holds_alternative<std::nullptr_t>(row[2])) {
        record.rerun = true;
        record.score = AsInt(row[2]);
        record.frames = AsInt(row[3]);
        record.hash = AsText(row[4]);
    }
    return record;
}

std::optional<std::vector<unsigned char>> Store::ReplayFile(const std::string& id) {
    auto c = db.Take();
    const Result r = c->Run("SELECT bytes FROM replays WHERE id = $1", {id});
    if (r.rows.empty()) return std::nullopt;
    return std::get<Blob>(r.rows[0][0]).bytes;
}

std::optional<Claim> Store::ClaimNext(const std::vector<std::string>& versions, int64_t now,
                                      int64_t leaseUntil) {
    // Versions 1.2 and 1.3 become ",1.2,1.3,". The commas around each make the match a whole one,
    // so 1.2 does not match 1.20, and an empty list, a lone comma, matches nothing.
    std::string accepted = ",";
    for (const std::string& v : versions) accepted += v + ",";
    auto c = db.Take();
    // Must handle replays out of attempts here, since the claim below passes them over and they
    // would stay in verifying for good.
    c->Run(
        "UPDATE replays SET state = 'refused', lease_token = NULL, reason = 'the re-run never "
        "finished: its verifier stopped three times' WHERE state = 'verifying' "
        "AND lease_until < CAST($1 AS BIGINT) AND attempts >= CAST($2 AS INTEGER)",
        {now, int64_t{ClaimAttempts}});
    // A new token for each claim shuts out the previous holder: its Finish no longer matches the
    // row.
    const std::string token = RandomHex(16);
    // Attempts are counted when claiming, not when finishing, so a verifier that dies has still
    // used one. Equal claims go to the earlier received.
    const Result r = c->Run(
        std::string("UPDATE replays SET state = 'verifying', lease_token = $1, lease_until = "
                    "CAST($2 AS BIGINT), attempts = attempts + 1 WHERE id = (SELECT id FROM "
                    "replays WHERE (state = 'queued' OR (state = 'verifying' AND lease_until < "
                    "CAST($3 AS BIGINT))) AND attempts < CAST($4 AS INTEGER) AND $5 LIKE '%,' "
                    "|| version || ',%' ORDER BY claimed DESC, received, id LIMIT 1 ") +
            db.ClaimLock() + ") RETURNING id, version, bytes",
        {token, leaseUntil, now, int64_t{ClaimAttempts}, accepted});
    if (r.rows.empty()) return std::nullopt;
    return Claim{AsText(r.rows[0][0]), AsText(r.rows[0][1]), token,
                 std::get<Blob>(r.rows[0][2]).bytes};
}

// Clearing the token and leaving the verifying state make a claim good for one verdict; a second
// Finish with it returns false.
bool Store::Finish(const Claim& claim, const Verdict& v) {
    auto c = db.Take();
    const Value none = nullptr;
    const Result r = c->Run(
        "UPDATE replays SET state = $3, reason = $4, score = $5, frames = $6, hash = $7, "
        "forged = CAST($8 AS INTEGER), lease_token = NULL WHERE id = $1 AND lease_token = $2 "
        "AND state = 'verifying'",
        {claim.id, claim.token, std::string(v.verified ? "verified" : "refused"), v.reason,
         v.rerun ? Value{v.score} : none, v.rerun ? Value{v.frames} : none,
         v.rerun ? Value{v.hash} : none, int64_t{v.forged ? 1 : 0}});
    return r.changed == 1;
}

// Replays under lease count as waiting too.
int64_t Store::Waiting() {
    auto c = db.Take();
    return AsInt(
        c->Run("SELECT COUNT(*) FROM replays WHERE state IN ('queued', 'verifying')").rows[0][0]);
}

// Places start at 1 and both ends are included: 1 and 10 give the top ten.
std::vector<BoardEntry> Store::Board(const BoardWindow& window, int64_t first, int64_t last) {
    std::vector<Value> params = WindowParams(window);
    params.emplace_back(first);
    params.emplace_back(last);
    auto c = db.Take();
    return Entries(c->Run(std::string(Ranked) +
                              "SELECT place, player, name, tag, score, frames, hash, id, finished "
                              "FROM ranked WHERE place BETWEEN CAST($5 AS BIGINT) AND "
                              "CAST($6 AS BIGINT) ORDER BY place",
                          params));
}

// With span 2, a player at place 7 gets places 5 to 9, and one at place 1 gets 1 to 3. A player
// with no ranked game leaves "me" without a row, so the result is empty.
std::vector<BoardEntry> Store::Around(const BoardWindow& window, const std::string& player,
                                      int64_t span) {
    std::vector<Value> params = WindowParams(window);
    params.emplace_back(player);
    params.emplace_back(span);
    auto c = db.Take();
    return Entries(
        c->Run(std::string(Ranked) +
                   ", me AS (SELECT place FROM ranked WHERE player = $5) "
                   "SELECT ranked.place, player, name, tag, score, frames, hash, id, finished "
                   "FROM ranked, me "
                   "WHERE ranked.place BETWEEN me.place - CAST($6 AS BIGINT) AND "
                   "me.place + CAST($6 AS BIGINT) ORDER BY ranked.place",
               params));
}

// False for an unknown replay or one not verified. The row is kept and only marked.
bool Store::Hide(const std::string& replay) {
    auto c = db.Take();
    return c->Run("UPDATE replays SET hidden = 1 WHERE id = $1 AND state = 'verified'", {replay})
               .changed == 1;
}

std::string Store::Secret() {
    auto c = db.Take();
    // Only the first value offered is kept. Reading it back, not returning the one just made,
    // gives every caller the same secret.
    c->Run(
        "INSERT INTO settings (name, value) VALUES ('day-secret', $1) ON CONFLICT (name) DO "
        "NOTHING",
        {RandomHex(32)});
    return AsText(c->Run("SELECT value FROM settings WHERE name = 'day-secret'").rows[0][0]);
}
