// One step of the game: the frame's readings come from where its input says
// and are reported as consumed, a game begins with what it carries over (so
// a replay starts exactly where the live game did), a reset abandons it, and
// a new best is reported for the caller to write, never written by the game.
#include "game/frame_step.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "game/best_score.h"
#include "game/frame_report.h"
#include "game/game_state.h"
#include "game/scene.h"
#include "game/scores.h"
#include "gameplay_fixture.h"
#include "platform/paths.h"
#include "testing/temp_folder.h"

namespace {
// A source of readings that counts them and gives seconds that change with each.
struct Counted {
    static inline int seconds = 0;
    static inline int calls = 0;
    static int Seconds() { return ++calls, seconds = (seconds + 7) % 60; }
    static int32_t Music() { return 11; }
};
const FrameReadings CountedReadings{Counted::Seconds, Counted::Music};

// The readings of one report given back in order, as a replay gives them.
struct Played {
    static inline const FrameReport* report = nullptr;
    static inline int next = 0;
    static int Seconds() {
        EXPECT_LT(next, report->secondsCount) << "read more than the frame consumed";
        return next < report->secondsCount ? report->seconds[next++] : 0;
    }
    static int32_t Music() { return 0; }
};
const FrameReadings PlayedReadings{Played::Seconds, Played::Music};

class FrameStepTest : public GameplayTest {
  protected:
    TempFolder folder;  // the program folder (no LOVE) and the current one for Best.dat
    FrameReport report{};
    void SetUp() override {
        GameplayTest::SetUp();
        SetProgramFolderForTesting(folder.path().string());
        Counted::calls = 0;
    }
    void TearDown() override {
        SetProgramFolderForTesting("");
        GameplayTest::TearDown();
    }
    void Step(ButtonMask pressed) {
        StepGame(FrameInput{ButtonState{pressed, pressed, 0}, &CountedReadings}, &report);
    }
};

TEST_F(FrameStepTest, AGameBeginsWithWhatItCarriesOverAndTheReadingsFromThatMoment) {
    StepReset(&report);
    EXPECT_TRUE(report.gameAbandoned);
    scores.bestScore = 777;
    lanes[1].swingTimer = 5;
    darts[2].points = 130;
    Step(0);  // the title's iris starts to open
    Step(ButtonSpace);
    ASSERT_FALSE(report.gameBegan) << "the iris closes first";
    CarriedOver before{};
    for (int frame = 0; frame < 40 && !report.gameBegan; ++frame) {
        before = TakeCarriedOver();
        Step(0);
    }
    ASSERT_TRUE(report.gameBegan);
    EXPECT_EQ(std::memcmp(&report.start, &before, sizeof before), 0);
    EXPECT_EQ(report.start.bestScore, 777);
    EXPECT_EQ(report.start.dartPoints[2], 130);
    EXPECT_GT(report.secondsCount, 0) << "the first round draws its drops' delays";
    EXPECT_EQ(report.secondsCount, Counted::calls) << "nothing was read before it began";
    EXPECT_FALSE(report.readingsOverflowed);

    // Started again from the report alone, the game stands where the live one does.
    int32_t live[GameRecordWordLimit];
    const int liveCount = GameRecordWords(live);
    const FrameReport begun = report;
    Played::report = &begun;
    Played::next = 0;
    ResetGameplay();
    StartGameFrom(begun.start, PlayedReadings, &report);
    EXPECT_EQ(Played::next, begun.secondsCount) << "every reading consumed again";
    int32_t again[GameRecordWordLimit];
    ASSERT_EQ(GameRecordWords(again), liveCount);
    for (int i = 0; i < liveCount; ++i) EXPECT_EQ(again[i], live[i]) << "word " << i;
}

TEST_F(FrameStepTest, ANewBestIsReportedAndLeftForTheCallerToWrite) {
    struct Case {
        bool unreadable;
        bool reported;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        std::filesystem::remove(BestScoreFileName);
        bestScoreFile.unreadable = c.unreadable;
        scores.bestScore = 400;
        scores.totalScore = 900;
        HoldFrame(&CountedReadings, &report);
        EXPECT_EQ(UpdateBestScore(), 1);
        HoldFrame(nullptr, nullptr);
        EXPECT_EQ(report.bestToWrite, c.reported);
        EXPECT_FALSE(std::filesystem::exists(BestScoreFileName)) << "the game writes no file";
        if (!c.reported) {
            EXPECT_EQ(report.secondsCount, 0) << "no multiplier drawn for a file never replaced";
            continue;
        }
        EXPECT_EQ(report.bestScore, 900);
        EXPECT_GE(report.bestMultiplier, BestScoreMultiplierLow);
        EXPECT_LE(report.bestMultiplier, BestScoreMultiplierHigh);
        EXPECT_EQ(report.secondsCount, 1);
        WriteBestScoreFile(report.bestScore, report.bestMultiplier);
        EXPECT_EQ(ReadBestScore(), 900);
    }
}

TEST_F(FrameStepTest, AFrameThatReadsMoreThanItsReportHoldsSaysSo) {
    HoldFrame(&CountedReadings, &report);
    for (int i = 0; i < FrameSecondsLimit + 5; ++i) ReadLocalSeconds();
    EXPECT_EQ(report.secondsCount, FrameSecondsLimit);
    EXPECT_TRUE(report.readingsOverflowed);
    NoteGameBegan(TakeCarriedOver());  // a game that begins now starts its readings afresh
    EXPECT_FALSE(report.readingsOverflowed);
    EXPECT_EQ(report.secondsCount, 0);
    EXPECT_EQ(ReadMusicPosition(), 11);
    EXPECT_EQ(report.musicCount, 1);
    HoldFrame(nullptr, nullptr);
    EXPECT_EQ(ReadMusicPosition(), LiveReadings.musicPosition()) << "outside a step, the world's";
}
}  // namespace
