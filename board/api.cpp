/*
 * Answers the board's HTTP requests: players are registered, replays taken in and queued, and
 * ranked boards read out as JSON. A request first passes the rate limits, then its handler checks
 * it, asks the store and sends one answer. Helpers that can refuse, such as Limited, Authorised
 * and Window, write the error answer themselves, so their callers just return. Board answers go
 * through a cache of finished text keyed by everything that shapes them. The handlers share one
 * ApiContext, held by reference, which must outlive the server.
 */
#include "board/api.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "board/calendar.h"
#include "board/cors.h"
#include "board/digest.h"
#include "board/page.h"
#include "board/replay_header.h"
#include "board/verifier_pool.h"

using nlohmann::json;

namespace {
void Send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& why) {
    Send(res, status, json{{"error", why}});
}

// 0 when every bucket named grants the request, else the answer is 429.
bool Limited(ApiContext& c, httplib::Response& res,
             std::initializer_list<std::pair<std::string, RateRule>> buckets, double cost = 1) {
    if (!c.limits) return false;
    for (const auto& [name, rule] : buckets) {
        // Take gives 0 for a grant and otherwise the seconds to wait. The buckets are asked in the
        // order listed and the first refusal ends the loop, so later ones are not asked.
        if (const int64_t wait = c.limiter.Take(name, rule, cost)) {
            res.set_header("Retry-After", std::to_string(wait));
            Fail(res, 429, "too many requests; try again in " + std::to_string(wait) + " s");
            return true;
        }
    }
    return false;
}

std::optional<PlayerRef> Authorised(ApiContext& c, const httplib::Request& req,
                                    httplib::Response& res, std::string* key) {
    // The whole header has to match: "Bearer", one space and exactly 48 lowercase hex digits.
    // Anything else is refused without a look-up in the store.
    static const std::regex bearer(R"(^Bearer ([0-9a-f]{48})$)");
    // Kept in a named string because the match results point into it.
    const std::string header = req.get_header_value("Authorization");
    std::smatch m;
    std::optional<PlayerRef> player;
    if (std::regex_match(header, m, bearer)) {
        *key = m[1];
        player = c.store.PlayerByKey(*key);
    }
    if (!player) {
        res.set_header("WWW-Authenticate", "Bearer");
        Fail(res, 401, "a player's key is needed: Authorization: Bearer KEY");
    }
    return player;
}

// 3 to 12 printable ASCII characters once trimmed, or the reason not.
std::string CheckName(const std::string& raw, std::string* name) {
    // Only spaces are trimmed: for "  Ann  " first is 2 and last is 4, which leaves "Ann". A name
    // of nothing but spaces becomes empty and fails the length check below.
    const size_t first = raw.find_first_not_of(' ');
    const size_t last = raw.find_last_not_of(' ');
    *name = first == std::string::npos ? "" : raw.substr(first, last - first + 1);
    // Bytes from 0x80 up are refused whether char is signed or not: they are either negative, so
    // below 0x20, or above 0x7E. After this loop one byte is one character, which the length check
    // relies on.
    for (char c : *name)
        if (c < 0x20 || c > 0x7E) return "a name is printable ASCII characters";
    // The tag that tells two players of one name apart is the board's to give.
    if (name->find('#') != std::string::npos) return "a name has no #";
    if (name->size() < 3 || name->size() > 12) return "a name is 3 to 12 characters";
    return "";
}

json StateJson(const std::string& id, const ReplayRecord& r) {
    json out{{"id", id}, {"state", r.state}, {"reason", r.reason}};
    // Score, frames and hash are null until the record is marked as re-run, so a client can tell
    // "not known yet" from a real score of 0.
    out["score"] = r.rerun ? json(r.score) : json(nullptr);
    out["frames"] = r.rerun ? json(r.frames) : json(nullptr);
    out["hash"] = r.rerun ? json(r.hash) : json(nullptr);
    return out;
}

json EntriesJson(const std::vector<BoardEntry>& entries) {
    json list = json::array();
    for (const BoardEntry& e : entries)
        list.push_back({{"rank", e.rank},
                        {"player", e.player},
                        {"name", e.name},
                        {"score", e.score},
                        {"frames", e.frames},
                        {"hash", e.hash},
                        {"replay", e.replay},
                        {"finished", UtcText(e.finished)}});
    return list;
}

void PostPlayer(ApiContext& c, const httplib::Request& req, httplib::Response& res) {
    // Charged before the body is looked at, so refused names use up the allowance too.
    if (Limited(c, res, {{"players " + AddressPrefix(req.remote_addr), PlayerRule}})) return;
    // With exceptions turned off a malformed body parses to a discarded value, which is not an
    // object. The client gets the 400 below instead of the exception handler's 500.
    const json body = json::parse(req.body, nullptr, false);
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
        return Fail(res, 400, "send {\"name\": NAME}");
    std::string name;
    const std::string why = CheckName(body["name"].get<std::string>(), &name);
    if (!why.empty()) return Fail(res, 400, why);
    const NewPlayer p = c.store.AddPlayer(name);
    // The key goes out with this answer, and GET /v1/players/me returns just the id and name, so
    // the client has to keep it from here.
    Send(res, 201, {{"id", p.id}, {"key", p.key}, {"name", p.name}});
}

