/*
 * Checks how the shown score climbs to the round's target, how rounds are recorded and totalled,
 * and which sprites present the results. Darts and lanes supply the target, RollRoundScore moves
 * scores.shownScore towards it, and RecordRoundScore stores that shown value under
 * sceneFlow.roundIndex and sums the rounds. The sprite functions fill a caller's array and return
 * how many they wrote, so the tests look at picture rectangles and positions instead of pixels.
 */
#include "game/scores.h"

#include "game/asset_slots.h"
#include "game/picture_layout.h"
#include "gameplay_fixture.h"

namespace {
class ScoresTest : public GameplayTest {
  protected:
    // The base fixture comes first and SetUpRound builds on it. The lanes are active afterwards,
    // so Thrown only has to settle a dart.
    void SetUp() override {
        GameplayTest::SetUp();
        SetUpRound();
    }
    static void Thrown(int lane, int32_t points) {
        darts[lane].thrown = 1;
        darts[lane].points = points;
    }
    // Matches left, top and right on the text sheet; the bottom edge is not compared.
    static int Count(const Sprite* s, int n, Rect picture) {
        int found = 0;
        for (int i = 0; i < n; ++i)
            found += s[i].surface == TextSheet && s[i].source.left == picture.left &&
                     s[i].source.top == picture.top && s[i].source.right == picture.right;
        return found;
    }
};

// The target is 350: 58 steps of 6 reach 348, and the 59th adds only the last 2. The count sounds
// on each sixth step, 6 to 54, which makes nine.
TEST_F(ScoresTest, TheRoundScoreClimbsBySixAndStopsOnTheTarget) {
    Thrown(0, 200);
    Thrown(1, 150);
    Thrown(2, 0);
    std::vector<int32_t> shown;
    std::vector<size_t> ticks;  // steps on which the count sounds
    for (int f = 0; f < 80; ++f) {
        // The current value is pushed only on the next line, so this step's number is the size
        // plus one.
        if (RollRoundScore()) ticks.push_back(shown.size() + 1);
        if (shown.empty() || shown.back() != scores.shownScore) shown.push_back(scores.shownScore);
    }
    ASSERT_EQ(shown.size(), 59u);
    for (size_t i = 0; i + 1 < shown.size(); ++i)
        EXPECT_EQ(shown[i], 6 * static_cast<int32_t>(i + 1));
    EXPECT_EQ(shown[57], 348);
    EXPECT_EQ(shown.back(), 350);
    EXPECT_EQ(scores.countTick, 59u);  // one step per frame of climbing
    ASSERT_EQ(ticks.size(), 9u);
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], 6 * (i + 1));
}

TEST_F(ScoresTest, OnlyThrownDartsOfActiveLanesCount) {
    darts[0].points = 200;  // live points of a hanging seal
    Thrown(1, 90);
    Thrown(2, 30);
    lanes[2].active = 0;
    EXPECT_EQ(RoundTarget(), 90);
}

TEST_F(ScoresTest, TheTickRhythmRunsOnAcrossRounds) {
    scores.countTick = 4;
    SetUpRound();
    // 18 points take three steps, which move the tick count from 4 to 5, 6 and 7. SetUpRound
    // leaves that count alone, so the sound falls on the second step.
    Thrown(0, 18);
    EXPECT_EQ(RollRoundScore(), 0);
    EXPECT_EQ(RollRoundScore(), 1);  // the sixth step counted over both rounds
    EXPECT_EQ(RollRoundScore(), 0);
    EXPECT_EQ(scores.countTick, 7u);
    EXPECT_EQ(scores.shownScore, 18);
    EXPECT_EQ(RollRoundScore(), 0);  // caught up: no step, no tick
    EXPECT_EQ(scores.countTick, 7u);
}

// A target below zero is reached in a single roll, not by sixes. The display shows 0 for it, but
// the record keeps the true value: 200 - 8 = 192.
TEST_F(ScoresTest, NothingShowsUntilPointsArriveAndANegativeRoundShowsZero) {
    Sprite s[RoundScoreSpriteCount];
    RollRoundScore();
    EXPECT_EQ(RoundScoreSprites(s), 0);

    Thrown(0, -8);
    RollRoundScore();
    EXPECT_EQ(scores.shownScore, -8);
    ASSERT_EQ(RoundScoreSprites(s), 2);
    EXPECT_EQ(Count(s, 2, ScoreWordPicture), 1);
    EXPECT_EQ(s[1].source.left, 0);  // big 0
    EXPECT_EQ(s[1].x, 268 + 78);

    scores.roundScores[0] = 200;
    sceneFlow.roundIndex = 1;
    RecordRoundScore();
    EXPECT_EQ(scores.roundScores[1], -8);
    EXPECT_EQ(scores.totalScore, 192);
}

TEST_F(ScoresTest, RecordingStoresTheRoundAndSumsTheTotal) {
    const int32_t shown[3] = {200, 150, 0};
    for (int32_t r = 0; r < 3; ++r) {
        sceneFlow.roundIndex = r;
        scores.shownScore = shown[r];
        RecordRoundScore();
    }
    EXPECT_EQ(scores.roundScores[0], 200);
    EXPECT_EQ(scores.roundScores[1], 150);
    EXPECT_EQ(scores.roundScores[2], 0);
    EXPECT_EQ(scores.totalScore, 350);
}

