// Replays through the real board and the real game's verification, on both
// engines: what comes back verified, what is refused and why.
#include <filesystem>
#include <fstream>
#include <set>

#include "board/replay_header.h"
#include "tests/board/board_fixture.h"

namespace {
using nlohmann::json;
using VerificationTest = BoardTest;

// Everything is sent before anything is waited for, so several replays can be queued at once. ids
// keeps the order of kept, which lets the second loop match ids[i] with kept[i].
TEST_P(VerificationTest, EveryKeptReplayComesBackWithTheLineTobbleVerifyPrints) {
    BoardProcess board(NewDatabase());
    auto c = board.Client();
    const std::vector<KeptReplay> kept = KeptReplays();
    ASSERT_GE(kept.size(), 5u);
    std::vector<std::string> ids;
    for (const KeptReplay& k : kept) {
        const TestPlayer p = MakePlayer(*c, "P " + k.name.substr(0, 10));
        const Answer a = SendReplay(*c, p.key, k.bytes);
        ASSERT_EQ(a.status, 202) << k.name << ": " << a.text;
        EXPECT_EQ(a.body["state"], "queued");
        ids.push_back(a.body["id"]);
    }
    std::set<std::string> hashes;
    for (size_t i = 0; i < kept.size(); ++i) {
        const json r = WaitUntilDone(*c, ids[i]);
        EXPECT_EQ(r["state"], "verified") << kept[i].name << ": " << r.dump();
        const std::string line = "score " + std::to_string(r["score"].get<int64_t>()) + " frames " +
                                 std::to_string(r["frames"].get<int64_t>()) + " hash " +
                                 r["hash"].get<std::string>();
        EXPECT_EQ(line, kept[i].expected) << kept[i].name;
        // A set, so kept replays of the same game count once; its size is the number of entries
        // the board must show below.
        hashes.insert(kept[i].hash);
        // The same bytes again: 200 and the state they have.
        const Answer again = SendReplay(*c, MakePlayer(*c, "Again").key, kept[i].bytes);
        EXPECT_EQ(again.status, 200) << again.text;
        EXPECT_EQ(again.body["state"], "verified");
        const Answer file = Call(*c, "GET", "/v1/replays/" + ids[i] + "/file");
        EXPECT_EQ(file.text, std::string(kept[i].bytes.begin(), kept[i].bytes.end()));
    }
    // One entry a game: the Windows game and game2 are the same game.
    const Answer board_ = Call(*c, "GET", "/v1/boards/all-time");
    ASSERT_EQ(board_.status, 200) << board_.text;
    const json& entries = board_.body["entries"];
    ASSERT_EQ(entries.size(), hashes.size()) << board_.text;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Ranks run 1, 2, 3 with no shared places: two entries with equal scores pass the order
        // check below but must still have different ranks.
        EXPECT_EQ(entries[i]["rank"], i + 1);
        if (i > 0) {
            EXPECT_GE(entries[i - 1]["score"], entries[i]["score"]);
        }
        EXPECT_EQ(hashes.count(entries[i]["hash"]), 1u);
    }
}

// make is a plain function pointer, so the lambdas in the table cannot capture; a row that needs a
// good replay gets it through game and returns changed bytes of its own.
struct Refusal {
    const char* what;
    Bytes (*make)(const Bytes& game);
    int status;
    const char* reason;
};

const Refusal Refusals[] = {
    {"a changed byte",
     [](const Bytes& g) {
         Bytes b = g;
         b[b.size() / 2] ^= 0x10;
         return b;
     },
     400, "a damaged replay (its checksum does not hold)"},
    {"a truncated file", [](const Bytes& g) { return Bytes(g.begin(), g.end() - 100); }, 400,
     "a damaged replay (its checksum does not hold)"},
    {"a truncated file, sealed again",
     [](const Bytes& g) {
         // 200 bytes of the game and eight zero bytes make 208, then Reseal. The row above fails
         // on its checksum; this one must get past that and be refused for its length.
         Bytes b(g.begin(), g.begin() + 200);
         b.resize(208);
         return Reseal(b);
     },
     400, "a replay that is cut short"},
    {"a foreign file",
     [](const Bytes&) {
         const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";
         return Bytes(png.begin(), png.end());
     },
     400, "not a replay file"},
    {"nothing at all", [](const Bytes&) { return Bytes{}; }, 400, "not a replay file"},
    {"another version", [](const Bytes& g) { return WithVersion(g, "9.9.9"); }, 400,
     "unsupported version 9.9.9"},
    {"past the frame cap", [](const Bytes&) { return LongReplay(BoardFrameLimit + 1); }, 400,
     "more than 50,000 frames"},
};

