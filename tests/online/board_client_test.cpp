// The game's side of the board on the desktop: the sender's own thread
// against a board the test answers for (each exchange blocks as a real one
// does, until it is answered or cancelled), the game's calls from this
// thread, and the real outbox and key in folders of the test's. Run under
// ThreadSanitizer too (label "threads").
#include "online/board_client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/board_requests.h"
#include "online/outbox.h"
#include "online/sender.h"
#include "platform/data_folder.h"
#include "platform/file_read.h"
#include "testing/temp_folder.h"

namespace {
// Without a slash at its end: Answer cuts this many characters off each url to get the path, so
// each request has to start with exactly this text.
const std::string Board = "http://board.test";
const std::string ReplayId(64, 'c');

// The board, as the test answers for it, on the sender's thread.
struct BlockingBoard {
    // Held for the fields that both threads touch while exchanges run. replayFile is the
    // exception: SetUp fills it before the board is configured, and Answer reads it without the
    // lock.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> asked;  // "METHOD url"
    bool holdUploads = false;        // an upload waits until cancelled
    bool inUpload = false;
    // Set by Cancel and never cleared. Each test has a fixture, and so a BlockingBoard, of its
    // own, so the flag does not reach the next test.
    bool cancelled = false;
    std::vector<unsigned char> replayFile;
    HttpAnswer answer;
    // True from the end of Start until Poll takes the answer, so each answer is handed out once.
    bool ready = false;
};
// The three calls are plain functions and carry no state, so they find the running test's board
// here. It is set from SetUp until the sender has been shut down in TearDown.
BlockingBoard* board = nullptr;

// Answers by path alone; the method is not looked at. The player's id in the table is the one the
// registration gives out, so the entry is the player's own.
HttpAnswer Answer(const HttpRequest& r) {
    const std::string url = r.url.substr(Board.size());
    if (url == "/v1/players")
        return {201, R"({"id":"00112233aabbccdd","key":"thread-key-0123456789","name":"Tester"})",
                0, ""};
    if (url == "/v1/replays")
        return {202, R"({"id":")" + ReplayId + R"(","state":"queued"})", 0, ""};
    if (url == "/v1/replays/" + ReplayId + "/file")
        return {200, std::string(board->replayFile.begin(), board->replayFile.end()), 0, ""};
    // rfind from position 0 is a test for a prefix: every table, whatever its name, gets the same
    // single entry.
    if (url.rfind("/v1/boards/", 0) == 0)
        return {200,
                R"({"entries":[{"rank":1,"player":"00112233aabbccdd","name":"Tester",)"
                R"("score":77,"frames":100,"replay":")" +
                    ReplayId + R"("}]})",
                0, ""};
    if (url == "/v1/day") return {200, R"({"day":"2026-12-19","seed":99})", 0, ""};
    return {404, "", 0, ""};
}

// Runs the whole exchange before it returns, as the desktop's does, and leaves the answer for
// Poll. The request is noted first, so a test can see it while the exchange is still held.
bool Start(const HttpRequest& r) {
    std::unique_lock<std::mutex> hold(board->lock);
    board->asked.push_back(std::string(r.method) + " " + r.url);
    board->changed.notify_all();
    if (board->holdUploads && r.url == Board + "/v1/replays") {
        board->inUpload = true;
        board->changed.notify_all();
        // As a blocking exchange does: until cancelled (or a minute, and then it failed).
        board->changed.wait_for(hold, std::chrono::minutes(1), [] { return board->cancelled; });
        board->inUpload = false;
        board->answer = {0, "", 0, "cancelled"};
    } else {
        // The answer is put together without the lock, so the test's thread is not kept waiting,
        // and the lock is taken again before answer and ready are written.
        hold.unlock();
        const HttpAnswer a = Answer(r);
        hold.lock();
        board->answer = a;
    }
    board->ready = true;
    return true;
}
bool Poll(HttpAnswer* a) {
    std::lock_guard<std::mutex> hold(board->lock);
    if (!board->ready) return false;
    board->ready = false;
    *a = board->answer;
    return true;
}
void Cancel() {
    std::lock_guard<std::mutex> hold(board->lock);
    board->cancelled = true;
    board->changed.notify_all();
}
const HttpCalls BlockingHttp{Start, Poll, Cancel};

