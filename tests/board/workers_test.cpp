// Verifiers that scale out: workers on other machines share the PostgreSQL
// queue with the server. Two of them lose and double nothing, and a worker
// killed mid-run leaves its replay to another once its lease runs out.
#include <filesystem>
#include <fstream>
#include <set>

#include "board/database.h"
#include "tests/board/board_fixture.h"

namespace {
using nlohmann::json;

// How often each replay was claimed, read straight from the queue.
std::map<std::string, int64_t> Attempts(const std::string& db) {
    auto database = OpenDatabase(db);
    auto c = database->Take();
    std::map<std::string, int64_t> out;
    for (const Row& r : c->Run("SELECT id, attempts FROM replays").rows)
        out[AsText(r[0])] = AsInt(r[1]);
    return out;
}

TEST(WorkersTest, TwoWorkersVerifyEveryReplayOnce) {
    const std::string db = SharedPostgres().NewDatabase();
    BoardProcess board(db, {"--verifiers", "0"});
    auto c = board.Client();
    WorkerProcess a(db, TestGame(), {"--verifiers", "2"});
    WorkerProcess b(db, TestGame(), {"--verifiers", "2"});
    const std::vector<KeptReplay> kept = KeptReplays();
    std::vector<std::pair<std::string, const KeptReplay*>> sent;
    for (int i = 0; i < 16; ++i) {
        const KeptReplay& k = kept[i % kept.size()];
        const TestPlayer p = MakePlayer(*c, "Worker" + std::to_string(i));
        const Answer r = SendReplay(*c, p.key, WithFinishedAt(k.bytes, 1700000000 + i));
        ASSERT_EQ(r.status, 202) << r.text;
        sent.emplace_back(r.body["id"], &k);
    }
    for (const auto& [id, k] : sent) {
        const json r = WaitUntilDone(*c, id);
        EXPECT_EQ(r["state"], "verified") << r.dump();
        EXPECT_EQ(r["hash"], k->hash);
    }
    for (const auto& [id, n] : Attempts(db))
        EXPECT_EQ(n, 1) << id << " was claimed " << n << " times";
    EXPECT_EQ(Call(*c, "GET", "/healthz").body["waiting"], 0);
    // Sixteen players, every kept game among them (the Windows game is game2
    // again): one entry a game, each its first sender's.
    std::set<std::string> games;
    for (const KeptReplay& k : kept) games.insert(k.hash);
    ASSERT_LT(kept.size(), sent.size());
    EXPECT_EQ(Call(*c, "GET", "/v1/boards/all-time").body["entries"].size(), games.size());
}

TEST(WorkersTest, AKilledWorkersReplayGoesToAnotherWhenItsLeaseRunsOut) {
    const std::string db = SharedPostgres().NewDatabase();
    BoardProcess board(db, {"--verifiers", "0"});
    auto c = board.Client();
    // A verifier that answers as the game does and then never ends its run.
    TempFolder scripts;
    const std::string stuck = scripts.path + "/stuck-game";
    {
        std::ofstream s(stuck);
        s << "#!/bin/sh\n[ \"$1\" = --version ] && exec " << TestGame()
          << " --version\nexec sleep 600\n";
    }
    std::filesystem::permissions(stuck, std::filesystem::perms::owner_all |
                                            std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
    auto doomed = std::make_unique<WorkerProcess>(
        db, stuck, std::vector<std::string>{"--verifiers", "1", "--lease", "3"});
    const KeptReplay game = KeptReplays().at(0);
    const Answer sent = SendReplay(*c, MakePlayer(*c, "Survivor").key, game.bytes);
    ASSERT_EQ(sent.status, 202) << sent.text;
    const std::string id = sent.body["id"];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    json state;
    while (std::chrono::steady_clock::now() < end &&
           (state = Call(*c, "GET", "/v1/replays/" + id).body)["state"] != "verifying")
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(state["state"], "verifying") << state.dump() << doomed->Output();
    doomed->Kill();
    WorkerProcess heir(db, TestGame(), {"--verifiers", "1", "--lease", "3"});
    const json r = WaitUntilDone(*c, id, std::chrono::seconds(300));
    EXPECT_EQ(r["state"], "verified") << r.dump();
    EXPECT_EQ(r["hash"], game.hash);
    EXPECT_EQ(Attempts(db).at(id), 2);
    EXPECT_EQ(Call(*c, "GET", "/v1/boards/all-time").body["entries"].size(), 1u);
}
}  // namespace
