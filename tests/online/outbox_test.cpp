// The outbox and the key as files: names, order, what is not ours, and the
// key's mode and its fit to a board and a name.
#include "online/outbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "online/key_file.h"
#include "testing/temp_folder.h"

namespace {
class OutboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        outbox = (folder.path() / "outbox").string();
    }
    static std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    TempFolder folder{TempFolder::Stay};
    std::string outbox;
};

TEST_F(OutboxTest, GamesAreKeptUnderTheirFinishTimesAndListedOldestFirst) {
    ASSERT_TRUE(OutboxPut(outbox, Bytes("late"), 2000000000));
    ASSERT_TRUE(OutboxPut(outbox, Bytes("early"), 999999999));  // fewer digits, still older
    ASSERT_TRUE(
        OutboxPut(outbox, Bytes("twin"), 2000000000));  // the same second: a name of its own
    // Not ours: left alone and never sent.
    std::ofstream(outbox + "/notes.replay") << "x";
    std::ofstream(outbox + "/game-12.txt") << "x";
    const std::vector<OutboxEntry> games = OutboxGames(outbox);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].name, "game-999999999");
    EXPECT_EQ(games[1].name, "game-2000000000");
    EXPECT_EQ(games[2].name, "game-2000000000-1");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(OutboxReadGame(games[2].path, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "twin");

    // A game whose check still waits keeps its name from a new game's.
    ASSERT_TRUE(OutboxPutCheck(outbox, games[0].name, std::string(64, 'a')));
    ASSERT_TRUE(OutboxRemove(games[0].path));
    ASSERT_TRUE(OutboxPut(outbox, Bytes("again"), 999999999));
    EXPECT_EQ(OutboxGames(outbox)[0].name, "game-999999999-1");
    // A check that cannot be read is dropped.
    std::ofstream(outbox + "/game-5.check") << "not an id\n";
    const std::vector<OutboxEntry> checks = OutboxChecks(outbox);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].id, std::string(64, 'a'));
    EXPECT_FALSE(std::filesystem::exists(outbox + "/game-5.check"));
}

TEST_F(OutboxTest, AGameTooLargeForTheBoardIsNotPut) {
    EXPECT_FALSE(OutboxPut(outbox, std::vector<unsigned char>(OutboxGameLimit + 1, 1), 5));
    EXPECT_TRUE(OutboxGames(outbox).empty());
}

TEST_F(OutboxTest, TheBestIsThatOfOneBoardAndName) {
    int32_t best = 0;
    EXPECT_FALSE(OutboxBest(outbox, "http://a.test", "Anna", &best));
    ASSERT_TRUE(OutboxSetBest(outbox, "http://a.test", "Anna", -12));
    ASSERT_TRUE(OutboxBest(outbox, "http://a.test", "Anna", &best));
    EXPECT_EQ(best, -12);
    EXPECT_FALSE(OutboxBest(outbox, "http://b.test", "Anna", &best));
    EXPECT_FALSE(OutboxBest(outbox, "http://a.test", "Bert", &best));
    EXPECT_FALSE(OutboxSetBest(outbox, "http://a.test\nhttp://b.test", "Anna", 5));
    OutboxForgetBest(outbox);
    EXPECT_FALSE(OutboxBest(outbox, "http://a.test", "Anna", &best));
}

TEST_F(OutboxTest, TheKeyIsThePlayersAloneAndFitsItsBoardAndName) {
    const std::string path = (folder.path() / KeyFileName).string();
    const mode_t before = umask(0);  // whatever the umask lets through
    const bool written = WriteKeyFile(path, {"http://a.test", "Anna", "0123", "k3y", "Anna#12"});
    umask(before);
    ASSERT_TRUE(written);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    PlayerKey key;
    ASSERT_TRUE(ReadKeyFile(path, &key));
    EXPECT_EQ(key.name, "Anna#12");
    EXPECT_TRUE(KeyFits(key, "http://a.test", "Anna"));
    EXPECT_FALSE(KeyFits(key, "http://b.test", "Anna"));
    EXPECT_FALSE(KeyFits(key, "http://a.test", "Anna#12"));
    // A value with a line break would read back as another line: not written.
    EXPECT_FALSE(WriteKeyFile(path, {"http://a.test", "Anna", "0123", "k3y\nboard = x", "Anna"}));
    ASSERT_TRUE(ReadKeyFile(path, &key));
    EXPECT_EQ(key.key, "k3y");
    std::ofstream(path, std::ios::trunc) << "board = http://a.test\nid = 1\n";  // no key
    EXPECT_FALSE(ReadKeyFile(path, &key));
}
}  // namespace
