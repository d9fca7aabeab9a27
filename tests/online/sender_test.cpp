// The sender's state machine on a clock of the test's and a board the test
// answers for: the order of its exchanges, what leaves the outbox and when,
// the backoff, Retry-After, the key, and a start from what the disk holds.
// The outbox, the key and the copy of the tables are real files in a
// folder of the test's own.
#include "online/sender.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "online/key_file.h"
#include "online/outbox.h"
#include "online/view_copy.h"
#include "testing/temp_folder.h"

namespace {
// Every expected URL is built as this text plus a path that begins with a slash, so it must not
// end in one itself.
const std::string Board = "http://board.test";
// The board's id for an upload: 64 characters. One id stands for every game the fake takes, so
// tests tell uploads apart by their bodies, not by id.
const std::string ReplayId(64, 'c');
// Used both in the registration's answer and in the player's row of the tables, so the two must
// stay the same for a row to count as the player's own.
const std::string PlayerId = "00112233aabbccdd";

// The board, as the test answers for it: every request is kept, and the
// answer is the test's function of it.
struct FakeBoard {
    // Kept in the order the requests were started. Tests clear it between runs, so counts such as
    // Uploads().size() cover only what came since.
    std::vector<HttpRequest> asked;
    // Called when a request starts, not when it is polled. A test that changes it between steps
    // therefore affects the next request, while one already started keeps its answer.
    std::function<HttpAnswer(const HttpRequest&)> answer;
    // True from a start until the poll that hands the answer over.
    bool pending = false;
    HttpAnswer current;
};
// The fake HTTP functions take no context argument, so they reach the running test's board through
// this pointer. SetUp sets it before any step, and it must not be null when a request starts.
FakeBoard* board = nullptr;

// The request is recorded before it is answered, and the start itself always succeeds. A lost
// network is shown by the answer instead, as with NoNetwork.
bool FakeStart(const HttpRequest& r) {
    board->asked.push_back(r);
    board->current = board->answer(r);
    board->pending = true;
    return true;
}
// Gives each answer once: the first poll after a start returns it, and further polls return false
// until another request starts. An exchange takes no time on the test's clock, so the waits
// measured below are the sender's own.
bool FakePoll(HttpAnswer* a) {
    if (!board->pending) return false;
    board->pending = false;
    *a = board->current;
    return true;
}
void FakeCancel() {}
const HttpCalls FakeHttp{FakeStart, FakePoll, FakeCancel};
int64_t FixedWallClock() {
    return 1766138400;  // 2025-12-19 10:00 UTC
}

// Matches the whole URL, so "/v1/replays/" plus an id does not match the same path with "/file"
// after it. Wrapping the method in a std::string makes the comparison one of characters, not of
// pointers.
bool Is(const HttpRequest& r, const char* method, const std::string& path) {
    return r.method == std::string(method) && r.url == Board + path;
}
// Questions about a replay's verdict are GETs on longer paths, so they are not counted as uploads.
bool IsUpload(const HttpRequest& r) {
    return Is(r, "POST", "/v1/replays");
}

// The body is passed on as it stands and need not be JSON: the tests also send HTML, empty text
// and a replay's bytes through here. The retryAfter value is in seconds, as 120 is expected to
// give a wait of 120000 ms.
HttpAnswer Json(int status, const std::string& body, int retryAfter = 0) {
    return {status, body, retryAfter, ""};
}
// Status 0 stands for an exchange that got no HTTP answer at all; the last field then holds the
// reason.
const HttpAnswer NoNetwork{0, "", 0, "no network"};

// The name goes into the JSON without escaping, so it must hold no quotes or backslashes.
std::string Registered(const std::string& name = "Tester") {
    return R"({"id":")" + PlayerId + R"(","key":"secret-key-0123456789","name":")" + name + "\"}";
}
std::string Queued() {
    return R"({"id":")" + ReplayId + R"(","state":"queued"})";
}

