// The kept games: which files count among them, and what a listing reads.
#include "app/replay_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "tests/app/replay_library_fixture.h"

namespace {
namespace fs = std::filesystem;

TEST_F(ReplayLibraryTest, OnlyScoresThatFitTheGameCount) {
    const struct {
        int32_t rounds[3];
        int32_t total;
        bool counts;
    } cases[] = {
        {{400, 380, 602}, 1382, false},  // a round above 600
        {{2000, 2000, 1000}, 5000, false},
        {{0, 0, 0}, 99999, false},  // a total that is not the sum
        {{0, 0, INT32_MIN}, INT32_MIN, false},
        {{-25, 0, 0}, -25, false},  // below three lanes' worst
        {{600, 600, 600}, 1800, true},
        {{-24, -24, 600}, 552, true},
        {{400, 382, 600}, 1382, true},
    };
    int64_t when = 1800000000;
    for (const auto& c : cases) {
        ++when;
        Put("game-" + std::to_string(when), Game(c.rounds, c.total, when));
    }
    KeptGame best[BestGamesKept];
    const int count = ListBestGames(best);
    std::vector<int32_t> listed;
    for (int i = 0; i < count; ++i) listed.push_back(best[i].score);
    EXPECT_EQ(listed, (std::vector<int32_t>{1800, 1382, 552}));
}

// Ten sealed files claiming 5000 and more cannot push a real game out of the
// ten best, and a new game's keeping removes none of the real ones for them.
TEST_F(ReplayLibraryTest, ImpossibleScoresPushNoGameOut) {
    const int32_t genuine[3] = {400, 382, 600};
    Put("game-1700000000", Game(genuine, 1382, 1700000000));
    for (int i = 0; i < 10; ++i) {
        const int32_t claimed[3] = {5000 + i, 0, 0};
        Put("game-" + std::to_string(1700000001 + i), Game(claimed, 5000 + i, 1700000001 + i));
    }
    for (int i = 0; i < 10; ++i) {
        const int32_t low[3] = {100 + i, 0, 0};
        KeepFinishedGame(*Game(low, 100 + i, 1710000000 + i));
    }
    KeptGame best[BestGamesKept];
    ASSERT_EQ(ListBestGames(best), BestGamesKept);
    EXPECT_EQ(best[0].score, 1382);
    EXPECT_TRUE(fs::exists(folder / "game-1700000000.replay"));
    for (int i = 0; i < 10; ++i)  // not games: left alone, as other files are
        EXPECT_TRUE(fs::exists(folder / ("game-" + std::to_string(1700000001 + i) + ".replay")));
}

// A file larger than a kept game can be is not read, whatever it holds; a
// game too long to be looked at again is not written.
TEST_F(ReplayLibraryTest, FilesLargerThanAKeptGameAreNotRead) {
    const int32_t rounds[3] = {600, 600, 600};
    auto huge = Game(rounds, 1800, 1700000000, 300000);
    ASSERT_GT(EncodeReplay(*huge).size(), KeptGameSizeLimit);
    Put("huge", huge);
    const int32_t small[3] = {100, 0, 0};
    Put("small", Game(small, 100, 1700000001));
    KeptGame best[BestGamesKept];
    ASSERT_EQ(ListBestGames(best), 1);
    EXPECT_EQ(best[0].score, 100);
    huge->finishedAt = 1700000002;
    KeepFinishedGame(*huge);
    EXPECT_FALSE(fs::exists(folder / "game-1700000002.replay"));
}

// A listing looks at the newest files only, and reads a file again only when
// its size or time changed.
TEST_F(ReplayLibraryTest, AListingLooksAtTheNewestFilesAndReadsOnlyWhatChanged) {
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1000);
    for (size_t i = 0; i < KeptGamesLooked + 2; ++i) {
        // The two oldest are the best: too old to be looked at.
        const int32_t rounds[3] = {i < 2 ? 600 : static_cast<int32_t>(i % 500), 0, 0};
        const std::string name = "game-" + std::to_string(1700000000 + i);
        Put(name, Game(rounds, rounds[0], 1700000000 + static_cast<int64_t>(i)));
        fs::last_write_time(folder / (name + ".replay"), start + std::chrono::minutes(i));
    }
    KeptGame best[BestGamesKept];
    ASSERT_EQ(ListBestGames(best), BestGamesKept);
    EXPECT_LT(best[0].score, 600);
    const std::string first = best[0].path;

    // The same bytes' length and time: not read again, so still listed.
    const fs::path path = fs::u8path(first);
    const auto time = fs::last_write_time(path);
    const auto size = fs::file_size(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    fs::last_write_time(path, time);
    ASSERT_EQ(ListBestGames(best), BestGamesKept);
    EXPECT_EQ(best[0].path, first);
    // A new time: read again, and no longer a game.
    fs::last_write_time(path, time + std::chrono::seconds(1));
    ASSERT_EQ(ListBestGames(best), BestGamesKept);
    EXPECT_NE(best[0].path, first);
}
}  // namespace
