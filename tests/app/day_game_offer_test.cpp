// When the day's game is offered: the board's client and its sender's own
// thread against a board the test answers for at the exchanges' seam. Off,
// or on before the board has told the day, Options has no "Day's game" and
// the title no line; once the day is known both are there, the line only on
// the title; turned off, both go.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/board_title_lines.h"
#include "app/menu_commands.h"
#include "app/option_table.h"
#include "game/asset_slots.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "graphics/frame_mark.h"
#include "graphics/surface_table.h"
#include "online/board_client.h"
#include "online/sender.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"
#include "tests/app/title_frame.h"

namespace {
const std::string Board = "http://board.test";
// The exchanges run on the sender's thread; the test says from its own when
// the board knows the day.
HttpAnswer answer;
bool answered = false;
std::atomic<bool> dayTold{false};

bool Start(const HttpRequest& r) {
    const std::string url = r.url.substr(Board.size());
    if (url == "/v1/day" && dayTold)
        answer = {200, R"({"day":"2026-12-19","seed":99})", 0, ""};
    else if (url.rfind("/v1/boards/", 0) == 0)
        answer = {200, R"({"entries":[]})", 0, ""};
    else
        answer = {503, "", 0, ""};
    answered = true;
    return true;
}
bool Poll(HttpAnswer* a) {
    if (!answered) return false;
    answered = false;
    *a = answer;
    return true;
}
void Cancel() {}
const HttpCalls FakeHttp{Start, Poll, Cancel};

bool PollUntil(bool (*test)()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        BoardPoll();
        if (test()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::vector<uint32_t> ShownRow(int y) {
    PutFrameMarkOn();
    std::vector<uint32_t> row;
    for (int x = 0; x < 640; ++x) row.push_back(BackBufferPixel(x, y));
    TakeFrameMarkOff();
    return row;
}

class DayGameOfferTest : public testing::Test {
  protected:
    void SetUp() override {
        // Folders of this test's own: the client keeps its copy of the
        // tables, the day among them, in the data folder between runs.
        SetEnv("XDG_CONFIG_HOME", (folder.path() / "config").string().c_str());
        SetEnv("XDG_DATA_HOME", (folder.path() / "data").string().c_str());
        SetEnv("APPDATA", (folder.path() / "data").string().c_str());
        ASSERT_NO_FATAL_FAILURE(OpenTitleFrame());
        SetSenderHttp(&FakeHttp);
    }
    void TearDown() override {
        BoardShutdown();
        SetSenderHttp(nullptr);
        SetBoardTitleLines("", "");
        ReleaseDisplay(nullptr);
    }
    TempFolder folder;
};

TEST_F(DayGameOfferTest, TheDayGameComesWithABoardThatKnowsTheDay) {
    const OptionEntry* day = FindOption(CommandDayGame);
    ASSERT_NE(day, nullptr);
    const std::vector<uint32_t> plain = ShownRow(BoardDayLineY);
    EXPECT_FALSE(IsMenuItemPresent(*day)) << "offered without a board";

    dayTold = false;
    BoardConfigure(Board, "Tester");
    ASSERT_TRUE(BoardIsOn());
    ASSERT_TRUE(PollUntil([] { return BoardCurrentView().generation > 0; }))
        << "the board's tables never came";
    ShowBoardTitleLines();
    EXPECT_FALSE(BoardCurrentView().dayKnown);
    EXPECT_FALSE(IsMenuItemPresent(*day)) << "offered before the board told the day";
    EXPECT_EQ(ShownRow(BoardDayLineY), plain) << "a day's line before the day is known";

    dayTold = true;
    BoardRefresh();
    ASSERT_TRUE(PollUntil([] { return BoardCurrentView().dayKnown; }))
        << "the day never came: " << BoardCurrentView().status;
    EXPECT_EQ(BoardCurrentView().daySeed, 99u);
    EXPECT_TRUE(IsMenuItemPresent(*day));
    ShowBoardTitleLines();
    EXPECT_NE(ShownRow(BoardDayLineY), plain) << "no day's line on the title";
    sceneFlow.scene = ScenePlay;
    ShowBoardTitleLines();
    EXPECT_EQ(ShownRow(BoardDayLineY), plain) << "the day's line stays in play";
    sceneFlow.scene = SceneTitle;
    ShowBoardTitleLines();
    EXPECT_NE(ShownRow(BoardDayLineY), plain) << "the day's line is not back on the title";

    BoardConfigure(Board, "");
    EXPECT_FALSE(IsMenuItemPresent(*day)) << "offered with the board turned off";
    ShowBoardTitleLines();
    EXPECT_EQ(ShownRow(BoardDayLineY), plain) << "the day's line outlives the board";
}
}  // namespace
