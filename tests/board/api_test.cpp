// Players, boards and the operator's commands on the real server, both engines.
#include <set>
#include <thread>

#include "tests/board/board_fixture.h"

namespace {
using nlohmann::json;
using ApiTest = BoardTest;

// Lengths count after trimming and run from 3 to 12: "ab" fails, "   abc   " passes as three
// characters, "twelve chars" is exactly 12 and "thirteen char" is 13. The other refusals are a
// tab, a letter outside ASCII, a number in place of a string, a "#", which the board keeps for its
// own tags, and a body that is no JSON. Verification is off, as no replay is sent.
TEST_P(ApiTest, NamesAreTrimmedCheckedAndTaggedWhenTaken) {
    BoardProcess board(NewDatabase(), {"--verifiers", "0"});
    auto c = board.Client();
    EXPECT_EQ(MakePlayer(*c, "  Anna  ").name, "Anna");
    const std::string tagged = MakePlayer(*c, "anna").name;
    // "Anna" is taken and case does not make a name different, so "anna" gets a tag: the five
    // characters of "anna#" and four more make nine.
    EXPECT_TRUE(tagged.rfind("anna#", 0) == 0 && tagged.size() == 9) << tagged;
    const struct {
        std::string body;
        int status;
    } cases[] = {
        {R"({"name": "ab"})", 400},
        {R"({"name": "   abc   "})", 201},
        {R"({"name": "thirteen char"})", 400},
        {R"({"name": "twelve chars"})", 201},
        {"{\"name\": \"tab\\there\"}", 400},
        {R"({"name": "caf\u00e9"})", 400},
        {R"({"name": 12345})", 400},
        {R"({"name": "Anna#1234"})", 400},
        {"not json", 400},
    };
    for (const auto& k : cases) {
        const Answer a = Call(*c, "POST", "/v1/players", k.body);
        EXPECT_EQ(a.status, k.status) << k.body << ": " << a.text;
    }
    const TestPlayer p = MakePlayer(*c, "Kim");
    const Answer me = Call(*c, "GET", "/v1/players/me", "", p.key);
    EXPECT_EQ(me.body["id"], p.id);
    // The same request without a key must get 401, which shows that the 200-style answer above
    // came from the key and not from the address.
    EXPECT_EQ(Call(*c, "GET", "/v1/players/me").status, 401);
}

// Follows two players through one board: One sends many games, Two only a copy of one of them. The
// board is read while both exist and again after One is deleted, so the steps depend on their
// order.
TEST_P(ApiTest, EachPlayerHasOneEntryABoardTheirBestAndDeletingThemTakesItAll) {
    BoardProcess board(NewDatabase());
    auto c = board.Client();
    const std::vector<KeptReplay> kept = KeptReplays();
    const TestPlayer one = MakePlayer(*c, "One");
    const TestPlayer two = MakePlayer(*c, "Two");
    std::vector<std::string> ofOne;
    int64_t best = 0;
    std::string bestHash;
    for (const KeptReplay& k : kept) {
        // Skipped games count neither as sent nor towards the best score, so the expected entry is
        // worked out from exactly the games the board received.
        if (k.name.rfind("windows", 0) == 0) continue;
        const Answer a = SendReplay(*c, one.key, k.bytes);
        ASSERT_EQ(a.status, 202) << a.text;
        ofOne.push_back(a.body["id"]);
        // Only a strictly higher score replaces the best, so the hash stays that of the first game
        // to reach it.
        if (k.score > best) best = k.score, bestHash = k.hash;
    }
    // Two plays game5 only, finished later: a file of its own, the same game.
    const KeptReplay& game5 = kept.at(4);
    // The new finish time changes the file but not the game in it, so the upload gets a state of
    // its own and is verified, yet counts as a copy on the board.
    const Answer second = SendReplay(*c, two.key, WithFinishedAt(game5.bytes, 2000000000));
    ASSERT_EQ(second.status, 202) << second.text;
    // Every upload must be verified before the boards are read; an entry count taken earlier would
    // depend on how far the verifiers had got.
    for (const std::string& id : ofOne) WaitUntilDone(*c, id);
    EXPECT_EQ(WaitUntilDone(*c, second.body["id"])["state"], "verified");

    const json all = Call(*c, "GET", "/v1/boards/all-time").body;
    ASSERT_EQ(all["entries"].size(), 1u) << all.dump() << " (game5's copy came later: no entry)";
    EXPECT_EQ(all["entries"][0]["name"], "One");
    EXPECT_EQ(all["entries"][0]["score"], best);
    EXPECT_EQ(all["entries"][0]["hash"], bestHash);
    // The week holds what finished this week; today's board only games from today's start.
    const json week = Call(*c, "GET", "/v1/boards/week").body;
    // Both outcomes are allowed for, because the kept games have fixed finish times while the week
    // moves with the day the test runs.
    const bool thisWeek = all["entries"][0]["finished"] >= week["from"];  // ISO 8601 sorts
    EXPECT_EQ(week["entries"].size(), thisWeek ? 1u : 0u) << week.dump();
    EXPECT_TRUE(Call(*c, "GET", "/v1/boards/day").body["entries"].empty());
    EXPECT_TRUE(Call(*c, "GET", "/v1/boards/all-time?version=0.9").body["entries"].empty());
    const json around = Call(*c, "GET", "/v1/boards/all-time/around/" + one.id).body;
    ASSERT_EQ(around["entries"].size(), 1u) << around.dump();
    EXPECT_EQ(around["entries"][0]["player"], one.id);

    const json day = Call(*c, "GET", "/v1/day").body;
    EXPECT_TRUE(day["seed"].is_number_unsigned()) << day.dump();
    EXPECT_EQ(Call(*c, "GET", "/v1/day").body, day) << "one start a day";

    // Deleting the player must take the replays and the key along: the first replay then answers
    // 404 and the key 401.
    EXPECT_EQ(Call(*c, "DELETE", "/v1/players/me", "", one.key).status, 200);
    EXPECT_EQ(Call(*c, "GET", "/v1/replays/" + ofOne[0]).status, 404);
    EXPECT_EQ(Call(*c, "GET", "/v1/players/me", "", one.key).status, 401);
    // Two's copy of game5 is the only one of that game now, and takes the board.
    const json after = Call(*c, "GET", "/v1/boards/all-time").body;
    ASSERT_EQ(after["entries"].size(), 1u) << after.dump();
    EXPECT_EQ(after["entries"][0]["name"], "Two");
}

// The commands run as processes of their own on the database the server has open, so this also
// checks that a running board takes up changes made from outside.
TEST_P(ApiTest, TheOperatorHidesAnEntryAndForgetsAPlayer) {
    const std::string db = NewDatabase();
    BoardProcess board(db);
    auto c = board.Client();
    const KeptReplay game = KeptReplays().at(0);
    const TestPlayer p = MakePlayer(*c, "Shown");
    const std::string id = SendReplay(*c, p.key, game.bytes).body["id"];
    WaitUntilDone(*c, id);
    ASSERT_EQ(Call(*c, "GET", "/v1/boards/all-time").body["entries"].size(), 1u);
    std::string out;
    EXPECT_TRUE(RunQuietly({TOBBLE_BOARD, "hide", id, "--db", db}, &out)) << out;
    // Waits for the list to become empty instead of reading once, since the change was made by
    // another process.
    const json hidden =
        WaitForBoard(*c, "/v1/boards/all-time", [](const json& e) { return e.empty(); });
    EXPECT_TRUE(hidden["entries"].empty()) << hidden.dump();
    // An id that belongs to no replay here must make the command fail, so an operator's typing
    // error does not pass for success.
    EXPECT_FALSE(RunQuietly({TOBBLE_BOARD, "hide", std::string(64, '0'), "--db", db}, &out));
    EXPECT_TRUE(RunQuietly({TOBBLE_BOARD, "forget", p.id, "--db", db}, &out)) << out;
    EXPECT_EQ(Call(*c, "GET", "/v1/replays/" + id).status, 404);
    EXPECT_EQ(Call(*c, "GET", "/v1/players/me", "", p.key).status, 401);
}

// With no verifiers nothing leaves the queue, so the count of waiting replays at the end must
// equal the number sent.
TEST_P(ApiTest, TwoHundredUploadsAtOnceAreAllKept) {
    BoardProcess board(NewDatabase(), {"--verifiers", "0"});
    const std::vector<KeptReplay> kept = KeptReplays();
    std::vector<TestPlayer> players;
    {
        auto c = board.Client();
        for (int i = 0; i < 20; ++i) players.push_back(MakePlayer(*c, "Crowd" + std::to_string(i)));
    }
    constexpr int Uploads = 200;
    // Sized before the threads start: each thread writes only its own elements and the vector
    // never grows, so no lock is needed.
    std::vector<Answer> answers(Uploads);
    std::vector<std::thread> senders;
    for (int t = 0; t < 50; ++t) {
        senders.emplace_back([&, t] {
            auto c = board.Client();
            // Thread t sends t, t + 50, t + 100 and t + 150, so 50 threads make four uploads each
            // and no index is sent twice. Thread 7, for one, sends 7, 57, 107 and 157.
            for (int i = t; i < Uploads; i += 50) {
                // The kept games repeat as i grows; a finish time of its own for each i keeps the
                // 200 files different, which the count of distinct ids below relies on.
                const Bytes b = WithFinishedAt(kept[i % kept.size()].bytes, 1700000000 + i);
                answers[i] = SendReplay(*c, players[i % players.size()].key, b);
            }
        });
    }
    // All senders must be done before the answers are read, and the threads refer to locals of
    // this test.
    for (std::thread& s : senders) s.join();
    auto c = board.Client();
    std::set<std::string> ids;
    for (int i = 0; i < Uploads; ++i) {
        EXPECT_EQ(answers[i].status, 202) << i << ": " << answers[i].text << board.Output();
        if (answers[i].status == 202) ids.insert(answers[i].body["id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(Uploads));
    for (const std::string& id : ids)
        EXPECT_EQ(Call(*c, "GET", "/v1/replays/" + id).body["state"], "queued") << id;
    EXPECT_EQ(Call(*c, "GET", "/healthz").body["waiting"], Uploads);
}

// Limits are turned on here by name. The loop ends at the first 429: five players are made for i =
// 0 to 4, and the sixth request is refused, well before the bound of ten.
TEST_P(ApiTest, RateLimitsAnswer429WithRetryAfter) {
    BoardProcess board(NewDatabase(), {"--verifiers", "0", "--limits", "on"});
    auto c = board.Client();
    Answer last;
    int made = 0;
    for (int i = 0; i < 10 && last.status != 429; ++i) {
        last = Call(*c, "POST", "/v1/players", json{{"name", "Many" + std::to_string(i)}}.dump());
        if (last.status == 201) ++made;
    }
    EXPECT_EQ(made, 5) << "the burst of new players an address prefix has";
    EXPECT_EQ(last.status, 429) << last.text;
    // std::stoi throws on empty text, so a missing header is read as 0 and fails the comparison
    // instead.
    EXPECT_GE(std::stoi(last.retryAfter.empty() ? "0" : last.retryAfter), 1);
    EXPECT_EQ(Call(*c, "GET", "/healthz").status, 200) << "reads have their own bucket";
}

// Runs each TEST_P above twice, with "sqlite" and "postgresql" as the parameter NewDatabase looks
// at.
INSTANTIATE_ON_BOTH_ENGINES(ApiTest);
}  // namespace
