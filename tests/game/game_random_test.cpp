/*
 * Pins the sequence, the range mapping and the clock dependence of the game's random numbers. The
 * fixture puts the generator back to its start and the faked seconds to 0 before each test, so the
 * expected figures are exact. A test that wants values skipped raises the seconds just before a
 * call.
 */
#include "game/game_random.h"

#include <set>

#include "gameplay_fixture.h"

namespace {
using GameRandomTest = GameplayTest;

// The first values of the classic generator from state 1.
constexpr int32_t Classic[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};

TEST_F(GameRandomTest, FollowsTheClassicSequenceFromOne) {
    for (int32_t expected : Classic) EXPECT_EQ(GameRandom(0, 32767), expected);
    InitGameRandom();
    EXPECT_EQ(GameRandom(0, 32767), Classic[0]);
}

TEST_F(GameRandomTest, DiscardsAsManyValuesAsTheClockSeconds) {
    // Three values are dropped and the fourth, index 3, comes back. One second then drops index 4
    // and returns index 5, and zero seconds takes index 6.
    fakeSeconds = 3;
    EXPECT_EQ(GameRandom(0, 32767), Classic[3]);
    fakeSeconds = 1;
    EXPECT_EQ(GameRandom(0, 32767), Classic[5]);
    fakeSeconds = 0;
    EXPECT_EQ(GameRandom(0, 32767), Classic[6]);
}

TEST_F(GameRandomTest, TakesTheValueModuloTheSpanAboveLow) {
    // A span of 501 gives 141, one of 2305 gives -1509, and one of 1 leaves no remainder, so 7.
    EXPECT_EQ(GameRandom(100, 600), 100 + 41 % 501);
    EXPECT_EQ(GameRandom(-1536, 768), -1536 + 18467 % 2305);
    EXPECT_EQ(GameRandom(7, 7), 7);
}

TEST_F(GameRandomTest, AReversedRangeGivesItsLowEndAndStillTakesAValue) {
    EXPECT_EQ(GameRandom(10, 3), 10);
    EXPECT_EQ(GameRandom(0, -1), 0);
    EXPECT_EQ(GameRandom(0, 32767), Classic[2]) << "each call took one value";
}

TEST_F(GameRandomTest, StaysInRangeAndReachesBothEnds) {
    struct Case {
        int32_t low, high;
    } cases[] = {{0, 2}, {-1024, 0}, {-3, 3}, {1, 100}};
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 5000; ++i) {
            fakeSeconds = i % 60;
            int32_t r = GameRandom(c.low, c.high);
            ASSERT_GE(r, c.low);
            ASSERT_LE(r, c.high);
            seen.insert(r);
        }
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
    }
}

TEST_F(GameRandomTest, DropDelaysDifferBetweenRunsStartedAtDifferentSeconds) {
    int32_t firstRun[LaneCount], laterRun[LaneCount];
    fakeSeconds = 0;
    SetUpRound();
    // With nothing skipped these delays are 141, 531 and 422, from the first three classic values
    // modulo 501.
    for (int i = 0; i < LaneCount; ++i) firstRun[i] = lanes[i].dropTimer;
    InitGameRandom();  // a fresh start of the program
    fakeSeconds = 17;
    SetUpRound();
    for (int i = 0; i < LaneCount; ++i) laterRun[i] = lanes[i].dropTimer;
    EXPECT_FALSE(std::equal(firstRun, firstRun + LaneCount, laterRun));
}
}  // namespace