std::vector<unsigned char> KeptGame() {
    std::vector<unsigned char> bytes;
    // EXPECT, as gtest's ASSERT works only in functions that return nothing. After a failed read
    // the decoding in SetUp is what stops the test.
    EXPECT_EQ(ReadWholeFile(TOBBLE_KEPT_REPLAYS "/game1.replay", 1 << 20, &bytes), FileRead::Done);
    return bytes;
}

Replay replay;  // large: one for the tests

class BoardClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the sender is given the calls below, since each of them goes through this
        // pointer.
        board = &fake;
        fake.replayFile = KeptGame();
        ASSERT_EQ(DecodeReplay(fake.replayFile.data(), fake.replayFile.size(), &replay),
                  ReplayFault::None);
        const std::filesystem::path root = folder.path();
        // The settings and the outbox are looked up through these two variables, so they are set
        // before the first call to the board. The data folder is only named, not made: one test
        // checks that no outbox appears in it.
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        std::filesystem::create_directories(root / "config" / "tobble");
        std::filesystem::permissions(root / "config" / "tobble", std::filesystem::perms::owner_all);
        SetSenderHttp(&BlockingHttp);
    }
    void TearDown() override {
        // The shutdown comes first: the sender's thread uses the calls and the pointer cleared
        // below, and an exchange still running would go through a null board.
        BoardShutdown();
        SetSenderHttp(nullptr);
        board = nullptr;
    }
    // Polls as the frame loop does until test holds or the deadline passes.
    template <typename Test>
    bool PollUntil(Test test, std::chrono::seconds deadline = std::chrono::seconds(60)) {
        // A steady clock, so a change of the system's time neither cuts the wait short nor
        // stretches it. BoardPoll runs before each check, so the check sees the newest state.
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            BoardPoll();
            if (test()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    size_t Asked(const std::string& what) {
        std::lock_guard<std::mutex> hold(fake.lock);
        size_t n = 0;
        // Counts exact matches of method and url, each comparison adding 0 or 1. A doubled slash
        // or a stray space in the url would leave the count at 0.
        for (const std::string& a : fake.asked) n += a == what;
        return n;
    }

    TempFolder folder{TempFolder::Stay};
    BlockingBoard fake;
};

TEST_F(BoardClientTest, AFinishedGameIsSentFromTheSendersThreadWhileTheGamePolls) {
    // The spaces and the last slash must be trimmed away: Answer cuts the length of Board off each
    // url, and the upload is counted under Board + "/v1/replays".
    BoardConfigure(" " + Board + "/ ", " Tester ");
    ASSERT_TRUE(BoardIsOn());
    // The seed 99 comes only from this board's day answer. The table's row is checked right after,
    // with no more polling, so it has to be in the view by the time the seed is.
    ASSERT_TRUE(PollUntil([] { return BoardCurrentView().daySeed == 99; }))
        << "the view never came: " << BoardCurrentView().status;
    const BoardView& view = BoardCurrentView();
    EXPECT_EQ(view.rows[BoardAllTime], 1);
    EXPECT_STREQ(view.dayName, "2026-12-19");

    BoardOfferFinishedGame(replay);
    ASSERT_TRUE(PollUntil([&] { return Asked("POST " + Board + "/v1/replays") == 1; }));
    // A wait of its own, since the upload is counted when it starts, before its answer is there.
    // The game may leave the outbox only after the board has taken it.
    EXPECT_TRUE(PollUntil([] { return OutboxGames(OutboxFolder()).empty(); }))
        << "the game stayed in the outbox";
    // The same score again is no better: it is not offered.
    BoardOfferFinishedGame(replay);
    // Checked with no poll in between: the second offer must not even write the game to the
    // outbox.
    EXPECT_TRUE(OutboxGames(OutboxFolder()).empty());
}

TEST_F(BoardClientTest, QuitCancelsTheExchangeInFlightAndTheGameStaysInTheOutbox) {
    // Set before the board is configured, so that not even the first upload can slip past it.
    fake.holdUploads = true;
    BoardConfigure(Board, "Tester");
    BoardOfferFinishedGame(replay);
    {
        std::unique_lock<std::mutex> hold(fake.lock);
        // No BoardPoll here: the sender's thread has to start the upload by itself. The lock is
        // let go at the end of this block, because Cancel and the end of Start need it during the
        // shutdown.
        ASSERT_TRUE(fake.changed.wait_for(hold, std::chrono::seconds(60), [&] {
            return fake.inUpload;
        })) << "the upload never started";
    }
    BoardShutdown();
    EXPECT_FALSE(BoardIsOn());
    std::lock_guard<std::mutex> hold(fake.lock);
    EXPECT_TRUE(fake.cancelled);
    // Start clears this flag when its wait ends, so finding it false right after the shutdown
    // shows that the shutdown waited for the exchange to end.
    EXPECT_FALSE(fake.inUpload) << "the sender's thread outlived the quit";
    EXPECT_EQ(OutboxGames(OutboxFolder()).size(), 1u);
}

TEST_F(BoardClientTest, AnEntrysReplayIsFetchedAndTakenOnce) {
    BoardConfigure(Board, "Tester");
    BoardFetchReplay(ReplayId.c_str());
    char why[128] = "";
    static Replay fetched;
    BoardFetchState state = BoardFetchState::Waiting;
    ASSERT_TRUE(PollUntil([&] {
        // The state is kept from the call that ended the wait, as taking the replay uses it up:
        // asking again gives None, which is checked below.
        state = BoardTakeFetchedReplay(&fetched, why, sizeof why);
        return state != BoardFetchState::Waiting;
    }));
    ASSERT_EQ(state, BoardFetchState::Ready) << why;
    EXPECT_EQ(fetched.finalScore, replay.finalScore);
    EXPECT_EQ(fetched.hash, replay.hash);
    EXPECT_EQ(BoardTakeFetchedReplay(&fetched, why, sizeof why), BoardFetchState::None);

    BoardFetchReplay("../../etc/passwd");
    // Fails at once, without a poll: an id that is not hex is turned down before any request is
    // made for it.
    EXPECT_EQ(BoardTakeFetchedReplay(&fetched, why, sizeof why), BoardFetchState::Failed);
}

// Off: a missing url or name, or one that cannot be a board's.
TEST_F(BoardClientTest, WithoutABoardNothingRunsAndNothingIsWritten) {
    // Each pair breaks one thing: an empty part, another protocol, no host, a space in the host,
    // or a name of 2 or of 13 characters.
    const struct {
        const char* url;
        const char* name;
    } offs[] = {{"", "Tester"},
                {"http://board.test", ""},
                {"ftp://board.test", "Tester"},
                {"file:///etc", "Tester"},
                {"http://", "Tester"},
                {"http://board.test", "Al"},
                {"http://board.test", "Thirteen-long"},
                {"http://b oard.test", "Tester"}};
    for (const auto& off : offs) {
        BoardConfigure(off.url, off.name);
        EXPECT_FALSE(BoardIsOn()) << off.url << " " << off.name;
        BoardOfferFinishedGame(replay);
        BoardRefresh();
        BoardPoll();
    }
    // Gives a sender that should not be running the time to show itself by a request.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Asked takes the lock itself, so it has to be called before the guard on the next line; the
    // mutex is not recursive and a second lock from this thread would hang.
    EXPECT_EQ(Asked("GET " + Board + "/v1/day"), 0u);
    std::lock_guard<std::mutex> hold(fake.lock);
    EXPECT_TRUE(fake.asked.empty()) << fake.asked[0];
    EXPECT_FALSE(std::filesystem::exists(OutboxFolder()));
}
}  // namespace
