/*
 * Steps the scene flow frame by frame and checks which scene follows which, how the iris moves and
 * when space is taken. The tests work on the global sceneFlow, lanes, darts and scores, which
 * SetUp initialises again. A test arranges those records, often through FinishRound and Showing,
 * runs frames and reads the records back. Iris timing explains the frame counts: a full opening or
 * closing takes 24 steps, and the frame that takes space already does the first closing step, so
 * 22 more leave the old scene up and the next one changes it.
 */
#include "game/scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/best_score.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scores.h"
#include "platform/paths.h"
#include "testing/best_saves.h"
#include "testing/temp_folder.h"

namespace {
// The edges are checked separately and without stopping the test, so a failure shows each wrong
// edge; the label is needed because the reported line is in this helper.
void ExpectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_EQ(r.left, want.left) << what;
    EXPECT_EQ(r.top, want.top) << what;
    EXPECT_EQ(r.right, want.right) << what;
    EXPECT_EQ(r.bottom, want.bottom) << what;
}

class SceneTest : public ::testing::Test {
  protected:
    TempFolder folder;  // the program folder for the marker, and the current one for Best.dat
    void SetUp() override {
        SetProgramFolderForTesting(folder.path().string());
        InitSceneFlow();
        InitLanes();
        InitScores();
        ClearParticles();
    }
    // The program folder setting outlives a test, so it is replaced here, before the folder member
    // is destroyed and its path goes stale.
    void TearDown() override { SetProgramFolderForTesting(""); }
    std::string Marker() const { return JoinPath(folder.path().string(), "LOVE"); }

