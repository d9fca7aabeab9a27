// POSIX: the kept games in a replays folder that is not the player's alone,
// and the temporaries of saves that were killed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay_library.h"
#include "testing/temp_folder.h"
#include "tests/app/replay_library_fixture.h"

namespace {
namespace fs = std::filesystem;

// "replays" a link to a folder anyone may write (another user's where the
// test may give it away): writing refuses it, and so do listing and playing.
TEST_F(ReplayLibraryTest, AFolderWritingRefusesIsNotReadEither) {
    const int32_t rounds[3] = {600, 600, 600};
    Put("game-1700000000", Game(rounds, 1800, 1700000000));
    KeptGame best[BestGamesKept];
    ASSERT_EQ(ListBestGames(best), 1) << "the planted game is no game: the test proves nothing";

    TempFolder shared(TempFolder::Stay);
    ASSERT_EQ(chmod(shared.path().c_str(), 0777), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(shared.path().c_str(), 65534, 65534), 0);
    }
    fs::copy_file(folder / "game-1700000000.replay", shared.path() / "game-1700000000.replay");
    fs::remove_all(folder);
    fs::create_directory_symlink(shared.path(), folder);

    EXPECT_EQ(ListBestGames(best), 0);
    EXPECT_FALSE(KeptGamesFolderIsPrivate());
    const int32_t mine[3] = {100, 0, 0};
    KeepFinishedGame(*Game(mine, 100, 1700000001));
    EXPECT_FALSE(fs::exists(shared.path() / "game-1700000001.replay"));
    fs::remove(folder);
}

// A save killed between its temporary and the rename leaves a temporary
// under a name no later save reuses; the next game's save removes it.
TEST_F(ReplayLibraryTest, TemporariesOfKilledSavesGoAtTheNextGame) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);  // a pid that no process has now
    const std::string dead = std::to_string(child), live = std::to_string(getppid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"game-1700000000.replay.tmp" + dead + "-0", true},
        {"game-1700000000-1.replay.tmp" + dead + "-3", true},
        {"mine.replay.tmp" + dead + "-0", true},
        {"game-1700000000.replay.tmp" + live + "-0", false},  // its save may be under way
        {"game-1700000000.replay.tmp" + dead, false},
        {"game-1700000000.replay.tmp" + dead + "-0.bak", false},
        {"notes.txt.tmp" + dead + "-0", false},
        {".replay.tmp" + dead + "-0", false},
    };
    for (const auto& c : cases) std::ofstream(folder / c.name) << "left";
    const int32_t rounds[3] = {100, 0, 0};
    KeepFinishedGame(*Game(rounds, 100, 1700000005));
    EXPECT_TRUE(fs::exists(folder / "game-1700000005.replay"));
    for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
}
}  // namespace