// A board that registers, takes uploads and knows no tables (404).
HttpAnswer HappyBoard(const HttpRequest& r) {
    if (Is(r, "POST", "/v1/players")) return Json(201, Registered());
    if (IsUpload(r)) return Json(202, Queued());
    // The verdict stays "queued" however often it is asked for, so a sent game's check remains on
    // disk and tests can count it.
    if (Is(r, "GET", "/v1/replays/" + ReplayId))
        return Json(200,
                    R"({"state":"queued","reason":"","score":null,"frames":null,"hash":null})");
    return Json(404, R"({"error":"no such thing"})");
}

// The sender is driven through free functions and a shared mailbox, so its state outlives one
// fixture. Each test has a folder and a fake board of its own, and calls Begin to start the sender
// from those files.
class SenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        board = &fake;
        fake.answer = HappyBoard;
        SetSenderHttp(&FakeHttp);
        SetSenderWallClock(FixedWallClock);
        outbox = (folder.path() / "data" / "outbox").string();
        keyPath = (folder.path() / "board.key").string();
        // Only the parent folder is made here. The first Put has to create the outbox itself,
        // which also lets a test remove the whole outbox and start over. The key lies outside it
        // and survives that.
        std::filesystem::create_directories(folder.path() / "data");
        std::filesystem::permissions(folder.path() / "data", std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        // The fake board is a member and dies with the fixture, so the sender's hooks and the
        // pointer to it are taken back first. Left in place, they would lead a later step to a
        // destroyed object.
        SetSenderHttp(nullptr);
        SetSenderWallClock(nullptr);
        board = nullptr;
    }
    // A second call within a test stands for a new run of the program: the same settings and
    // files, with the sender's state in memory started afresh.
    void Begin(int64_t now = 0) { SenderBegin({Board, "Tester", keyPath, outbox}, now); }
    // Steps while the sender has more to do at once; what it wants next.
    int64_t RunAt(int64_t now) {
        // SenderStep returns the time at which it wants to be called next; a time not after now
        // means there is more to do at once. The limit of 200 steps turns a sender that never
        // settles into a failed test instead of a hang.
        for (int i = 0; i < 200; ++i) {
            const int64_t next = SenderStep(now);
            if (next > now) return next;
        }
        ADD_FAILURE() << "the sender never settled at " << now;
        return now;
    }
    void Put(int64_t finishedAt, const std::string& bytes) {
        // A failed assertion here returns from Put alone. The test is marked as failed but its
        // body runs on.
        ASSERT_TRUE(OutboxPut(outbox, {bytes.begin(), bytes.end()}, finishedAt));
    }
    // Counts the files on disk, not what the sender remembers, so it shows what a new run would
    // find.
    size_t Waiting() { return OutboxGames(outbox).size(); }
    std::vector<HttpRequest> Uploads() {
        std::vector<HttpRequest> out;
        for (const HttpRequest& r : fake.asked)
            if (IsUpload(r)) out.push_back(r);
        return out;
    }
    std::string UploadBody(size_t i) {
        const std::vector<HttpRequest> uploads = Uploads();
        // An upload that was not made gives an empty text, so the comparison in the test fails
        // without reading past the end.
        return i < uploads.size() ? std::string(uploads[i].body.begin(), uploads[i].body.end())
                                  : "";
    }
    // Takes the notices out under the mailbox's lock and sets the count to zero, so each call
    // returns only those added since the one before. Tests also call it just to discard old ones.
    std::vector<std::string> Notices() {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        std::vector<std::string> out;
        for (int i = 0; i < box.noticeCount; ++i) out.push_back(box.notices[i]);
        box.noticeCount = 0;
        return out;
    }

    TempFolder folder{TempFolder::Stay};
    FakeBoard fake;
    std::string outbox, keyPath;
};

