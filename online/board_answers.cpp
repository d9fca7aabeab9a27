/*
 * Turns the board's HTTP answers into plain structs, or into a one-line reason for refusing them.
 * Each Read function runs inside Guarded, gets a JSON object from ObjectOf, takes its fields out
 * with Text and Whole, and fills a local struct. That struct reaches the caller only when every
 * check has passed, so a refused answer leaves the caller's struct as it was. The first failing
 * check writes the reason and ends the read. RefusalReason instead looks for the board's own words
 * in an error answer and falls back to the status.
 */
#include "online/board_answers.h"

#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "replay/replay_format.h"

using nlohmann::json;

namespace {
// How deep the text nests its arrays and objects, strings passed over; a
// text deeper than the limit is refused before a parser sees it.
bool NestsWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string do not count, and a backslash makes the next character plain,
        // so the quote in \" does not end the string: {"a":"[[["} has depth 1.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 8, the ninth bracket open at once ends the scan.
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Returns false so that a check can set the reason and leave in one statement. why must not be
// null.
bool Refuse(std::string* why, const std::string& reason) {
    *why = reason;
    return false;
}

// The answer's body as a JSON object, or false with the reason.
bool ObjectOf(const HttpAnswer& answer, json* out, std::string* why) {
    // Status 0 means there was no answer at all, so the reason is the failure text when there is
    // one.
    if (answer.status == 0)
        return Refuse(why, answer.failure.empty() ? "no answer" : answer.failure);
    if (answer.status >= 300 && answer.status < 400)
        return Refuse(why, "the board answered with a redirect (" + std::to_string(answer.status) +
                               "), which is not followed");
    if (answer.status < 200 || answer.status >= 300)
        return Refuse(why, "the board answered " + std::to_string(answer.status));
    // Length and depth are tested before parsing, because the parser builds the whole tree in
    // memory; the two limits bound that work.
    if (answer.body.size() > HttpAnswerLimit) return Refuse(why, "the answer is too long");
    if (!NestsWithin(answer.body, AnswerDepthLimit))
        return Refuse(why, "the answer nests too deep");
    *out = json::parse(answer.body, nullptr, false);
    // With exceptions switched off, the parser gives a discarded value for bad JSON instead of
    // throwing.
    if (out->is_discarded()) return Refuse(why, "the answer is not JSON");
    if (!out->is_object()) return Refuse(why, "the answer is not a JSON object");
    return true;
}

// Accepts ASCII from space to tilde, so control characters and the bytes of non-ASCII UTF-8 text
// fail. A NUL fails too, which means an accepted text can be copied as a C string without being
// cut short. An empty text passes.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// A field of text, printable, of at most limit characters (at least least).
bool Text(const json& object, const char* field, size_t least, size_t limit, std::string* out,
          std::string* why) {
    const auto at = object.find(field);
    if (at == object.end()) return Refuse(why, std::string("the answer has no ") + field);
    if (!at->is_string()) return Refuse(why, std::string("the answer's ") + field + " is no text");
    const std::string& s = at->get_ref<const std::string&>();
    if (s.size() < least || s.size() > limit || !Printable(s))
        return Refuse(why, std::string("the answer's ") + field + " cannot be one");
    *out = s;
    return true;
}

// A whole number from low to high.
bool Whole(const json& object, const char* field, int64_t low, int64_t high, int64_t* out,
           std::string* why) {
    const auto at = object.find(field);
    if (at == object.end()) return Refuse(why, std::string("the answer has no ") + field);
    int64_t value = 0;
    // The parser stores non-negative integers as unsigned, so 5 takes this branch and -5 the next.
    // The comparison with high happens while the value is still unsigned: 18446744073709551615
    // cast first would become -1 and pass a low of INT32_MIN. high must not be negative.
    if (at->is_number_unsigned()) {
        const uint64_t u = at->get<uint64_t>();
        if (u > static_cast<uint64_t>(high))
            return Refuse(why, std::string(field) + " is out of range");
        value = static_cast<int64_t>(u);
    } else if (at->is_number_integer()) {
        value = at->get<int64_t>();
    } else {
        // A number written with a fraction, such as 5.0, is a float to the parser and is refused
        // here.
        return Refuse(why, std::string("the answer's ") + field + " is no whole number");
    }
    if (value < low || value > high) return Refuse(why, std::string(field) + " is out of range");
    *out = value;
    return true;
}

bool IsState(const std::string& s) {
    return s == "queued" || s == "verifying" || s == "verified" || s == "refused";
}

bool Row(const json& entry, const std::string& ownId, BoardRow* row, bool* own, std::string* why) {
    if (!entry.is_object()) return Refuse(why, "an entry is not an object");
    int64_t rank = 0, score = 0, frames = 0;
    std::string name, replay, player;
    if (!Whole(entry, "rank", 1, INT32_MAX, &rank, why) ||
        !Whole(entry, "score", INT32_MIN, INT32_MAX, &score, why) ||
        !Whole(entry, "frames", 0, ReplayFrameLimit, &frames, why) ||
        !Text(entry, "name", 1, sizeof row->name - 1, &name, why) ||
        !Text(entry, "replay", 64, 64, &replay, why))
        return false;
    if (!IsReplayId(replay)) return Refuse(why, "an entry's replay is no replay id");
    // The player's id is what tells the own entry; a board without it has none.
    const auto at = entry.find("player");
    *own = at != entry.end() && at->is_string() && !ownId.empty() &&
           at->get_ref<const std::string&>() == ownId;
    *row = BoardRow{};
    row->rank = static_cast<int32_t>(rank);
    row->score = static_cast<int32_t>(score);
    row->frames = static_cast<uint32_t>(frames);
    // Text capped the name at one less than the array, so size() + 1 bytes, closing NUL included,
    // fit.
    std::memcpy(row->name, name.c_str(), name.size() + 1);
    std::memcpy(row->replay, replay.c_str(), replay.size() + 1);
    row->own = *own;
    return true;
}

// Runs a reader, turning anything thrown (memory) into a refusal.
template <typename Read>
bool Guarded(std::string* why, Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return Refuse(why, "the answer could not be read");
    }
}
}  // namespace

