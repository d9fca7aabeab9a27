/*
 * Pins down the twelve-byte best score file: how it is encoded, which files give a score and which
 * read as 0, and when a new best is written. Encoded makes file contents in memory with the game's
 * own encoder; tests then spoil them, write them under the game's file name or decode them
 * directly. That name is relative, and each test has a temporary folder for it. The update tests
 * work through the shared scores, which must be set before each call. The last test compares the
 * fuzzer's stored seeds with the same encoder's output.
 */
#include "game/best_score.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "gameplay_fixture.h"
#include "testing/best_saves.h"
#include "testing/temp_folder.h"

namespace {
using Bytes = std::vector<unsigned char>;

// The buffer gets its full size first because EncodeBestScore writes through a bare pointer.
// Negative scores and multipliers are encoded as given, which the tests use to make files that
// must be refused.
Bytes Encoded(int32_t score, int32_t multiplier) {
    Bytes bytes(BestScoreFileSize);
    EncodeBestScore(score, multiplier, bytes.data());
    return bytes;
}

// Whether a permission taken away holds for this user: root reads and writes
// whatever the mode says, and so does Wine running as root.
bool CanRead(const char* name) {
    return static_cast<bool>(std::ifstream(name));
}
bool CanCreateIn(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "probe";
    // Really creating a file answers for root too, where the mode bits would mislead. The
    // temporary stream is closed by the end of this statement, so the probe can be removed even
    // where open files cannot.
    if (!std::ofstream(probe)) return false;
    std::filesystem::remove(probe);
    return true;
}

class BestScoreTest : public GameplayTest {
  protected:
    TempFolder folder;
};

TEST_F(BestScoreTest, TheFileIsLittleEndianCheckMultiplierScore) {
    // 1400 x 3 = 4200 = 0x1068; 1800 x 0x7FFFFFFF wraps to 0xFFFFF8F8.
    EXPECT_EQ(Encoded(1400, 3), (Bytes{0x68, 0x10, 0, 0, 3, 0, 0, 0, 0x78, 0x05, 0, 0}));
    EXPECT_EQ(Encoded(1800, 0x7FFFFFFF),
              (Bytes{0xF8, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x08, 0x07, 0, 0}));
}

TEST_F(BestScoreTest, ReadingAcceptsOnlyAFileWhoseCheckMatches) {
    Bytes valid = Encoded(1234, 7);
    Bytes longer = valid;
    longer.insert(longer.end(), {1, 2, 3, 4, 5});
    Bytes changedScore = valid;
    // 1234 becomes 1235, and 1235 x 7 = 8645 no longer equals the stored check of 8638.
    changedScore[8] ^= 0x01;
    Bytes changedCheck = valid;
    changedCheck[0] ^= 0x10;
    // The check matches here, as it does in the rows with a negative multiplier or score, so a
    // matching check is not enough: the multiplier must be above 0 and the score not below it.
    Bytes zeroMultiplier = {0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0};  // 500 x 0 = 0
    struct Case {
        const char* what;
        enum { Missing, File, Folder } kind;
        Bytes bytes;
        int32_t expected;
    } cases[] = {
        {"missing", Case::Missing, {}, 0},
        {"empty", Case::File, {}, 0},
        {"eleven bytes", Case::File, Bytes(valid.begin(), valid.end() - 1), 0},
        {"valid", Case::File, valid, 1234},
        {"longer than 12", Case::File, longer, 1234},
        {"a wrapped check", Case::File, Encoded(1800, 0x7FFFFFFF), 1800},
        {"zero", Case::File, Encoded(0, 55), 0},
        {"changed score", Case::File, changedScore, 0},
        {"changed check", Case::File, changedCheck, 0},
        {"multiplier 0", Case::File, zeroMultiplier, 0},
        {"negative multiplier", Case::File, Encoded(600, -3), 0},
        {"negative score", Case::File, Encoded(-24, 9), 0},
        {"a folder of that name", Case::Folder, {}, 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(BestScoreFileName);
        if (c.kind == Case::File) TempFolder::WriteAll(BestScoreFileName, c.bytes);
        if (c.kind == Case::Folder) std::filesystem::create_directory(BestScoreFileName);
        EXPECT_EQ(ReadBestScore(), c.expected) << c.what;
        // The missing file and the folder have no bytes, so for them this decodes a length of 0,
        // which must give 0 as well.
        EXPECT_EQ(DecodeBestScore(c.bytes.data(), c.bytes.size()), c.expected) << c.what;
    }
    EXPECT_EQ(DecodeBestScore(nullptr, 12), 0);
}

TEST_F(BestScoreTest, AnUnreadableFileReadsAsZero) {
    TempFolder::WriteAll(BestScoreFileName, Encoded(900, 5));
    std::filesystem::permissions(BestScoreFileName, std::filesystem::perms::none);
    if (CanRead(BestScoreFileName)) GTEST_SKIP() << "this user reads any file (root)";
    EXPECT_EQ(ReadBestScore(), 0);
}

TEST_F(BestScoreTest, WritingReplacesTheFileWithAFreshMultiplier) {
    TempFolder::WriteAll(BestScoreFileName, Encoded(100, 1));
    std::set<int32_t> multipliers;
    for (int i = 0; i < 40; ++i) {
        // A different second on each pass lets the drawn multipliers differ; the test asks only
        // for more than one value among the forty.
        fakeSeconds = i;
        SaveBestScore(1500);
        Bytes bytes = TempFolder::ReadAll(BestScoreFileName);
        ASSERT_EQ(bytes.size(), BestScoreFileSize);
        // Bytes 4 to 7, lowest first. The mask keeps the shift out of the sign bit, so it would
        // hide a negative multiplier, but ReadBestScore below would then give 0 and fail the test.
        int32_t multiplier = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | (bytes[7] & 0x7F) << 24;
        EXPECT_GE(multiplier, BestScoreMultiplierLow);
        EXPECT_LE(multiplier, BestScoreMultiplierHigh);
        multipliers.insert(multiplier);
        EXPECT_EQ(ReadBestScore(), 1500);
    }
    EXPECT_GT(multipliers.size(), 1u);
    EXPECT_EQ(folder.EntryCount(), 1);  // no temporary left beside it
}

TEST_F(BestScoreTest, UpdateBestScoreRaisesOnAnEqualOrHigherTotal) {
    struct Case {
        int32_t best, total;
        int result;
        int32_t bestAfter;
        bool written;
    } cases[] = {
        {0, -24, 0, 0, false},      {500, 499, 0, 500, false}, {500, 500, 1, 500, true},
        {500, 1200, 1, 1200, true}, {0, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        // Without this, a file written by an earlier case would look like a write by this one.
        std::filesystem::remove(BestScoreFileName);
        scores.bestScore = c.best;
        scores.totalScore = c.total;
        EXPECT_EQ(UpdateBestScoreAndSave(), c.result) << c.best << " " << c.total;
        EXPECT_EQ(scores.bestScore, c.bestAfter);
        EXPECT_EQ(std::filesystem::exists(BestScoreFileName), c.written);
        if (c.written) {
            EXPECT_EQ(ReadBestScore(), c.bestAfter);
        }
    }
}

TEST_F(BestScoreTest, AFolderThatCannotBeWrittenKeepsTheBestInMemory) {
    // Here "Best.dat" is a folder, which no file can replace; a read-only
    // folder behaves the same for users other than root.
    std::filesystem::create_directory(BestScoreFileName);
    scores.bestScore = 300;
    scores.totalScore = 900;
    // The result is 1 although nothing could be saved: it tells of a raised best, not of a written
    // file.
    EXPECT_EQ(UpdateBestScoreAndSave(), 1);
    EXPECT_EQ(scores.bestScore, 900);
    EXPECT_TRUE(std::filesystem::is_directory(BestScoreFileName));
    EXPECT_EQ(folder.EntryCount(), 1);
    std::filesystem::remove(BestScoreFileName);
    TempFolder::WriteAll(BestScoreFileName, Encoded(300, 2));
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    if (!CanCreateIn(folder.path())) {
        // Only the best is put back; the total is still 900, so the update raises it again.
        scores.bestScore = 300;
        EXPECT_EQ(UpdateBestScoreAndSave(), 1);
        EXPECT_EQ(scores.bestScore, 900);
        EXPECT_EQ(ReadBestScore(), 300);  // the old best is whole
    }
}
}  // namespace

namespace {
// The fuzzer's seeds in fuzz/corpus/best_score/ are made here. Run this test
// with TOBBLE_WRITE_CORPUS=1 to write them afresh; otherwise it checks that
// the committed seeds are still what this list makes.
TEST(BestScoreCorpus, CommittedSeedsMatchTheirMaking) {
    Bytes changedScore = Encoded(900, 13);
    // The score's second byte goes from 0x03 to 0x05, turning 900 into 1412 while the check stays
    // at 900 x 13 = 11700.
    changedScore[9] = 0x05;
    struct Seed {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"valid", Encoded(1400, 3)},
        {"wrapped-check", Encoded(1800, 0x7FFFFFFF)},
        {"changed-score", changedScore},
        {"zero-multiplier", {0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01, 0, 0}},
        {"negative-score", Encoded(-24, 9)},
        {"short", Bytes{0x68, 0x10, 0, 0, 3, 0, 0}},
        {"long",
         [] {
             Bytes b = Encoded(350, 77);
             b.insert(b.end(), {0xDE, 0xAD, 0xBE, 0xEF});
             return b;
         }()},
    };
    const std::filesystem::path folder = BEST_SCORE_CORPUS;
    // Only the variable's presence counts, so setting it to 0 writes the seeds too. The comparison
    // below then reads back what was just written.
    if (std::getenv("TOBBLE_WRITE_CORPUS")) {
        std::filesystem::create_directories(folder);
        for (const Seed& seed : seeds)
            TempFolder::WriteAll((folder / seed.name).string(), seed.bytes);
    }
    for (const Seed& seed : seeds)
        EXPECT_EQ(TempFolder::ReadAll((folder / seed.name).string()), seed.bytes) << seed.name;
}
}  // namespace