TEST_F(SenderTest, TheFirstGameRegistersTheNameKeepsTheKeyPrivateAndIsSentOnce) {
    Put(100, "first game");
    Begin();
    RunAt(0);
    ASSERT_GE(fake.asked.size(), 2u);
    // The tables are asked first, then the outbox's registration and upload.
    std::vector<HttpRequest> posts;
    // The requests for the tables are GETs, so keeping the POSTs alone leaves the registration and
    // the upload in their order.
    for (const HttpRequest& r : fake.asked)
        if (r.method == std::string("POST")) posts.push_back(r);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_TRUE(Is(posts[0], "POST", "/v1/players"));
    EXPECT_EQ(std::string(posts[0].body.begin(), posts[0].body.end()), R"({"name":"Tester"})");
    EXPECT_TRUE(IsUpload(posts[1]));
    EXPECT_EQ(posts[1].bearer, "secret-key-0123456789");
    EXPECT_EQ(UploadBody(0), "first game");
    EXPECT_EQ(Waiting(), 0u) << "a game the board took stays in the outbox";
    ASSERT_EQ(OutboxChecks(outbox).size(), 1u);
    EXPECT_EQ(OutboxChecks(outbox)[0].id, ReplayId);

    struct stat info;
    ASSERT_EQ(stat(keyPath.c_str(), &info), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    PlayerKey key;
    ASSERT_TRUE(ReadKeyFile(keyPath, &key));
    EXPECT_EQ(key.board, Board);
    EXPECT_EQ(key.id, PlayerId);

    // The next run has the key: a new game is sent without a registration.
    fake.asked.clear();
    Put(200, "second game");
    Begin(1000000);
    RunAt(1000000);
    for (const HttpRequest& r : fake.asked) EXPECT_FALSE(Is(r, "POST", "/v1/players"));
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Uploads()[0].bearer, "secret-key-0123456789");
}

// Both names are kept because they serve different ends: "asked" is the name in the settings,
// which a key is matched against at a later start, and "name" is what the board calls the player.
// Matching on the tagged name would make the key seem to belong to someone else.
TEST_F(SenderTest, ATakenNameIsKeptAsTheBoardTaggedIt) {
    fake.answer = [](const HttpRequest& r) {
        if (Is(r, "POST", "/v1/players")) return Json(201, Registered("Tester#4821"));
        return HappyBoard(r);
    };
    Put(100, "game");
    Begin();
    RunAt(0);
    PlayerKey key;
    ASSERT_TRUE(ReadKeyFile(keyPath, &key));
    EXPECT_EQ(key.name, "Tester#4821");
    EXPECT_EQ(key.asked, "Tester");
}