void PostReplay(ApiContext& c, const httplib::Request& req, httplib::Response& res) {
    std::string key;
    const std::optional<PlayerRef> player = Authorised(c, req, res, &key);
    if (!player) return;
    const std::string prefix = AddressPrefix(req.remote_addr);
    // Uploads count against both the key and the address prefix, so changing one of them does not
    // escape the other's limit. The words in front of the names keep these buckets apart from
    // those for reads and new players.
    if (Limited(c, res,
                {{"upload key " + key, UploadKeyRule}, {"upload " + prefix, UploadPrefixRule}}))
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(req.body.data());
    // The id is the hash of the whole body, so the same bytes get the same id whoever sends them,
    // and sending a game again is harmless.
    const std::string id = Sha256Hex(req.body.data(), req.body.size());
    ReplayRecord existing;
    // A known game is answered with its present state before the forged count and the header are
    // checked, so even a barred key can still ask by sending it again.
    if (auto known = c.store.ReplayState(id)) return Send(res, 200, StateJson(id, *known));
    if (c.store.ForgedCount(player->id) >= ForgedLimit)
        return Fail(res, 403,
                    "this key sent games whose re-runs differ from their claims; it "
                    "sends no more");
    Upload u;
    const std::string why = ReadReplayHeader(bytes, req.body.size(), &u.header);
    if (!why.empty()) return Fail(res, 400, why);
    if (!c.versions.Has(u.header.version))
        return Fail(res, 400, "unsupported version " + u.header.version);
    u.id = id;
    u.player = player->id;
    u.bytes.assign(bytes, bytes + req.body.size());
    // One reading of the clock serves both fields. With received at 10000, a claimed finish of
    // 5000 becomes 6400 and one of 12000 becomes 10000.
    u.received = NowSeconds();
    // The sender's clock is trusted only for the hour before the game arrived.
    u.finished = std::clamp(u.header.finishedAt, u.received - 3600, u.received);
    // Another request may have added the same bytes since the look-up above. The store then
    // reports false, and the answer is the record already there, as for any known game.
    if (!c.store.AddReplay(u, &existing)) return Send(res, 200, StateJson(id, existing));
    // The hook may be unset. It is called after the replay is stored, so whoever it wakes can find
    // the game.
    if (c.queued) c.queued();
    res.set_header("Location", "/v1/replays/" + id);
    Send(res, 202, {{"id", id}, {"state", "queued"}});
}

// The board named in the path, for the version asked or the newest.
std::optional<BoardWindow> Window(ApiContext& c, const httplib::Request& req,
                                  httplib::Response& res) {
    // Allows no spaces, because the version becomes one part of a cache key whose parts are
    // separated by spaces. Just the form is checked here, and the newest version passes through
    // the same test as one from the request.
    static const std::regex version(R"(^[0-9A-Za-z.+~-]{1,32}$)");
    BoardWindow w;
    w.version = req.has_param("version") ? req.get_param_value("version") : c.versions.Newest();
    if (!std::regex_match(w.version, version)) {
        Fail(res, 400, "no such version");
        return std::nullopt;
    }
    // The board's kind is the route's first capture group; a route that calls this must keep it
    // there. For all-time neither branch below runs, and the window keeps its default limits and
    // seed.
    const std::string kind = req.matches[1];
    const int64_t now = NowSeconds();
    if (kind == "week") {
        w.from = WeekStart(now);
        w.to = w.from + 7 * 86400;
    } else if (kind == "day") {
        w.from = DayStart(now);
        w.to = w.from + 86400;
        // The same secret and day start as in /v1/day, so this board's seed is the one players are
        // given for that day.
        w.seed = DaySeed(c.secret, w.from);
    }
    return w;
}

json BoardJson(const std::string& kind, const BoardWindow& w, const std::vector<BoardEntry>& e) {
    json out{{"board", kind}, {"version", w.version}, {"entries", EntriesJson(e)}};
    // An all-time board has no limits to show, so from and to are left out.
    if (kind != "all-time") {
        out["from"] = UtcText(w.from);
        out["to"] = UtcText(w.to);
    }
    return out;
}

