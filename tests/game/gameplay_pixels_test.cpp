// A few drawers checked on the back buffer, with pictures whose every digit
// and drop has its own colour.
#include <gtest/gtest.h>

#include "game/asset_slots.h"
#include "game/numbers.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "graphics/surface_table.h"

namespace {
// Runs from 0x101050 for 0 to 0xA0A0E0 for 9. No byte overflows into the next and no digit is
// black, so a digit can't be mistaken for the cleared back buffer.
uint32_t DigitColour(int d) {
    return 0x101010u * static_cast<uint32_t>(d + 1) + 0x000040u;
}

class GameplayPixelsTest : public ::testing::Test {
  protected:
    // The surfaces can only be filled once the display exists, hence the order. A failed ASSERT
    // here skips the test body, but TearDown still releases the display.
    void SetUp() override {
        ASSERT_EQ(InitDisplay(nullptr, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
        // Small digits on the text sheet, tiny digits on the character sheet.
        ASSERT_EQ(CreateBlankSurface(240, 88, TextSheet), 1);
        ASSERT_EQ(CreateBlankSurface(80, 80, SurfaceCharacters), 1);
        for (int d = 0; d < 10; ++d) {
            Rect small{12 * d, 0, 12 * d + 12, 24};
            FillSurface(&small, MakeDisplayColour(DigitColour(d)), TextSheet);
            // The sheet has ten 8-pixel cells to a row and digit 0 is cell 16: digit 3 lands at
            // (72, 8) and digit 4 wraps to (0, 16).
            int cell = 16 + d;
            Rect tiny{8 * (cell % 10), 8 * (cell / 10), 8 * (cell % 10) + 8, 8 * (cell / 10) + 8};
            FillSurface(&tiny, MakeDisplayColour(DigitColour(d)), SurfaceCharacters);
        }
        ASSERT_EQ(CreateBlankSurface(64, 16, SurfaceRedDrops), 1);
        ASSERT_EQ(CreateBlankSurface(64, 16, SurfaceBlueDrops), 1);
        // The whole sheet gets one colour because a spawned drop picks its picture at random, and
        // the test must not depend on which.
        FillSurface(nullptr, MakeDisplayColour(0x0000C0), SurfaceRedDrops);
        FillSurface(nullptr, MakeDisplayColour(0xC00000), SurfaceBlueDrops);
        FillBackBuffer(ScreenRect, MakeDisplayColour(0));
        InitSceneFlow();
        InitScores();
        ClearParticles();
    }
    void TearDown() override { ReleaseDisplay(nullptr); }
    static uint32_t At(int x, int y) { return BackBufferPixel(x, y); }
    static uint32_t Digit(int d) { return MakeDisplayColour(DigitColour(d)); }
};

TEST_F(GameplayPixelsTest, SmallNumbersLandDigitByDigitAndObeyTheClip) {
    DrawSmallNumber(ScreenRect, 100, 50, 1200);
    const int digits[4] = {1, 2, 0, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(At(100 + 13 * k, 50), Digit(digits[k])) << k;
        EXPECT_EQ(At(100 + 13 * k + 11, 73), Digit(digits[k])) << k;
        EXPECT_EQ(At(100 + 13 * k + 12, 60), 0u) << k;  // the one-pixel gap
    }
    EXPECT_EQ(At(100, 74), 0u);

    // The digit would cover rows 95 to 118, but only 100 to 109 pass, the clip's bottom being
    // exclusive. A lone 7 sits in the fourth cell, 39 pixels in.
    DrawSmallNumber(Rect{0, 100, 645, 110}, 300, 95, 7);
    EXPECT_EQ(At(300 + 39, 100), Digit(7));
    EXPECT_EQ(At(300 + 39, 99), 0u);   // above the clip
    EXPECT_EQ(At(300 + 39, 110), 0u);  // below it
    EXPECT_EQ(At(300 + 26, 105), 0u);  // no leading zero
}

TEST_F(GameplayPixelsTest, TheFrameCounterShowsAtMost99InTwoCells) {
    // Cells are 6 pixels apart but pictures are 8 wide. The second 9 therefore covers 630 to 637,
    // past the returned end of 636.
    EXPECT_EQ(DrawNumber(ScreenRect, 624, 3, 150, 2), 636);
    EXPECT_EQ(At(624, 3), Digit(9));
    EXPECT_EQ(At(637, 10), Digit(9));
    EXPECT_EQ(At(623, 3), 0u);
    EXPECT_EQ(At(638, 3), 0u);
}

TEST_F(GameplayPixelsTest, DropsAreRedOrBlueAndIgnoreTheIris) {
    sceneFlow.IrisClip = Rect{300, 200, 340, 280};  // far from the drops
    SpawnParticle(20 * 512, 30 * 512, 1);
    DrawParticles(0);
    // A 16 by 16 picture centred on (20, 30) covers columns 12 to 27 and rows 22 to 37, so column
    // 11 stays black.
    EXPECT_EQ(At(20, 30), MakeDisplayColour(0x0000C0));
    EXPECT_EQ(At(12, 22), MakeDisplayColour(0x0000C0));
    EXPECT_EQ(At(11, 30), 0u);
    DrawParticles(1);
    EXPECT_EQ(At(20, 30), MakeDisplayColour(0xC00000));
}

TEST_F(GameplayPixelsTest, TheBestBoxFollowsTheIris) {
    scores.bestScore = 1400;
    sceneFlow.IrisClip = Rect{0, 0, 320, 480};  // the box's number straddles the edge
    DrawBestBox(270, 328);
    // The thousands digit covers columns 308 to 319, the last ones inside the clip, whose right
    // edge of 320 is exclusive.
    EXPECT_EQ(At(308 + 0, 320), Digit(1));  // thousands, inside
    EXPECT_EQ(At(308 + 13, 320), 0u);       // hundreds at 321: cut off
    EXPECT_EQ(At(308 + 12, 330), 0u);
}
}  // namespace