// What each answer to an upload does with the game, and when the outbox is
// tried again.
TEST_F(SenderTest, AnUploadsAnswerDecidesWhetherTheGameLeavesTheOutbox) {
    // A notice also means a refusal here, so the same field decides whether the stored best is
    // expected to be dropped.
    struct Case {
        const char* what;
        HttpAnswer answer;
        bool leaves;
        const char* notice;    // a part of it, or null for none
        int64_t againAfterMs;  // the next upload's wait, for a game that stays
    } cases[] = {
        {"queued", Json(202, Queued()), true, nullptr, 0},
        {"sent before", Json(200, R"({"id":")" + ReplayId + R"(","state":"verified"})"), true,
         nullptr, 0},
        {"not a replay", Json(400, R"({"error":"not a replay file"})"), true,
         "was refused: not a replay file", 0},
        {"too large", Json(413, R"({"error":"a replay is at most 64 KiB"})"), true,
         "at most 64 KiB", 0},
        {"a forger's key", Json(403, R"({"error":"this key sent forged games"})"), true, "forged",
         0},
        {"no network", NoNetwork, false, nullptr, BackoffFirstMs},
        {"a server fault", Json(500, "oops"), false, nullptr, BackoffFirstMs},
        {"no such path", Json(404, "<html/>"), false, nullptr, BackoffFirstMs},
        {"a redirect", Json(302, ""), false, nullptr, BackoffFirstMs},
        {"taken, with garbage", Json(202, "<html>queued!</html>"), false, nullptr, BackoffFirstMs},
        {"taken, with a wrong id", Json(202, R"({"id":"../x","state":"queued"})"), false, nullptr,
         BackoffFirstMs},
        {"too many", Json(429, R"({"error":"slow down"})", 120), false, nullptr, 120000},
        {"busy", Json(503, "", 2), false, nullptr, BackoffFirstMs},
    };
    // Each case starts from an empty outbox, a fitting key and a best of 700, so that nothing left
    // by the case before it changes the result. With the key on disk, the first POST is the
    // upload.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(outbox);
        fake.asked.clear();
        WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "secret-key-0123456789", "Tester"});
        // The lambda below refers to this local, so it is valid for this pass only. The next pass
        // installs its own before it steps the sender again.
        const HttpAnswer answer = c.answer;
        fake.answer = [&](const HttpRequest& r) { return IsUpload(r) ? answer : HappyBoard(r); };
        Put(100, "the game");
        ASSERT_TRUE(OutboxSetBest(outbox, Board, "Tester", 700));
        Begin();
        Notices();
        RunAt(0);
        ASSERT_EQ(Uploads().size(), 1u);
        int32_t best = 0;
        // Both sides are true or false together: without a notice the best must still be there,
        // and with one it must be gone.
        EXPECT_EQ(OutboxBest(outbox, Board, "Tester", &best), c.notice == nullptr)
            << "a refusal leaves the best offered, or another answer drops it";
        EXPECT_EQ(Waiting(), c.leaves ? 0u : 1u);
        const std::vector<std::string> notices = Notices();
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find("Your game of "), std::string::npos) << notices[0];
            EXPECT_NE(notices[0].find(c.notice), std::string::npos) << notices[0];
        } else {
            EXPECT_TRUE(notices.empty()) << notices[0];
        }
        // The upload was made at 0, so the wait ends exactly at againAfterMs. Retry-After counts
        // only when it is longer than the backoff: 120 s gives 120000 ms, but the 2 s of the busy
        // board still give BackoffFirstMs.
        if (!c.leaves) {
            RunAt(c.againAfterMs - 1);
            EXPECT_EQ(Uploads().size(), 1u) << "sent again before its wait was over";
            RunAt(c.againAfterMs);
            EXPECT_EQ(Uploads().size(), 2u) << "not sent again once its wait was over";
        }
    }
}

TEST_F(SenderTest, FailuresBackOffFromFiveSecondsDoublingToTenMinutes) {
    fake.answer = [](const HttpRequest&) { return NoNetwork; };
    WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "secret-key-0123456789", "Tester"});
    Put(100, "the game");
    Begin();
    std::vector<int64_t> at;
    // The clock moves a second at a time, so an attempt is noted at the first whole second on
    // which it is due. The loop ends before the attempt due at 3035000, which is left for the last
    // part of the test.
    for (int64_t now = 0; now <= 3000000; now += 1000) {
        const size_t before = Uploads().size();
        RunAt(now);
        if (Uploads().size() > before) at.push_back(now);
    }
    // The gaps are 5, 10, 20, 40, 80, 160 and 320 s. The next doubling would be 640 s, which the
    // limit cuts to 600, and it stays there: 635 + 600 = 1235, then 1835 and 2435.
    const std::vector<int64_t> expected{0,      5000,   15000,   35000,   75000,  155000,
                                        315000, 635000, 1235000, 1835000, 2435000};
    EXPECT_EQ(at, expected);
    EXPECT_EQ(Waiting(), 1u);

    // The board back: the game goes at the next attempt, and the pace is
    // the first one again.
    fake.answer = HappyBoard;
    // The last failure was at 2435000, and the longest wait of 600000 ms ends here.
    RunAt(3035000);
    EXPECT_EQ(Waiting(), 0u);
}