void AddApi(httplib::Server& s, ApiContext& c) {
    s.Post("/v1/players", [&c](const auto& req, auto& res) { PostPlayer(c, req, res); });
    s.Get("/v1/players/me", [&c](const auto& req, auto& res) {
        std::string key;
        if (auto p = Authorised(c, req, res, &key))
            Send(res, 200, {{"id", p->id}, {"name", p->name}});
    });
    s.Delete("/v1/players/me", [&c](const auto& req, auto& res) {
        std::string key;
        if (auto p = Authorised(c, req, res, &key)) {
            // Removing nothing is not an error: the answer is still 200, with removed false.
            const bool removed = c.store.RemovePlayer(p->id);
            c.boards.Expire();  // the player sees their rows go at once
            Send(res, 200, {{"removed", removed}});
        }
    });
    s.Post("/v1/replays", [&c](const auto& req, auto& res) { PostReplay(c, req, res); });
    s.Get(R"(/v1/replays/([0-9a-f]{64}))", [&c](const auto& req, auto& res) {
        const std::string id = req.matches[1];
        if (auto r = c.store.ReplayState(id)) return Send(res, 200, StateJson(id, *r));
        Fail(res, 404, "no such replay");
    });
    s.Get(R"(/v1/replays/([0-9a-f]{64})/file)", [&c](const auto& req, auto& res) {
        const std::string id = req.matches[1];
        const auto bytes = c.store.ReplayFile(id);
        if (!bytes) return Fail(res, 404, "no such replay");
        // The file is named after the first 12 of the id's 64 digits.
        res.set_header("Content-Disposition",
                       "attachment; filename=\"" + id.substr(0, 12) + ".replay\"");
        res.set_content(reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                        "application/octet-stream");
    });
    s.Get(R"(/v1/boards/(all-time|week|day))", [&c](const auto& req, auto& res) {
        const auto w = Window(c, req, res);
        if (!w) return;
        // A missing limit means 100. Text that is not a number reads as 0 and becomes 1, and 500
        // becomes 100.
        int64_t limit = 100;
        if (req.has_param("limit"))
            limit = std::clamp<int64_t>(std::atoll(req.get_param_value("limit").c_str()), 1, 100);
        const std::string kind = req.matches[1];
        // The window's start is part of the key, so a new day or week gets a new entry and cannot
        // be answered with the board before it. The limit is added after clamping, so 500 and 100
        // share one entry.
        const std::string key =
            kind + " " + w->version + " " + std::to_string(w->from) + " " + std::to_string(limit);
        // The lambda captures locals by reference, so it has to run before Get returns.
        res.set_content(
            c.boards.Get(key,
                         [&] { return BoardJson(kind, *w, c.store.Board(*w, 1, limit)).dump(); }),
            "application/json");
    });
    s.Get(R"(/v1/boards/(all-time|week|day)/around/([0-9a-f]{16}))", [&c](const auto& req,
                                                                          auto& res) {
        const auto w = Window(c, req, res);
        if (!w) return;
        const std::string kind = req.matches[1], player = req.matches[2];
        // The word "around" stands where the plain board has its limit, so the two kinds of answer
        // cannot share a key.
        const std::string key =
            kind + " " + w->version + " " + std::to_string(w->from) + " around " + player;
        res.set_content(
            c.boards.Get(key,
                         [&] { return BoardJson(kind, *w, c.store.Around(*w, player, 5)).dump(); }),
            "application/json");
    });
    s.Get("/v1/day", [&c](const auto&, auto& res) {
        // The clock is read once, so the name, seed, start and end belong to the same day even
        // when midnight passes during the answer.
        const int64_t day = DayStart(NowSeconds());
        Send(res, 200,
             {{"day", DayName(day)},
              {"seed", DaySeed(c.secret, day)},
              {"starts", UtcText(day)},
              {"ends", UtcText(day + 86400)},
              {"version", c.versions.Newest()}});
    });
    s.Get("/v1/versions", [&c](const auto&, auto& res) {
        Send(res, 200, {{"versions", c.versions.Versions()}, {"newest", c.versions.Newest()}});
    });
    s.Get("/healthz", [&c](const auto&, auto& res) {
        Send(res, 200,
             {{"ok", true},
              {"engine", c.store.database().Engine()},
              {"waiting", c.store.Waiting()}});
    });
}
}  // namespace

void AddRoutes(httplib::Server& s, ApiContext& c) {
    s.set_default_headers({{"Cache-Control", "no-store"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"Referrer-Policy", "no-referrer"}});
    // Reads are limited per address prefix; writes have limits of their own.
    s.set_pre_routing_handler([&c](const auto& req, auto& res) {
        // Unhandled lets the request go on to its route, while Handled ends it with the 429
        // already written. This runs before routing, so it also covers the page, the files under
        // /play and /healthz.
        if (req.method != "GET" && req.method != "HEAD")
            return httplib::Server::HandlerResponse::Unhandled;
        return Limited(c, res, {{"read " + AddressPrefix(req.remote_addr), ReadRule}})
                   ? httplib::Server::HandlerResponse::Handled
                   : httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_exception_handler([](const auto&, auto& res, std::exception_ptr e) {
        // The details go to stderr and the client gets a general message. The empty catch keeps
        // exceptions of other types from leaving the handler, so they end in the same 500.
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::fprintf(stderr, "tobble-board: %s\n", x.what());
        } catch (...) {
        }
        Fail(res, 500, "the board failed to answer; try again later");
    });
    // Holds for every route: the server refuses a larger body itself, before PostReplay would hash
    // it.
    s.set_payload_max_length(BoardReplayLimit);
    AddApi(s, c);
    if (!c.allowOrigin.empty()) AddCors(s, c.allowOrigin);
    AddPage(s, !c.webFolder.empty());
    if (!c.webFolder.empty()) s.set_mount_point("/play", c.webFolder);
}