    // One call moves a running iris by one step and rolls the shown score by at most six points.
    static void Frame(bool space = false) {
        const ButtonMask mask = space ? ButtonSpace : 0;
        StepGameAndSave(ButtonState{mask, mask, 0});
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Every lane settled by a dart and the rolling score caught up.
    static void FinishRound() {
        // The points are 100, 110 and 120, so the shown score becomes 330. It must equal the sum,
        // since a score still rolling keeps the round incomplete.
        int32_t sum = 0;
        for (int i = 0; i < LaneCount; ++i) {
            lanes[i].active = 1;
            lanes[i].state = LaneSafe;
            darts[i].thrown = 1;
            darts[i].points = 100 + 10 * i;
            sum += darts[i].points;
        }
        scores.shownScore = sum;
    }
    // The scene showing with its iris open and input taken.
    static void Showing(Scene scene, int32_t round, int32_t accel) {
        // An open iris has no state of its own: it is a FadeIn resting on its last step, 24.
        // Lanes, darts and scores are left as they are, so a finished round has to be arranged
        // separately.
        sceneFlow.scene = scene;
        sceneFlow.roundIndex = round;
        sceneFlow.fallAccel = accel;
        sceneFlow.fadeState = FadeIn;
        sceneFlow.fadeStep = 24;
        sceneFlow.IrisClip = ScreenRect;
        sceneFlow.inputEnabled = 1;
    }
};

// The edges move by 320 * step / 24 and 240 * step / 24, rounded down, outwards from the centre
// when opening and inwards from the screen edges when closing. At step 23 that is 306 and 230:
// opening gives a left edge of 320 - 306 = 14, closing gives 306. The rounding is why opening at
// step 23 starts at 14 but closing at step 1 starts at 13.
TEST_F(SceneTest, IrisRectangles) {
    struct Case {
        int steps;
        Rect opening;
        Rect closing;
        int done;
    };
    const Case cases[] = {
        {1, {307, 230, 333, 250}, {13, 10, 627, 470}, 0},
        {2, {294, 220, 346, 260}, {26, 20, 614, 460}, 0},
        {12, {160, 120, 480, 360}, {160, 120, 480, 360}, 0},
        {23, {14, 10, 626, 470}, {306, 230, 334, 250}, 0},
        {24, {0, 0, 640, 480}, {320, 240, 320, 240}, 1},
        {30, {0, 0, 640, 480}, {320, 240, 320, 240}, 1},  // stays at the last step
    };
    for (const Case& c : cases) {
        StartFadeIn();
        int done = 0;
        for (int i = 0; i < c.steps; ++i) done = StepFadeIn();
        ExpectRect(sceneFlow.IrisClip, c.opening, "opening");
        EXPECT_EQ(done, c.done) << c.steps;
        // The closing follows the opening directly, so the step checked below also shows that
        // StartFadeOut counts from 0 again rather than adding to the opening's steps.
        StartFadeOut();
        for (int i = 0; i < c.steps; ++i) done = StepFadeOut();
        ExpectRect(sceneFlow.IrisClip, c.closing, "closing");
        EXPECT_EQ(done, c.done) << c.steps;
        EXPECT_EQ(sceneFlow.fadeStep, c.steps < 24 ? c.steps : 24);
    }
}

TEST_F(SceneTest, ResetShowsTheTitleBehindAClosedIris) {
    // These fields get values a reset must change, so the checks below cannot pass on what SetUp
    // left behind.
    sceneFlow.IrisClip = ScreenRect;
    sceneFlow.fadeStep = 17;
    sceneFlow.scene = SceneFinalResult;
    sceneFlow.fadeState = FadeOut;
    ResetGame();
    EXPECT_EQ(sceneFlow.scene, SceneTitle);
    EXPECT_EQ(sceneFlow.fadeState, FadeIn);
    EXPECT_EQ(sceneFlow.inputEnabled, 1);
    EXPECT_EQ(sceneFlow.fadeStep, 0);
    EXPECT_EQ(sceneFlow.IrisClip.left, 640);
    EXPECT_TRUE(IsEmpty(sceneFlow.IrisClip)) << "the first frame draws nothing through the iris";
    Frame();
    ExpectRect(sceneFlow.IrisClip, {307, 230, 333, 250}, "second frame");
}

// A reset only returns to the title. Round, speed and total are put back later, when the title's
// iris has closed and a new game begins.
TEST_F(SceneTest, ResetLeavesTheGameRecordsAlone) {
    FinishRound();
    lanes[1].state = LaneOut;
    scores.roundScores[0] = 150;
    scores.totalScore = 150;
    sceneFlow.roundIndex = 1;
    sceneFlow.fallAccel = 170;
    sceneFlow.titleJinglePlayed = 1;
    const Lane laneBefore = lanes[1];
    const Dart dartBefore = darts[2];
    const Scores scoresBefore = scores;
    ResetGame();
    EXPECT_EQ(lanes[1].state, laneBefore.state);
    EXPECT_EQ(lanes[1].active, laneBefore.active);
    EXPECT_EQ(darts[2].thrown, dartBefore.thrown);
    EXPECT_EQ(darts[2].points, dartBefore.points);
    EXPECT_EQ(scores.shownScore, scoresBefore.shownScore);
    EXPECT_EQ(scores.roundScores[0], 150);
    EXPECT_EQ(scores.totalScore, 150);
    EXPECT_EQ(sceneFlow.roundIndex, 1);
    EXPECT_EQ(sceneFlow.fallAccel, 170);
    EXPECT_EQ(sceneFlow.titleJinglePlayed, 1) << "a title reached by a reset stays silent";
}

// The flag stands in for the sound: the first title frame sets it, and since a reset does not
// clear it, later titles find it set.
TEST_F(SceneTest, TitleJingleOncePerRun) {
    ResetGame();
    EXPECT_EQ(sceneFlow.titleJinglePlayed, 0);
    Frame();
    EXPECT_EQ(sceneFlow.titleJinglePlayed, 1);
    ResetGame();
    Frame();
    EXPECT_EQ(sceneFlow.titleJinglePlayed, 1);
}

TEST_F(SceneTest, SpaceOnTheTitleWhileItsIrisStillOpens) {
    ResetGame();
    Frames(3);
    // The opening has only reached step 3, yet the closing starts from the full screen: its first
    // step moves the left edge to 320 / 24, rounded down to 13. The title takes space this early
    // because ResetGame leaves input enabled.
    Frame(true);
    EXPECT_EQ(sceneFlow.fadeState, FadeOut);
    EXPECT_EQ(sceneFlow.inputEnabled, 0);
    ExpectRect(sceneFlow.IrisClip, {13, 10, 627, 470}, "closing starts in the same frame");
    Frame(true);  // space again while closing does not start over
    EXPECT_EQ(sceneFlow.fadeStep, 2);
}

TEST_F(SceneTest, TitleLeadsToRoundOneAfterTheIrisCloses) {
    ResetGame();
    // Leftovers of an earlier game, which the change to the play scene must replace.
    sceneFlow.roundIndex = 2;
    sceneFlow.fallAccel = 255;
    scores.totalScore = 999;
    Frame(true);
    Frames(22);
    EXPECT_EQ(sceneFlow.scene, SceneTitle) << "23 steps: not closed yet";
    Frame();
    EXPECT_EQ(sceneFlow.scene, ScenePlay);
    EXPECT_EQ(sceneFlow.fadeState, FadeIn);
    EXPECT_TRUE(IsEmpty(sceneFlow.IrisClip));
    EXPECT_EQ(sceneFlow.roundIndex, 0);
    EXPECT_EQ(sceneFlow.fallAccel, 85);
    EXPECT_EQ(scores.totalScore, 0);
    // The lanes ignore their keys until the round's iris is open.
    Frames(23);
    EXPECT_EQ(sceneFlow.inputEnabled, 0);
    Frame();
    EXPECT_EQ(sceneFlow.inputEnabled, 1);
}

// Speed goes with the round as 85 * (round + 1): 85, 170, 255. Leaving a play scene changes
// neither; the round result moves both on, and the final result starts again at round 0.
TEST_F(SceneTest, Transitions) {
    struct Case {
        Scene from;
        int32_t round, accel;
        Scene to;
        int32_t nextRound, nextAccel;
    };
    const Case cases[] = {
        {ScenePlay, 0, 85, SceneRoundResult, 0, 85},
        {ScenePlay, 1, 170, SceneRoundResult, 1, 170},
        {ScenePlay, 2, 255, SceneFinalResult, 2, 255},
        {SceneRoundResult, 0, 85, ScenePlay, 1, 170},
        {SceneRoundResult, 1, 170, ScenePlay, 2, 255},
        {SceneFinalResult, 2, 255, ScenePlay, 0, 85},
    };
    for (const Case& c : cases) {
        // Run again by hand to clear the records between cases. The folder is a member and stays
        // the same, so a file saved by one case is still there for the next.
        SetUp();
        Showing(c.from, c.round, c.accel);
        // Needed for the play scene, where space counts only after a complete round. The lanes end
        // up safe, not struck, because three struck lanes would skip the results.
        FinishRound();
        scores.totalScore = 400;
        Frame(true);
        Frames(22);
        EXPECT_EQ(sceneFlow.scene, c.from);
        Frame();
        EXPECT_EQ(sceneFlow.scene, c.to) << c.from << " round " << c.round;
        EXPECT_EQ(sceneFlow.roundIndex, c.nextRound) << c.from << " round " << c.round;
        EXPECT_EQ(sceneFlow.fallAccel, c.nextAccel) << c.from << " round " << c.round;
        EXPECT_EQ(sceneFlow.fadeState, FadeIn);
        EXPECT_EQ(sceneFlow.fadeStep, 0);
        if (c.from == SceneFinalResult) {
            EXPECT_EQ(scores.totalScore, 0) << "a new game";
        }
    }
}

// The total is 300 from round 0 plus 0 from this one, which equals the best. The new game then
// clears the total, so finding 300 in the saved file shows that comparing and writing came before
// the clearing.
TEST_F(SceneTest, AllThreeStruckStartsANewGameAfterTheBestIsChecked) {
    Showing(ScenePlay, 1, 170);
    for (int i = 0; i < LaneCount; ++i) {
        lanes[i].active = 1;
        lanes[i].state = LaneHit;
        darts[i].thrown = 1;
        darts[i].points = 0;
    }
    scores.shownScore = 0;
    scores.roundScores[0] = 300;
    scores.bestScore = 300;  // equalled: a new best
    ASSERT_EQ(IsRoundComplete(), 1);
    Frame(true);
    Frames(23);
    EXPECT_EQ(sceneFlow.scene, ScenePlay) << "no results table";
    EXPECT_EQ(sceneFlow.roundIndex, 0);
    EXPECT_EQ(sceneFlow.fallAccel, 85);
    EXPECT_EQ(scores.totalScore, 0);
    EXPECT_EQ(ReadBestScore(), 300) << "the round's total was compared and written first";
}

TEST_F(SceneTest, RoundCompleteness) {
    struct Case {
        const char* what;
        void (*arrange)();
        int complete;
    };
    const Case cases[] = {
        {"all saved, score caught up", [] {}, 1},
        {"score still rolling", [] { scores.shownScore -= 6; }, 0},
        {"a lane still falling",
         [] {
             // Taking off this dart's 100 points leaves 230, exactly what the other two give, so
             // the falling lane is the only reason for an incomplete round.
             lanes[0].state = LaneFalling;
             darts[0].thrown = 0;
             scores.shownScore -= darts[0].points;
         },
         0},
        {"a lost lane is settled",
         [] {
             lanes[2].state = LaneOut;
             darts[2].thrown = 0;
             scores.shownScore -= darts[2].points;
         },
         1},
        {"an inactive lane does not count", [] { lanes[1].active = 0; }, 0},
        {"nothing active before the first game",
         [] {
             // Shown score and target are both 0 here, so a match of scores alone is not enough:
             // at least one lane must be active.
             for (Lane& lane : lanes) lane.active = 0;
             scores.shownScore = 0;
         },
         0},
    };
    // FinishRound leaves 330 shown before each change. With lane 1 inactive the target drops to
    // 100 + 120 = 220, so that case is incomplete because the scores differ.
    for (const Case& c : cases) {
        InitLanes();
        FinishRound();
        c.arrange();
        EXPECT_EQ(IsRoundComplete(), c.complete) << c.what;
    }
}

TEST_F(SceneTest, SpaceEndsARoundOnlyWhenComplete) {
    Showing(ScenePlay, 0, 85);
    FinishRound();
    // 318 of 330 is shown; the frame brings it to 324. With only 6 missing, the score would catch
    // up within the frame.
    scores.shownScore -= 12;  // two roll-up steps still to go: this frame brings one
    const uint32_t blink = sceneFlow.spaceBlinkTick;
    Frame(true);
    EXPECT_EQ(sceneFlow.fadeState, FadeIn);
    EXPECT_EQ(sceneFlow.spaceBlinkTick, blink) << "no prompt yet";
    FinishRound();
    sceneFlow.inputEnabled = 0;  // while an iris opens
    Frame(true);
    EXPECT_EQ(sceneFlow.fadeState, FadeIn);
    sceneFlow.inputEnabled = 1;
    Frame();
    // Two frames ran with the round complete, but only one tick was added: the frame with input
    // off does not move the prompt.
    EXPECT_EQ(sceneFlow.spaceBlinkTick, blink + 1) << "the prompt blinks";
    Frame(true);
    EXPECT_EQ(sceneFlow.fadeState, FadeOut);
    EXPECT_EQ(sceneFlow.inputEnabled, 0);
}

// The title has no round of its own: a finished one left by a reset (from a
// result scene, or on the frame the last pup fell) shows no space prompt there.
TEST_F(SceneTest, ResetWithAFinishedRoundOnScreen) {
    for (Scene scene : {ScenePlay, SceneRoundResult, SceneFinalResult}) {
        Showing(scene, 1, 170);
        FinishRound();
        ResetGame();
        const uint32_t blink = sceneFlow.spaceBlinkTick;
        // Sixty frames go well past the 24 opening steps, so the title is covered both while
        // opening and fully open.
        Frames(60);
        EXPECT_EQ(sceneFlow.spaceBlinkTick, blink) << scene << ": no space prompt on the title";
        EXPECT_EQ(sceneFlow.fadeState, FadeIn) << scene;
    }
    Frame(true);
    EXPECT_EQ(sceneFlow.fadeState, FadeOut);
    Frames(23);
    EXPECT_EQ(sceneFlow.scene, ScenePlay);
    EXPECT_EQ(sceneFlow.roundIndex, 0);
}

TEST_F(SceneTest, LoveModeFollowsTheMarkerAtEachReset) {
    ResetGame();
    EXPECT_EQ(sceneFlow.loveMode, 0);
    std::FILE* marker = std::fopen(Marker().c_str(), "w");
    ASSERT_NE(marker, nullptr);
    std::fclose(marker);  // empty: the contents never matter
    EXPECT_EQ(sceneFlow.loveMode, 0) << "looked for only at a reset";
    ResetGame();
    EXPECT_EQ(sceneFlow.loveMode, 1);
    // The mode is looked up afresh at each reset, so removing the marker switches it off again.
    std::remove(Marker().c_str());
    ResetGame();
    EXPECT_EQ(sceneFlow.loveMode, 0);
}
}  // namespace