// The games are put in an order that is not that of their finish times, so sending them as they
// were added would fail the test.
TEST_F(SenderTest, TheOldestGameGoesFirstAndAStartAfterACrashSendsWhatTheDiskHolds) {
    WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "secret-key-0123456789", "Tester"});
    Put(300, "newest");
    Put(100, "oldest");
    Put(200, "middle");
    // The first upload is answered, then the process is gone before the next.
    int answered = 0;
    fake.answer = [&](const HttpRequest& r) {
        // The first upload is taken and each later one finds no network, which leaves "middle" and
        // "newest" on disk.
        if (IsUpload(r)) return ++answered == 1 ? Json(202, Queued()) : NoNetwork;
        return HappyBoard(r);
    };
    Begin();
    RunAt(0);
    ASSERT_GE(Uploads().size(), 2u);
    EXPECT_EQ(UploadBody(0), "oldest");
    EXPECT_EQ(UploadBody(1), "middle");
    EXPECT_EQ(Waiting(), 2u);

    // A new run: the sender's state starts from the files alone.
    fake.asked.clear();
    fake.answer = HappyBoard;
    // In the old run the failure at 0 would hold the outbox back until 5000. Uploads already at 50
    // show that the wait is not carried into a new run.
    Begin(50);
    RunAt(50);
    ASSERT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(UploadBody(0), "middle");
    EXPECT_EQ(UploadBody(1), "newest");
    EXPECT_EQ(Waiting(), 0u);
    // All three answers gave the same replay id, yet there are three checks, since a check is
    // filed under its game's name.
    EXPECT_EQ(OutboxChecks(outbox).size(), 3u);
}

TEST_F(SenderTest, ARefusalFoundLaterIsToldOnceAndAVerifiedGameIsHeardOfNoMore) {
    ASSERT_TRUE(OutboxSetBest(outbox, Board, "Tester", 5000));
    // The fake's answer reads this variable by reference, so assigning to it later changes the
    // verdict from the next request on.
    std::string verdict =
        R"({"state":"queued","reason":"","score":null,"frames":null,"hash":null})";
    fake.answer = [&](const HttpRequest& r) {
        if (Is(r, "GET", "/v1/replays/" + ReplayId)) return Json(200, verdict);
        return HappyBoard(r);
    };
    Put(100, "the game");
    Begin();
    RunAt(0);
    ASSERT_EQ(OutboxChecks(outbox).size(), 1u);
    // Asked at a gentle pace: 5 s after, then 10 s after that.
    const auto verdicts = [&] {
        int n = 0;
        for (const HttpRequest& r : fake.asked) n += Is(r, "GET", "/v1/replays/" + ReplayId);
        return n;
    };
    RunAt(VerdictFirstMs - 1);
    EXPECT_EQ(verdicts(), 0);
    RunAt(VerdictFirstMs);
    EXPECT_EQ(verdicts(), 1);
    // The first question came at 5 s and the next wait is twice as long, so the second is due at 5
    // + 10 = 15 s. One millisecond earlier there must still be only one.
    RunAt(VerdictFirstMs + 2 * VerdictFirstMs - 1);
    EXPECT_EQ(verdicts(), 1);
    verdict = R"({"state":"refused","reason":"the re-run differs from frame 812","score":null,)"
              R"("frames":null,"hash":null})";
    RunAt(VerdictFirstMs + 2 * VerdictFirstMs);
    EXPECT_EQ(verdicts(), 2);
    const std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("was refused: the re-run differs from frame 812"), std::string::npos)
        << notices[0];
    EXPECT_TRUE(OutboxChecks(outbox).empty());
    int32_t best = 0;
    // The best was set to 5000 before the game was sent. If it outlived the refusal, later games
    // below that score would be held back by a result the board does not count.
    EXPECT_FALSE(OutboxBest(outbox, Board, "Tester", &best))
        << "the refused game's score still bars the next game: " << best;
    RunAt(10 * 60 * 1000);
    EXPECT_EQ(verdicts(), 2) << "a refusal was asked about again";
    EXPECT_TRUE(Notices().empty());
}