bool IsReplayId(const std::string& id) {
    if (id.size() != 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsBoardName(const std::string& name) {
    // The upper bound is strict because the array must also hold the closing NUL.
    return name.size() >= static_cast<size_t>(BoardNameMin) &&
           name.size() < sizeof BoardRow{}.name && Printable(name);
}

bool ReadRegistration(const HttpAnswer& answer, Registration* out, std::string* why) {
    return Guarded(why, [&] {
        json j;
        if (!ObjectOf(answer, &j, why)) return false;
        Registration r;
        if (!Text(j, "id", 1, 64, &r.id, why) ||
            !Text(j, "key", 16, AnswerTextLimit, &r.key, why) ||
            !Text(j, "name", 1, sizeof BoardRow{}.name - 1, &r.name, why))
            return false;
        // Text only asked for one character; this adds the lower bound BoardNameMin.
        if (!IsBoardName(r.name)) return Refuse(why, "the answer's name cannot be one");
        // The id goes into addresses (/around/{id}): hexadecimal digits only.
        for (char c : r.id)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return Refuse(why, "the answer's id cannot be one");
        // Text already limited the key to printable ASCII, so the space is the only blank left to
        // rule out.
        if (r.key.find(' ') != std::string::npos)
            return Refuse(why, "the answer's key cannot be one");
        *out = std::move(r);
        return true;
    });
}

bool ReadUploadReceipt(const HttpAnswer& answer, UploadReceipt* out, std::string* why) {
    return Guarded(why, [&] {
        json j;
        if (!ObjectOf(answer, &j, why)) return false;
        UploadReceipt r;
        if (!Text(j, "id", 64, 64, &r.id, why) || !Text(j, "state", 1, 16, &r.state, why))
            return false;
        if (!IsReplayId(r.id)) return Refuse(why, "the answer's id is no replay id");
        if (!IsState(r.state)) return Refuse(why, "the answer's state is none the board has");
        *out = std::move(r);
        return true;
    });
}

bool ReadReplayVerdict(const HttpAnswer& answer, ReplayVerdict* out, std::string* why) {
    return Guarded(why, [&] {
        json j;
        if (!ObjectOf(answer, &j, why)) return false;
        ReplayVerdict v{};
        if (!Text(j, "state", 1, 16, &v.state, why)) return false;
        if (!IsState(v.state)) return Refuse(why, "the answer's state is none the board has");
        const auto reason = j.find("reason");
        // A missing or null reason leaves v.reason empty; a reason of another type refuses the
        // answer.
        if (reason != j.end() && !reason->is_null()) {
            if (!Text(j, "reason", 0, AnswerTextLimit, &v.reason, why)) return false;
        }
        const auto score = j.find("score");
        // The score decides whether a re-run is reported. When it is there, frames and hash are
        // required as well; when it is missing or null, both are ignored and the zeros from v{}
        // stay.
        v.rerun = score != j.end() && !score->is_null();
        if (v.rerun) {
            int64_t s = 0, f = 0;
            if (!Whole(j, "score", INT32_MIN, INT32_MAX, &s, why) ||
                !Whole(j, "frames", 0, ReplayFrameLimit, &f, why) ||
                !Text(j, "hash", 1, 64, &v.hash, why))
                return false;
            v.score = static_cast<int32_t>(s);
            v.frames = static_cast<uint32_t>(f);
        }
        // Only "verified" demands a score; the other three states pass with or without one.
        if (v.state == "verified" && !v.rerun)
            return Refuse(why, "a verified replay without its score");
        *out = std::move(v);
        return true;
    });
}

bool ReadTable(const HttpAnswer& answer, const std::string& ownId, TableAnswer* out,
               std::string* why) {
    return Guarded(why, [&] {
        json j;
        if (!ObjectOf(answer, &j, why)) return false;
        const auto entries = j.find("entries");
        if (entries == j.end()) return Refuse(why, "the answer has no entries");
        if (!entries->is_array()) return Refuse(why, "the answer's entries are no list");
        if (entries->size() > AnswerEntriesLimit)
            return Refuse(why, "the answer has too many entries");
        TableAnswer t{};
        // Entries past BoardRowsShown are still checked: one bad entry refuses the whole table,
        // and the player's own entry may stand below the rows that are kept. If several entries
        // match ownId, the first one counts.
        for (const json& entry : *entries) {
            BoardRow row;
            bool own = false;
            if (!Row(entry, ownId, &row, &own, why)) return false;
            if (t.rows < BoardRowsShown) t.row[t.rows++] = row;
            if (own && !t.hasOwn) {
                t.hasOwn = true;
                t.own = row;
            }
        }
        *out = t;
        return true;
    });
}

bool ReadDay(const HttpAnswer& answer, DayAnswer* out, std::string* why) {
    return Guarded(why, [&] {
        json j;
        if (!ObjectOf(answer, &j, why)) return false;
        std::string day;
        int64_t seed = 0;
        // The int64_t holds the full range up to UINT32_MAX, so the cast to uint32_t below loses
        // nothing.
        if (!Text(j, "day", 10, 10, &day, why) || !Whole(j, "seed", 0, UINT32_MAX, &seed, why))
            return false;
        for (int i = 0; i < 10; ++i) {
            const bool dash = i == 4 || i == 7;
            if (dash ? day[i] != '-' : (day[i] < '0' || day[i] > '9'))
                return Refuse(why, "the answer's day is no date");
        }
        DayAnswer d{};
        // The ten characters checked above and the closing NUL of c_str() fill all eleven bytes.
        std::memcpy(d.day, day.c_str(), sizeof d.day);
        d.seed = static_cast<uint32_t>(seed);
        *out = d;
        return true;
    });
}

std::string RefusalReason(const HttpAnswer& answer) {
    try {
        if (answer.status == 0) return answer.failure.empty() ? "no answer" : answer.failure;
        // An error body can be anything, such as an HTML page, so it passes the same length and
        // depth tests as in ObjectOf before it is parsed. Whatever yields no usable error text
        // falls through to the status.
        if (answer.body.size() <= HttpAnswerLimit && NestsWithin(answer.body, AnswerDepthLimit)) {
            const json j = json::parse(answer.body, nullptr, false);
            if (j.is_object()) {
                const auto error = j.find("error");
                if (error != j.end() && error->is_string()) {
                    const std::string& s = error->get_ref<const std::string&>();
                    if (!s.empty() && s.size() <= AnswerTextLimit && Printable(s)) return s;
                }
            }
        }
        return "the board answered " + std::to_string(answer.status);
    } catch (const std::exception&) {
        return "the board answered " + std::to_string(answer.status);
    }
}
