// The score board's lines on the title, on a window-less back buffer with the
// built-in character sheet: with the board off nothing is made and the mark
// is left alone; lines put up show only while a frame is presented, inside
// their bands, and leave the frame's own pixels as they were.
#include "app/board_title_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/asset_slots.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "graphics/frame_mark.h"
#include "graphics/surface_table.h"
#include "online/board_client.h"
#include "tests/app/title_frame.h"

namespace {
class BoardTitleLinesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenTitleFrame());
        BoardConfigure("", "");
    }
    void TearDown() override {
        SetBoardTitleLines("", "");
        ReleaseDisplay(nullptr);
    }
    static std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(BackBufferPixel(x, y));
        return pixels;
    }
};

TEST_F(BoardTitleLinesTest, WithTheBoardOffNothingIsMadeOrShown) {
    ASSERT_FALSE(BoardIsOn());
    const uint32_t serial = FrameMarkSerial();
    const std::vector<uint32_t> before = Pixels();
    for (int frame = 0; frame < 3; ++frame) {
        ShowBoardTitleLines();
        PutFrameMarkOn();
        EXPECT_EQ(Pixels(), before) << "frame " << frame << " of the title shows a line";
        TakeFrameMarkOff();
    }
    EXPECT_EQ(FrameMarkSerial(), serial) << "the mark was touched";
    EXPECT_EQ(SurfaceTable[SurfaceBoardLine].surface, nullptr);
    EXPECT_EQ(SurfaceTable[SurfaceBoardNotice].surface, nullptr);
}

TEST_F(BoardTitleLinesTest, LinesShowInTheirBandsOnlyWhilePresentedAndLeaveTheFrame) {
    char day[BoardLineCharacters + 1];
    FormatDayLine("2026-12-19", day, sizeof day);
    EXPECT_STREQ(day, "Day's game 2026-12-19: Options > Day's game");
    const std::string notice(BoardLineCharacters + 20, 'W');  // longer than a line holds
    const std::vector<uint32_t> before = Pixels();
    SetBoardTitleLines(day, notice.c_str());
    EXPECT_EQ(Pixels(), before) << "the lines went into the frame itself";
    PutFrameMarkOn();
    const std::vector<uint32_t> shown = Pixels();
    TakeFrameMarkOff();
    EXPECT_EQ(Pixels(), before) << "the frame is not as it was once the lines are off";
    // Which rows and columns changed: each line's band, centred.
    int top = 480, bottom = 0, left = 640, right = 0, changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (shown[y * 640 + x] == before[y * 640 + x]) continue;
            ++changed;
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
            left = std::min(left, x), right = std::max(right, x + 1);
        }
    ASSERT_GT(changed, 0) << "no line shows";
    EXPECT_EQ(top, BoardDayLineY);
    EXPECT_EQ(bottom, BoardNoticeY + 10);
    // The notice, cut to a line's hundred characters, is the wider.
    const int width = BoardLineCharacters * 6 + 6;
    EXPECT_EQ(left, (640 - width) / 2);
    EXPECT_EQ(right, (640 + width) / 2);
    for (int y = BoardDayLineY + 10; y < BoardNoticeY; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(shown[y * 640 + x], before[y * 640 + x]) << "between the bands at " << y;
    // Taken down: nothing shows any more.
    SetBoardTitleLines("", "");
    PutFrameMarkOn();
    EXPECT_EQ(Pixels(), before);
    TakeFrameMarkOff();
}
}  // namespace
