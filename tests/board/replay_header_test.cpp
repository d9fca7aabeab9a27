// The board's own reading of a replay before it is queued, against the kept
// games and the ways a file can be wrong.
#include "board/replay_header.h"

#include <gtest/gtest.h>

#include <set>

#include "testing/board/replay_files.h"

namespace {
// Returns the reader's verdict: empty text when the replay is accepted, otherwise the reason it is
// refused.
std::string Read(const Bytes& b, ReplayHeader* h) {
    return ReadReplayHeader(b.data(), b.size(), h);
}

TEST(ReplayHeaderTest, EveryKeptReplayReadsWithItsFramesAndClaim) {
    std::set<uint32_t> formats;
    for (const KeptReplay& k : KeptReplays()) {
        ReplayHeader h;
        ASSERT_EQ(Read(k.bytes, &h), "") << k.name;
        formats.insert(h.format);
        EXPECT_EQ(h.version, TOBBLE_GAME_VERSION) << k.name;
        EXPECT_EQ(h.frames, k.frames) << k.name;
        EXPECT_EQ(h.claimedScore, k.score) << k.name;
        // The kept hash is hexadecimal text and the header holds a number, hence the base of 16.
        EXPECT_EQ(h.claimedHash, std::stoull(k.hash, nullptr, 16)) << k.name;
    }
    // Games of both formats the game's verification reads are kept.
    EXPECT_EQ(formats, (std::set<uint32_t>{2, 3}));
}

// Flips the lowest bit of one byte at a time, then tries each shorter length from 0 up, so no
// position in the file goes untested.
TEST(ReplayHeaderTest, EveryByteIsCoveredByTheChecksumAndEveryCutIsRefused) {
    const Bytes game = KeptReplays().at(1).bytes;
    ReplayHeader h;
    for (size_t at = 0; at < game.size(); ++at) {
        Bytes b = game;
        b[at] ^= 0x01;
        EXPECT_NE(Read(b, &h), "") << "a changed byte at " << at;
        Bytes cut(game.begin(), game.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_NE(Read(cut, &h), "") << "cut to " << at;
        if (at >= 16) {
            // Sealed again, the cut file no longer fails by its checksum, so the reader has to
            // notice the missing part from the contents.
            EXPECT_NE(Read(Reseal(cut), &h), "") << "cut to " << at << ", sealed again";
        }
    }
}

// The reader reports claims without judging them: a score the game never reached is still read, as
// finding that out is left to verification.
TEST(ReplayHeaderTest, ChangesSealedAgainAreReadForWhatTheyClaim) {
    const Bytes game = KeptReplays().at(0).bytes;
    ReplayHeader h;
    EXPECT_EQ(Read(WithClaimedScore(game, 99999), &h), "");
    EXPECT_EQ(h.claimedScore, 99999);
    EXPECT_EQ(Read(WithVersion(game, "9.9.9"), &h), "");
    EXPECT_EQ(h.version, "9.9.9");
    EXPECT_EQ(Read(WithFinishedAt(game, 1234), &h), "");
    EXPECT_EQ(h.finishedAt, 1234);
    // The limit itself is allowed: 50,000 frames are read and 50,001 are refused.
    EXPECT_EQ(Read(LongReplay(BoardFrameLimit), &h), "");
    EXPECT_EQ(Read(LongReplay(BoardFrameLimit + 1), &h), "more than 50,000 frames");
    Bytes extra = game;
    // Put in ahead of the last eight bytes, the extra byte becomes part of what is sealed, so only
    // the check for leftover bytes can refuse it.
    extra.insert(extra.end() - 8, 0);
    EXPECT_EQ(Read(Reseal(extra), &h), "a damaged replay (bytes after its end)");
    // 1 and 4 lie just outside the formats 2 and 3 that the kept games use.
    for (const unsigned char other : {1, 4}) {
        Bytes format = game;
        format[8] = other;
        EXPECT_EQ(Read(Reseal(format), &h), "a replay in a format the board does not read")
            << int{other};
    }
}
}  // namespace