// The picture changes at 800, 1000, 1200 and 1400; lower totals, even negative ones, get picture
// 0, and higher ones stay at 4. In the hop table even positions lift by 2 and odd ones by 0.
TEST_F(ScoresTest, RankPictureByTotalAndHopByMusic) {
    struct Rank {
        int32_t total;
        int picture;
    } ranks[] = {{-24, 0},  {599, 0},  {600, 0},  {799, 0},  {800, 1},  {999, 1},
                 {1000, 2}, {1200, 3}, {1399, 3}, {1400, 4}, {1401, 4}, {1800, 4}};
    for (const Rank& r : ranks) EXPECT_EQ(RankPictureIndex(r.total), r.picture) << r.total;

    struct Hop {
        int32_t position, lift;
    } hops[] = {{0, 2}, {1, 0}, {3, 0}, {4, 2}, {6, 2}, {7, 0}, {10, 2}, {13, 0}};
    for (const Hop& h : hops) EXPECT_EQ(RankLift(h.position), h.lift) << h.position;

    // The rounds add up to 1400, the lowest total for picture 4, and position 4 is a lifted one.
    scores.roundScores[0] = 600;
    scores.roundScores[1] = 600;
    scores.roundScores[2] = 200;
    Sprite face = RankPictureSprite(4);
    EXPECT_EQ(face.surface, SurfaceSeal);
    EXPECT_EQ(face.x, 276);
    EXPECT_EQ(face.y, 62);
    EXPECT_EQ(face.source.left, 384);
    EXPECT_EQ(face.source.top, 192);
    EXPECT_EQ(face.source.bottom, 278);
}

TEST_F(ScoresTest, ResultsShowPlayedRoundsAndCrabsForTheRest) {
    struct Case {
        int32_t roundIndex;
        int crabs;
    } cases[] = {{0, 2}, {1, 1}, {2, 0}};
    scores.roundScores[0] = 200;
    scores.roundScores[1] = 150;
    scores.roundScores[2] = 7;
    scores.totalScore = 357;
    for (const Case& c : cases) {
        sceneFlow.roundIndex = c.roundIndex;
        Sprite s[ResultsSpriteCount];
        int n = ResultsSprites(s);
        EXPECT_EQ(Count(s, n, CrabPicture), c.crabs) << c.roundIndex;
        EXPECT_EQ(Count(s, n, TotalWordPicture), 1);
        EXPECT_EQ(Count(s, n, RulePicture), 1);
        for (int i = 0; i < n; ++i) {
            if (s[i].source.left != CrabPicture.left || s[i].source.top != 0) continue;
            EXPECT_EQ(s[i].x, 330);
            // Crabs stand at 168 + 32 * row, so this turns y back into a row, which must come
            // after the last played round.
            EXPECT_GT((s[i].y - 168) / 32, c.roundIndex);
        }
        // Digits of each played round sit on its row; the total on its own.
        int digitsPerRow[5] = {};
        // Digits are told from other sprites by their place on the sheet. Rows are 32 pixels apart
        // from 160, so the total at 288 falls in slot 4.
        for (int i = 0; i < n; ++i)
            if (s[i].source.bottom == 24 && s[i].source.right <= 120)
                ++digitsPerRow[(s[i].y - 160) / 32];
        const int expected[3] = {3, 3, 1};
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(digitsPerRow[r], r <= c.roundIndex ? expected[r] : 0) << r;
        EXPECT_EQ(digitsPerRow[(288 - 160) / 32], 3);
    }
}

// The 42 points are not stored for such an index, yet the total is still summed: 200 + 150 + 100 =
// 450.
TEST_F(ScoresTest, ARoundIndexOutsideTheThreeShowsRoundOneAndRecordsNothing) {
    const Rect firstRound = RoundWordPicture(0);
    for (int32_t round : {-1, 3, 7}) {
        scores.roundScores[0] = 200;
        scores.roundScores[1] = 150;
        scores.roundScores[2] = 100;
        scores.shownScore = 42;
        sceneFlow.roundIndex = round;
        RecordRoundScore();
        EXPECT_EQ(scores.roundScores[0], 200) << round;
        EXPECT_EQ(scores.roundScores[1], 150) << round;
        EXPECT_EQ(scores.roundScores[2], 100) << round;
        EXPECT_EQ(scores.totalScore, 450) << round;
        Sprite label[RoundLabelSpriteCount];
        ASSERT_EQ(RoundLabelSprites(label), 2);
        EXPECT_EQ(label[0].source.left, firstRound.left) << round;
        EXPECT_EQ(label[0].source.top, firstRound.top) << round;
    }
}

TEST_F(ScoresTest, LabelAndBestBox) {
    sceneFlow.roundIndex = 2;
    Sprite label[RoundLabelSpriteCount];
    ASSERT_EQ(RoundLabelSprites(label), 2);
    EXPECT_EQ(label[0].source.left, 48);
    EXPECT_EQ(label[0].x, 288);
    EXPECT_EQ(Count(label, 2, GameWordPicture), 1);

    scores.bestScore = 1400;
    Sprite box[BestBoxSpriteCount];
    // Five sprites are the word and the four digits of 1400. The digits start 38 right of and 8
    // above the given point, and the last is 39 further on, 13 per digit.
    ASSERT_EQ(BestBoxSprites(270, 328, box), 5);
    EXPECT_EQ(Count(box, 1, BestWordPicture), 1);
    EXPECT_EQ(box[1].x, 308);
    EXPECT_EQ(box[1].y, 320);
    EXPECT_EQ(box[4].x, 308 + 39);
}
}  // namespace