TEST_P(VerificationTest, AFileThatIsNotAWholeReplayOfThisVersionIsRefusedBeforeItIsQueued) {
    // With no verifiers nothing leaves the queue, so the waiting count read further down shows
    // whether any of the bad uploads was let in.
    BoardProcess board(NewDatabase(), {"--verifiers", "0"});
    auto c = board.Client();
    const TestPlayer p = MakePlayer(*c, "Mallory");
    const Bytes game = KeptReplays().at(0).bytes;
    for (const Refusal& r : Refusals) {
        const Answer a = SendReplay(*c, p.key, r.make(game));
        EXPECT_EQ(a.status, r.status) << r.what << ": " << a.text;
        EXPECT_EQ(a.body.value("error", ""), r.reason) << r.what;
    }
    // No key, or a key the board never gave: 401.
    EXPECT_EQ(SendReplay(*c, "", game).status, 401);
    EXPECT_EQ(SendReplay(*c, std::string(48, 'a'), game).status, 401);
    // More than 64 KiB is refused as a payload too large, unread.
    Bytes huge = game;
    huge.resize(BoardReplayLimit + 1);
    EXPECT_EQ(SendReplay(*c, p.key, huge).status, 413);
    // This has to be read before the last upload, which is accepted and, with no verifier running,
    // would be counted as waiting.
    EXPECT_EQ(Call(*c, "GET", "/healthz").body["waiting"], 0) << "something was queued";
    // Just under the frame cap is a replay as far as the reading goes.
    EXPECT_EQ(SendReplay(*c, p.key, LongReplay(BoardFrameLimit)).status, 202);
}

TEST_P(VerificationTest, AClaimRaisedAndSealedAgainIsRefusedAtItsFrameAndCountsAgainstTheKey) {
    BoardProcess board(NewDatabase());
    auto c = board.Client();
    const KeptReplay game = KeptReplays().at(0);
    const TestPlayer forger = MakePlayer(*c, "Forger");
    for (int i = 0; i < 3; ++i) {
        // The claims are 9000, 9001 and 9002, so each upload has different bytes. The same bytes
        // sent twice would be answered 200 with the state they already have, not 202.
        const Answer a = SendReplay(*c, forger.key, WithClaimedScore(game.bytes, 9000 + i));
        ASSERT_EQ(a.status, 202) << a.text;
        // Waiting here means that all three refusals have been given before the honest game is
        // sent, which the 403 below depends on.
        const json r = WaitUntilDone(*c, a.body["id"]);
        EXPECT_EQ(r["state"], "refused");
        // Frames are counted from 0, so a game of 100 frames would be named as differing from
        // frame 99, its last.
        EXPECT_EQ(r["reason"], "the re-run differs from frame " + std::to_string(game.frames - 1));
        EXPECT_EQ(r["score"], game.score) << "the re-run's own score is shown";
    }
    EXPECT_TRUE(Call(*c, "GET", "/v1/boards/all-time").body["entries"].empty());
    // The key has sent three forged claims: even its honest game is not taken.
    const Answer honest = SendReplay(*c, forger.key, game.bytes);
    EXPECT_EQ(honest.status, 403) << honest.text;
    // The same bytes under a new key are taken: the refusal belongs to the key. 202 and not 200
    // also shows that the upload answered 403 was not kept.
    EXPECT_EQ(SendReplay(*c, MakePlayer(*c, "Honest").key, game.bytes).status, 202);
}

TEST_P(VerificationTest, AVerifierPastItsTimeIsStoppedAndTheReplayRefusedWithTheLimit) {
    TempFolder scripts;
    const std::string slow = scripts.path + "/slow-game";
    {
        // The script hands --version to the real game and sleeps through any other call, far
        // beyond the two seconds allowed. The stream lives in its own block so that the script is
        // written out and closed before the board runs it.
        std::ofstream s(slow);
        s << "#!/bin/sh\n[ \"$1\" = --version ] && exec " << TestGame()
          << " --version\nexec sleep 600\n";
    }
    std::filesystem::permissions(slow, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
    BoardProcess board(NewDatabase(), {"--verifier", slow, "--wall", "2", "--verifiers", "1"});
    auto c = board.Client();
    const Answer a = SendReplay(*c, MakePlayer(*c, "Patient").key, KeptReplays().at(0).bytes);
    ASSERT_EQ(a.status, 202) << a.text;
    const json r = WaitUntilDone(*c, a.body["id"], std::chrono::seconds(60));
    EXPECT_EQ(r["state"], "refused");
    EXPECT_EQ(r["reason"], "the re-run took longer than 2 s");
}

// A TEST_P body runs only through an instantiation, so without this line none of the tests above
// would run.
INSTANTIATE_ON_BOTH_ENGINES(VerificationTest);
}  // namespace
