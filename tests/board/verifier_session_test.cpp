// One verifier thread's long-lived `--verify-each`, with the real game: the
// verdicts of one process a replay, from one process for them all; an older
// game without the mode still verifies, a process a replay; a verifier that
// dies under a replay is started again and the replay handed to the new one;
// one that keeps dying refuses the replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/verifier.h"
#include "testing/board/board_process.h"
#include "testing/board/replay_files.h"

namespace {
VerifierLimits Limits() {
    VerifierLimits limits;
#ifdef TOBBLE_SANITIZED
    limits.memoryBytes = 0;  // AddressSanitizer reserves far more than a gibibyte
#endif
    return limits;
}

// A shell script standing in for the game: body, then the game itself with its arguments.
std::string Script(const TempFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = folder.path + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "exec " << TOBBLE_GAME << " \"$@\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

void ExpectSame(const Verdict& got, const Verdict& want, const std::string& what) {
    EXPECT_EQ(got.verified, want.verified) << what << ": " << got.reason;
    EXPECT_EQ(got.reason, want.reason) << what;
    EXPECT_EQ(got.rerun, want.rerun) << what;
    EXPECT_EQ(got.score, want.score) << what;
    EXPECT_EQ(got.frames, want.frames) << what;
    EXPECT_EQ(got.hash, want.hash) << what;
    EXPECT_EQ(got.forged, want.forged) << what;
}

TEST(VerifierSessionTest, OneProcessGivesEveryVerdictThatAProcessAReplayGives) {
    const TempFolder folder;
    const std::vector<KeptReplay> kept = KeptReplays();
    ASSERT_FALSE(kept.empty());
    VerifierSession session(TOBBLE_GAME);
    for (const KeptReplay& k : kept) {
        Bytes flipped = k.bytes;
        flipped[flipped.size() / 2] ^= 0x10;
        const struct {
            std::string what;
            Bytes bytes;
        } cases[] = {
            {k.name, k.bytes},
            {k.name + " with its claim raised", WithClaimedScore(k.bytes, 99999)},
            {k.name + " with a byte changed", flipped},
            {k.name + " with a byte changed and sealed again", Reseal(flipped)},
            {k.name + " of another version", WithVersion(k.bytes, "9.9.9")},
        };
        for (const auto& c : cases)
            ExpectSame(session.Verify(c.bytes, folder.path, Limits()),
                       RunVerifier(TOBBLE_GAME, c.bytes, folder.path, Limits()), c.what);
        const Verdict v = session.Verify(k.bytes, folder.path, Limits());
        EXPECT_TRUE(v.verified) << k.name << ": " << v.reason;
        EXPECT_EQ(v.score, k.score) << k.name;
        EXPECT_EQ(v.hash, k.hash) << k.name;
    }
    EXPECT_EQ(session.Starts(), 1);
    EXPECT_TRUE(session.Forks());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << "a replay was left in the folder";
}

TEST(VerifierSessionTest, AGameWithoutTheModeVerifiesAProcessAReplay) {
    const TempFolder folder;
    // As a game from before the mode answers it: not understood, and 2.
    const std::string older = Script(
        folder, "older-game",
        "[ \"$1\" = --verify-each ] && { echo \"tobble: not understood: '$1'\" >&2; exit 2; }\n");
    const KeptReplay game = KeptReplays().at(0);
    VerifierSession session(older);
    for (int i = 0; i < 3; ++i) {
        const Verdict v = session.Verify(game.bytes, folder.path, Limits());
        EXPECT_TRUE(v.verified) << i << ": " << v.reason;
        EXPECT_EQ(v.score, game.score) << i;
    }
    EXPECT_FALSE(session.Forks());
    EXPECT_EQ(session.Starts(), 1) << "the mode is asked for once";
    const Verdict forged =
        session.Verify(WithClaimedScore(game.bytes, 99999), folder.path, Limits());
    EXPECT_EQ(forged.reason, "the re-run differs from frame " + std::to_string(game.frames - 1));
}

TEST(VerifierSessionTest, AVerifierThatDiesUnderAReplayIsStartedAgainForIt) {
    const TempFolder folder;
    // The first start takes the request and is killed; the next ones are the game.
    const std::string mark = folder.path + "/died";
    const std::string once = Script(
        folder, "dies-once",
        "if [ ! -e " + mark + " ]; then touch " + mark + "; read request; kill -KILL $$; fi\n");
    const KeptReplay game = KeptReplays().at(0);
    VerifierSession session(once);
    const Verdict v = session.Verify(game.bytes, folder.path, Limits());
    EXPECT_TRUE(v.verified) << v.reason;
    EXPECT_EQ(v.score, game.score);
    EXPECT_EQ(session.Starts(), 2);
    EXPECT_TRUE(session.Forks());

    const std::string always = Script(folder, "always-dies", "read request; kill -KILL $$\n");
    VerifierSession dying(always);
    const Verdict refused = dying.Verify(game.bytes, folder.path, Limits());
    EXPECT_FALSE(refused.verified);
    EXPECT_EQ(refused.reason, "the re-run never finished: its verifier stopped three times");
    EXPECT_EQ(dying.Starts(), 3);
}
}  // namespace