TEST_F(SenderTest, ARefusedNameStopsTheOutboxAndAForgottenKeyIsMadeAgain) {
    fake.answer = [](const HttpRequest& r) {
        if (Is(r, "POST", "/v1/players")) return Json(400, R"({"error":"a name has no #"})");
        return HappyBoard(r);
    };
    Put(100, "the game");
    Begin();
    RunAt(0);
    std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("a name has no #"), std::string::npos) << notices[0];
    // An hour is well past the longest backoff of ten minutes, so a game still unsent shows that
    // the outbox has stopped and is not merely waiting. The game itself is kept.
    RunAt(3600000);
    EXPECT_TRUE(Uploads().empty());
    EXPECT_EQ(Waiting(), 1u);

    // A key the board has forgotten (401): a new registration, then the game.
    fake.asked.clear();
    WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "forgotten-key-0123456789", "Tester"});
    fake.answer = [](const HttpRequest& r) {
        // The answer depends on the key sent, so the same game is turned away with the old key and
        // taken with the new one.
        if (IsUpload(r) && r.bearer == "forgotten-key-0123456789")
            return Json(401, R"({"error":"no key"})");
        return HappyBoard(r);
    };
    Begin();
    // The test does not fix how soon the sender tries again after the 401; it allows up to a
    // minute and stops once the game has gone.
    for (int64_t now = 0; now <= 60000 && Waiting() > 0; now += 1000) RunAt(now);
    EXPECT_EQ(Waiting(), 0u);
    ASSERT_EQ(Uploads().size(), 2u);
    EXPECT_EQ(Uploads()[1].bearer, "secret-key-0123456789");
}

// Builds a table of two rows: a stranger's in front and the player's own second, known by
// PlayerId. The name is inserted without escaping.
std::string Entries(const std::string& ownName, int ownScore) {
    const std::string replay(64, 'e');
    return R"({"entries":[{"rank":1,"player":"ffffffffffffffff","name":"Best","score":5000,)"
           R"("frames":3000,"replay":")" +
           replay + R"("},{"rank":2,"player":")" + PlayerId + R"(","name":")" + ownName +
           R"(","score":)" + std::to_string(ownScore) + R"(,"frames":2000,"replay":")" + replay +
           R"("}]})";
}

HttpAnswer TablesBoard(const HttpRequest& r) {
    // Answers the tables and the rows around the player alike, since both have this text in their
    // URLs. Each table therefore shows the same two rows.
    if (r.url.find("/v1/boards/") != std::string::npos) return Json(200, Entries("Tester", 1234));
    if (Is(r, "GET", "/v1/day"))
        return Json(200, R"({"day":"2025-12-19","seed":77,"version":"1.0.0"})");
    return HappyBoard(r);
}

TEST_F(SenderTest, ARefreshFillsTheViewAndItsCopyIsShownAtTheNextStart) {
    WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "secret-key-0123456789", "Tester"});
    fake.answer = TablesBoard;
    Begin();
    RunAt(0);
    // The three tables, the player's rows around each, the day's game.
    EXPECT_EQ(fake.asked.size(), 7u);
    BoardView view;
    {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        // The view is copied under the lock and checked after it is released. No test holds the
        // lock while stepping the sender, as std::mutex is not recursive and a step that took it
        // would block for ever.
        view = box.view;
    }
    for (int t = 0; t < BoardTableCount; ++t) {
        EXPECT_EQ(view.rows[t], 2) << BoardTablePaths[t];
        EXPECT_STREQ(view.row[t][0].name, "Best");
        ASSERT_TRUE(view.hasOwn[t]);
        EXPECT_EQ(view.own[t].score, 1234);
        EXPECT_TRUE(view.own[t].own);
    }
    EXPECT_TRUE(view.dayKnown);
    EXPECT_EQ(view.daySeed, 77u);
    EXPECT_STREQ(view.dayName, "2025-12-19");
    EXPECT_FALSE(view.refreshing);
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(std::string(view.status).rfind("Updated ", 0), 0u) << view.status;

    // The next start, offline: the copy at once, and the refresh says so.
    fake.asked.clear();
    fake.answer = [](const HttpRequest&) { return NoNetwork; };
    Begin();
    {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        // No step has run since Begin, so these rows can only come from the copy on disk.
        EXPECT_EQ(box.view.rows[BoardWeek], 2);
        EXPECT_EQ(box.view.own[BoardDay].score, 1234);
        EXPECT_EQ(box.view.daySeed, 77u);
    }
    const uint32_t before = Mailbox().view.generation;
    RunAt(0);
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    // A refresh that fails must still raise the generation, as the status text has changed even
    // though the rows have not.
    EXPECT_GT(box.view.generation, before);
    EXPECT_EQ(std::string(box.view.status).rfind("No network - the copy of ", 0), 0u)
        << box.view.status;
    EXPECT_EQ(box.view.rows[BoardAllTime], 2) << "a failed refresh dropped the copy";
}

