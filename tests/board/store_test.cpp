// The store's queue and boards on both engines, driven directly: the order
// replays are claimed in, leases, and what a board ranks.
#include "board/store.h"

#include "tests/board/board_fixture.h"

namespace {
using StoreTest = BoardTest;

struct Fixture {
    std::unique_ptr<Database> db;
    Store store;
    explicit Fixture(const std::string& where) : db(OpenDatabase(where)), store(*db) {}

    std::string Add(const std::string& player, int32_t claim, int64_t received,
                    const std::string& version = "1.0.0", uint32_t seed = 7) {
        Upload u;
        u.id = "r" + std::to_string(++count);
        u.player = player;
        u.header.version = version;
        u.header.claimedScore = claim;
        u.header.randomState = seed;
        u.bytes = {1, 2, 3};
        u.received = u.finished = received;
        ReplayRecord ignored;
        EXPECT_TRUE(store.AddReplay(u, &ignored));
        return u.id;
    }
    // Claims the next replay and gives it the score and hash.
    std::string Verify(int64_t score, const std::string& hash, int64_t now = 1000) {
        const auto claim = store.ClaimNext({"1.0.0", "0.9"}, now, now + 60);
        EXPECT_TRUE(claim.has_value());
        if (!claim) return "";
        Verdict v;
        v.verified = v.rerun = true;
        v.score = score;
        v.frames = 100;
        v.hash = hash;
        EXPECT_TRUE(store.Finish(*claim, v));
        return claim->id;
    }
    int count = 0;
};

TEST_P(StoreTest, TheHighestClaimIsClaimedFirstAndALeaseKeepsItUntilItRunsOut) {
    Fixture f(NewDatabase());
    const std::string p = f.store.AddPlayer("Queue").id;
    const std::string low = f.Add(p, 100, 10), high = f.Add(p, 900, 20), mid = f.Add(p, 500, 5),
                      tieLater = f.Add(p, 500, 30), other = f.Add(p, 999, 1, "2.0");
    std::vector<std::string> order;
    std::vector<Claim> claims;
    while (auto c = f.store.ClaimNext({"1.0.0"}, 1000, 1060)) {
        order.push_back(c->id);
        claims.push_back(*c);
    }
    EXPECT_EQ(order, (std::vector<std::string>{high, mid, tieLater, low}))
        << "the other version's replay waits for its own verifier";
    // The lease runs out: another verifier takes the replay; the first one's result is dropped.
    const auto again = f.store.ClaimNext({"1.0.0"}, 1061, 1120);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->id, high);
    Verdict v;
    v.verified = v.rerun = true;
    v.score = 1;
    v.hash = "0000000000000001";
    EXPECT_FALSE(f.store.Finish(claims[0], v)) << "a lost lease writes nothing";
    EXPECT_TRUE(f.store.Finish(*again, v));
    EXPECT_FALSE(f.store.Finish(*again, v)) << "and a result is written once";
    EXPECT_EQ(f.store.ReplayState(high)->state, "verified");
    // Three runs that never finished: refused, not claimed a fourth time.
    for (int64_t at : {1200, 1300}) EXPECT_EQ(f.store.ClaimNext({"1.0.0"}, at, at + 60)->id, mid);
    EXPECT_EQ(f.store.ClaimNext({"1.0.0"}, 1400, 1460)->id, tieLater);
    EXPECT_EQ(f.store.ReplayState(mid)->state, "refused");
    EXPECT_EQ(f.store.ReplayState(mid)->reason,
              "the re-run never finished: its verifier stopped three times");
    EXPECT_EQ(f.store.ReplayState(low)->state, "verifying");
    EXPECT_EQ(f.store.ReplayState(other)->state, "queued");
}

TEST_P(StoreTest, ABoardRanksEachPlayersBestOnceAndEachGameOnce) {
    Fixture f(NewDatabase());
    const std::string a = f.store.AddPlayer("Ann").id, b = f.store.AddPlayer("Bob").id,
                      c = f.store.AddPlayer("Cy").id;
    // Claims decide the order of verification: a's 300 first, then b's, ...
    f.Add(a, 90, 100);              // a: 300 finished at 100
    f.Add(a, 80, 200);              // a: 300 again later: the earlier stays
    f.Add(b, 70, 150);              // b: 300 at 150: after a's, the tie to the earlier
    f.Add(c, 60, 120);              // c: the same game as a's first: no entry of its own
    f.Add(c, 50, 130, "1.0.0", 8);  // c: 200 from another start
    f.Add(b, 40, 160, "0.9");       // b: another version
    const std::string aFirst = f.Verify(300, "00000000000000aa");
    f.Verify(300, "00000000000000ab");
    f.Verify(300, "00000000000000bb");
    f.Verify(300, "00000000000000aa");
    f.Verify(200, "00000000000000cc");
    f.Verify(999, "00000000000000b9");
    BoardWindow all;
    all.version = "1.0.0";
    std::vector<BoardEntry> e = f.store.Board(all, 1, 100);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].replay, aFirst);
    EXPECT_EQ(e[1].name, "Bob");
    EXPECT_EQ(e[2].name, "Cy");
    EXPECT_EQ(e[2].score, 200);
    EXPECT_EQ(e[2].rank, 3);
    BoardWindow day = all;
    day.seed = 8;
    e = f.store.Board(day, 1, 100);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].name, "Cy");
    BoardWindow later = all;
    later.from = 140;
    e = f.store.Board(later, 1, 100);
    ASSERT_EQ(e.size(), 2u) << "Ann's game of 200 and Bob's of 150";
    EXPECT_EQ(e[0].name, "Bob");
    all.version = "0.9";
    ASSERT_EQ(f.store.Board(all, 1, 100).size(), 1u);
    all.version = "1.0.0";
    EXPECT_TRUE(f.store.Hide(aFirst));
    e = f.store.Board(all, 1, 100);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "Bob") << "the tie goes to the earlier: Bob's 300 at 150";
    EXPECT_EQ(e[1].name, "Ann");
    EXPECT_EQ(e[1].finished, 200) << "Ann's other game of 300 now";
    EXPECT_EQ(e[2].name, "Cy") << "Cy's copy of the hidden game is the same game: still none";
    EXPECT_EQ(f.store.Around(all, c, 1).size(), 2u);
    EXPECT_TRUE(f.store.Around(all, "0000000000000000", 1).empty());
}

INSTANTIATE_ON_BOTH_ENGINES(StoreTest);
}  // namespace
