// Whole games played headless: the game stepped frame by frame with scripted
// buttons, a fixed clock for the random numbers and a fresh current folder
// for "Best.dat".
#include <functional>

#include "game/best_score.h"
#include "gameplay_fixture.h"
#include "platform/paths.h"
#include "testing/best_saves.h"
#include "testing/temp_folder.h"

namespace {
using Bytes = std::vector<unsigned char>;

// What the player does in one lane during a round.
struct LanePlan {
    enum { Save, Strike, LetFall } action;
    int framesOfFall;  // Save: frames of falling before the key goes down
};

class PlaythroughTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        fakeSeconds = 7;
        SetProgramFolderForTesting(folder.path().string());  // no LOVE marker here
    }
    void TearDown() override {
        SetProgramFolderForTesting("");
        GameplayTest::TearDown();
    }

    void Step(ButtonMask pressed = 0) {
        StepGameAndSave(ButtonState{pressed, pressed, 0});
        ++frames;
    }
    // Runs frames until done() holds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Waits for the space prompt to be live, presses space and waits for the
    // next scene's iris to open fully.
    void EndSceneWithSpace() {
        ASSERT_TRUE(RunUntil([] { return sceneFlow.inputEnabled && IsRoundComplete(); }));
        Step(ButtonSpace);
        ASSERT_EQ(sceneFlow.inputEnabled, 0);
        ASSERT_TRUE(RunUntil([] { return sceneFlow.inputEnabled == 1; }));
    }
    // Plays the round now on screen by the plans, up to the round being complete.
    void PlayRound(const LanePlan (&plans)[LaneCount]) {
        ASSERT_EQ(sceneFlow.scene, ScenePlay);
        int fallen[LaneCount] = {};
        for (int guard = 0; guard < 2000 && !IsRoundComplete(); ++guard) {
            ButtonMask pressed = 0;
            for (int i = 0; i < LaneCount; ++i) {
                const LanePlan& plan = plans[i];
                if (darts[i].thrown) continue;
                if (plan.action == LanePlan::Strike && lanes[i].state == LaneHanging)
                    pressed |= LaneButtons[i] & 0x07;
                if (plan.action == LanePlan::Save && lanes[i].state == LaneFalling &&
                    fallen[i]++ == plan.framesOfFall)
                    pressed |= LaneButtons[i] & 0x38;  // the keypad keys
            }
            Step(pressed);
        }
        ASSERT_EQ(IsRoundComplete(), 1);
        for (int i = 0; i < LaneCount; ++i) {
            LaneState expected = plans[i].action == LanePlan::Save     ? LaneSafe
                                 : plans[i].action == LanePlan::Strike ? LaneHit
                                                                       : LaneOut;
            EXPECT_EQ(lanes[i].state, expected) << "lane " << i;
        }
    }
    static Bytes FileBytes() { return TempFolder::ReadAll(BestScoreFileName); }

    TempFolder folder;
    int frames = 0;
};