TEST_F(SenderTest, AnotherBoardsCopyIsNotShown) {
    WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "secret-key-0123456789", "Tester"});
    fake.answer = TablesBoard;
    Begin();
    RunAt(0);
    // Only the board's address differs from the run before; the folder and the name are the same.
    // No step follows, so rows in the view would have to come from the stored copy.
    SenderBegin({"http://other.test", "Tester", keyPath, outbox}, 0);
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    EXPECT_EQ(box.view.rows[BoardAllTime], 0);
    EXPECT_FALSE(box.view.dayKnown);
}

TEST_F(SenderTest, AGarbledTableEndsTheRefreshWithItsReasonAndKeepsWhatCameBefore) {
    // The week's table is asked for after the one of all time, so the first is already in the view
    // when the refresh breaks off.
    fake.answer = [](const HttpRequest& r) {
        if (r.url.find("/v1/boards/week") != std::string::npos)
            return Json(200, "<html>week</html>");
        return TablesBoard(r);
    };
    Begin();
    RunAt(0);
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    EXPECT_EQ(box.view.rows[BoardAllTime], 2);
    EXPECT_EQ(box.view.rows[BoardWeek], 0);
    EXPECT_FALSE(box.view.refreshing);
    EXPECT_NE(std::string(box.view.status).find("not JSON"), std::string::npos) << box.view.status;
}

TEST_F(SenderTest, AReplayToWatchGoesBeforeTheOutboxAndComesBackWhole) {
    WriteKeyFile(keyPath, {Board, "Tester", PlayerId, "secret-key-0123456789", "Tester"});
    const std::string file = "the replay's bytes";
    fake.answer = [&](const HttpRequest& r) {
        if (Is(r, "GET", "/v1/replays/" + ReplayId + "/file")) return Json(200, file);
        return HappyBoard(r);
    };
    Put(100, "a game to send");
    Begin();
    {
        SenderMailbox& box = Mailbox();
        std::lock_guard<std::mutex> hold(box.lock);
        // 65 bytes are the id's 64 characters and the null that ends it.
        std::memcpy(box.fetchId, ReplayId.c_str(), 65);
        // The id, the flag and the state are set under one hold of the lock, so a reader that
        // takes it sees the request complete or not at all.
        box.fetchAsked = true;
        box.fetchState = BoardFetchState::Waiting;
    }
    // Single steps are used instead of RunAt, which would go on to the other work. The first step
    // starts the download, and the second polls its answer and puts the bytes in the mailbox.
    SenderStep(0);
    ASSERT_EQ(fake.asked.size(), 1u);
    EXPECT_TRUE(Is(fake.asked[0], "GET", "/v1/replays/" + ReplayId + "/file"));
    SenderStep(0);
    SenderMailbox& box = Mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    EXPECT_EQ(box.fetchState, BoardFetchState::Ready);
    EXPECT_EQ(std::string(box.fetched.begin(), box.fetched.end()), file);
}
}  // namespace