TEST_F(PlaythroughTest, ThreeRoundsResultsRankAndANewGame) {
    // A best of 300 from an earlier run.
    Bytes earlier(BestScoreFileSize);
    EncodeBestScore(300, 41, earlier.data());
    TempFolder::WriteAll(BestScoreFileName, earlier);

    ResetGame();
    EXPECT_EQ(sceneFlow.scene, SceneTitle);
    EXPECT_EQ(scores.bestScore, 300);
    EXPECT_EQ(sceneFlow.loveMode, 0);
    for (int i = 0; i < 5; ++i) Step();
    Step(ButtonSpace);  // space works while the title's iris still opens
    ASSERT_TRUE(RunUntil([] { return sceneFlow.scene == ScenePlay; }, 30));
    EXPECT_EQ(sceneFlow.fallAccel, 85);
    ASSERT_TRUE(RunUntil([] { return sceneFlow.inputEnabled == 1; }));

    // Round 1: a save after 20 frames of fall (185), a strike, a lost seal.
    PlayRound({{LanePlan::Save, 20}, {LanePlan::Strike, 0}, {LanePlan::LetFall, 0}});
    EXPECT_EQ(darts[0].points, 185);
    EXPECT_EQ(scores.shownScore, 185);
    EndSceneWithSpace();
    EXPECT_EQ(sceneFlow.scene, SceneRoundResult);
    EXPECT_EQ(scores.roundScores[0], 185);
    EXPECT_EQ(scores.totalScore, 185);
    EXPECT_EQ(scores.bestScore, 300);
    EXPECT_EQ(FileBytes(), earlier);  // below the best: the file is left alone

    // Round 2, falling at 170: saves after 0, 10 and 30 frames.
    EndSceneWithSpace();
    ASSERT_EQ(sceneFlow.scene, ScenePlay);
    EXPECT_EQ(sceneFlow.roundIndex, 1);
    EXPECT_EQ(sceneFlow.fallAccel, 170);
    PlayRound({{LanePlan::Save, 0}, {LanePlan::Save, 10}, {LanePlan::Save, 30}});
    EXPECT_EQ(darts[0].points, 200);
    EXPECT_EQ(darts[1].points, 193);
    EXPECT_EQ(darts[2].points, 128);
    EndSceneWithSpace();
    EXPECT_EQ(sceneFlow.scene, SceneRoundResult);
    EXPECT_EQ(scores.roundScores[1], 521);
    EXPECT_EQ(scores.totalScore, 706);
    EXPECT_EQ(scores.bestScore, 706);
    EXPECT_EQ(ReadBestScore(), 706);

    // Round 3, falling at 255: a strike, saves after 5 and 15 frames.
    EndSceneWithSpace();
    ASSERT_EQ(sceneFlow.scene, ScenePlay);
    EXPECT_EQ(sceneFlow.roundIndex, 2);
    EXPECT_EQ(sceneFlow.fallAccel, 255);
    PlayRound({{LanePlan::Strike, 0}, {LanePlan::Save, 5}, {LanePlan::Save, 15}});
    EXPECT_EQ(darts[1].points, 198);
    EXPECT_EQ(darts[2].points, 174);
    EndSceneWithSpace();
    EXPECT_EQ(sceneFlow.scene, SceneFinalResult);
    EXPECT_EQ(scores.roundScores[0], 185);
    EXPECT_EQ(scores.roundScores[1], 521);
    EXPECT_EQ(scores.roundScores[2], 372);
    EXPECT_EQ(scores.totalScore, 1078);
    EXPECT_EQ(scores.bestScore, 1078);
    EXPECT_EQ(RankPictureSprite(0).source.left, 2 * 96);  // 1000-1199: the middle face

    // The file holds 1078 under a fresh multiplier, little-endian.
    Bytes bytes = FileBytes();
    ASSERT_EQ(bytes.size(), BestScoreFileSize);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.end()), (Bytes{0x36, 0x04, 0, 0}));
    uint32_t multiplier = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t{bytes[7]} << 24;
    uint32_t check = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
    EXPECT_GE(multiplier, 1u);
    EXPECT_LE(multiplier, 100u);
    EXPECT_EQ(check, 1078u * multiplier);

    // Space on the final results starts round 1 of a new game at once.
    bool sawTitle = false;
    ASSERT_TRUE(RunUntil([] { return sceneFlow.inputEnabled && IsRoundComplete(); }));
    Step(ButtonSpace);
    ASSERT_TRUE(RunUntil([&] {
        sawTitle = sawTitle || sceneFlow.scene == SceneTitle;
        return sceneFlow.scene == ScenePlay;
    }));
    EXPECT_FALSE(sawTitle);
    EXPECT_EQ(sceneFlow.roundIndex, 0);
    EXPECT_EQ(sceneFlow.fallAccel, 85);
    EXPECT_EQ(scores.totalScore, 0);
    EXPECT_EQ(scores.roundScores[2], 0);
    EXPECT_EQ(scores.bestScore, 1078);
    for (const Particle& p : ParticlePool) EXPECT_EQ(p.active, 0);
    for (int i = 0; i < LaneCount; ++i) EXPECT_EQ(lanes[i].state, LaneHanging);
}

TEST_F(PlaythroughTest, ThreeStrikesGoStraightBackToRoundOne) {
    ResetGame();
    EXPECT_EQ(scores.bestScore, 0);
    Step(ButtonSpace);
    ASSERT_TRUE(RunUntil([] { return sceneFlow.scene == ScenePlay && sceneFlow.inputEnabled; }));
    PlayRound({{LanePlan::Strike, 0}, {LanePlan::Strike, 0}, {LanePlan::Strike, 0}});
    EXPECT_EQ(AllLanesHit(), 1);
    for (int i = 0; i < 10; ++i) Step();  // the struck seals shed drops
    int drops = 0;
    for (const Particle& p : ParticlePool) drops += p.active;
    EXPECT_GT(drops, 0);

    bool sawResults = false;
    Step(ButtonSpace);
    ASSERT_EQ(sceneFlow.inputEnabled, 0);
    ASSERT_TRUE(RunUntil([&] {
        sawResults = sawResults || sceneFlow.scene != ScenePlay;
        return sceneFlow.inputEnabled == 1;
    }));
    EXPECT_FALSE(sawResults);
    EXPECT_EQ(sceneFlow.scene, ScenePlay);
    EXPECT_EQ(sceneFlow.roundIndex, 0);
    for (int i = 0; i < LaneCount; ++i) {
        EXPECT_EQ(lanes[i].state, LaneHanging);
        EXPECT_EQ(darts[i].thrown, 0);
    }
    // The round's 0 was still recorded and, equal to the best of 0, written.
    EXPECT_EQ(scores.roundScores[0], 0);
    EXPECT_EQ(FileBytes().size(), BestScoreFileSize);
    EXPECT_EQ(ReadBestScore(), 0);
    EXPECT_EQ(FileBytes()[0] | FileBytes()[1] | FileBytes()[2] | FileBytes()[3], 0);
}
}  // namespace
