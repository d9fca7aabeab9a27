/*
 * Checks the whole-number arithmetic that places a 640 x 480 playfield and its menu bar in a
 * window or on a full screen. Layout functions turn an output size into a scale, a field rectangle
 * and a bar rectangle; the point and row functions then work from that layout alone. The tests
 * follow the same path: first the layouts and the scale choice behind them, then points mapped
 * back through finished layouts, then the rows a bar hides.
 */
#include "graphics/presentation_scale.h"

#include <gtest/gtest.h>

namespace {
// Height in unscaled rows; a layout multiplies it by its scale, so the bar is 40 pixels high at 2x
// and 60 at 3x.
constexpr int Bar = 20;

bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// EXPECT_TRUE on Same reports only true or false, so the failure message needs the actual edges
// spelled out.
std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// A window fits playfield and bar together as a 640 x 500 block, while full screen fits the 640 x
// 480 playfield alone and then finds a place for the bar. So 1440 rows give 3x on a full screen
// (1440 / 480), with nothing left above for the bar.
TEST(PresentationScaleTest, LayoutsPutThePictureAtTheLargestWholeScaleThatFits) {
    struct Case {
        const char* what;
        PresentationLayout layout;
        int scale;
        // Right and bottom are exclusive: {0, 20, 640, 500} is 640 x 480 pixels.
        Rect field;
        // All zeros when the bar is hidden.
        Rect bar;
    };
    // For 1920 x 1061 the width allows 3x but the height only 2x. The 1280 x 1000 block leaves 61
    // rows, halved and rounded down to a top of 30; the bar takes 30 to 70 and the field starts at
    // 70.
    const Case cases[] = {
        {"today's window", WindowLayout(640, 500, Bar), 1, {0, 20, 640, 500}, {0, 0, 640, 20}},
        {"the same by the client offset",
         ClientOffsetLayout(0, Bar),
         1,
         {0, 20, 640, 500},
         {0, 0, 640, 20}},
        {"a 2x window", WindowLayout(1280, 1000, Bar), 2, {0, 40, 1280, 1000}, {0, 0, 1280, 40}},
        {"a 3x window", WindowLayout(1920, 1500, Bar), 3, {0, 60, 1920, 1500}, {0, 0, 1920, 60}},
        {"a window a pixel short of 2x",
         WindowLayout(1280, 999, Bar),
         1,
         {320, 269, 960, 749},
         {320, 249, 960, 269}},
        {"maximised on 1080p: 2x, centred",
         WindowLayout(1920, 1061, Bar),
         2,
         {320, 70, 1600, 1030},
         {320, 30, 1600, 70}},
        {"smaller than 1x: from the corner",
         WindowLayout(600, 400, Bar),
         1,
         {0, 20, 640, 500},
         {0, 0, 640, 20}},
        {"full screen 1080p, bar hidden",
         FullScreenLayout(1920, 1080, Bar, false),
         2,
         {320, 60, 1600, 1020},
         {0, 0, 0, 0}},
        {"full screen 1080p, bar right above",
         FullScreenLayout(1920, 1080, Bar, true),
         2,
         {320, 60, 1600, 1020},
         {320, 20, 1600, 60}},
        {"full screen 1440p: no room, the bar over the top",
         FullScreenLayout(2560, 1440, Bar, true),
         3,
         {320, 0, 2240, 1440},
         {320, 0, 2240, 60}},
        {"full screen 4K: 4x",
         FullScreenLayout(3840, 2160, Bar, true),
         4,
         {640, 120, 3200, 2040},
         {640, 40, 3200, 120}},
        {"full screen 8K goes past the window's sizes",
         FullScreenLayout(7680, 4320, Bar, false),
         9,
         {960, 0, 6720, 4320},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layout.scale, c.scale) << c.what;
        EXPECT_TRUE(Same(c.layout.field, c.field)) << c.what << ": field " << Show(c.layout.field);
        EXPECT_TRUE(Same(c.layout.bar, c.bar)) << c.what << ": bar " << Show(c.layout.bar);
    }
}

TEST(PresentationScaleTest, FittingCountsWholeScalesOnly) {
    // The tighter side decides: 1920 / 640 is 3, but 1080 / 500 rounds down to 2.
    EXPECT_EQ(LargestScaleFitting(1920, 1080, 640, 500), 2);
    EXPECT_EQ(LargestScaleFitting(1919, 1080, 640, 500), 2);
    EXPECT_EQ(LargestScaleFitting(1279, 1080, 640, 500), 1);
    EXPECT_EQ(LargestScaleFitting(3072, 1728, 640, 500), 3);  // 80 % of 4K
    EXPECT_EQ(LargestScaleFitting(100, 100, 640, 500), 1) << "never below 1";
    // A zero block size has to yield 1 instead of reaching a division.
    EXPECT_EQ(LargestScaleFitting(1920, 1080, 0, 500), 1) << "no block";
}

// Rounding must go down, not towards zero: x 319 lies one pixel left of a field starting at 320,
// and -1 / 2 cut towards zero would give column 0, inside the picture.
TEST(PresentationScaleTest, PointsMapToTheirPlayfieldPixelRoundingDown) {
    const PresentationLayout window2x = WindowLayout(1280, 1000, Bar);
    const PresentationLayout maximised = WindowLayout(1920, 1061, Bar);
    const PresentationLayout over = FullScreenLayout(2560, 1440, Bar, true);
    const PresentationLayout hidden = FullScreenLayout(2560, 1440, Bar, false);
    struct Case {
        const char* what;
        // Refers to one of the layouts above, so those must outlive the table.
        const PresentationLayout& layout;
        int x, y;
        LayoutPoint expected;
        bool onBar;
    };
    // On a bar lying over the field, rows count up from the bar's bottom edge: y 59 gives -1,
    // though the same point without the bar is row 19. Just below, y 60 is row 60 / 3 = 20, so
    // rows 0 to 19 are out of reach.
    const Case cases[] = {
        {"2x: the first pixel", window2x, 0, 40, {0, 0}, false},
        {"2x: still the first", window2x, 1, 41, {0, 0}, false},
        {"2x: the next", window2x, 2, 42, {1, 1}, false},
        {"2x: the last", window2x, 1279, 999, {639, 479}, false},
        {"2x: the bar's last row", window2x, 0, 39, {0, -1}, true},
        {"2x: the bar's top", window2x, 5, 0, {2, -20}, true},
        {"maximised: left of the picture", maximised, 319, 500, {-1, 215}, false},
        {"maximised: above the bar", maximised, 400, 29, {40, -21}, false},
        {"full screen bar over the field: its last row", over, 320, 59, {0, -1}, true},
        {"full screen bar over the field: just below", over, 320, 60, {0, 20}, false},
        {"the same without the bar", hidden, 320, 59, {0, 19}, false},
    };
    for (const Case& c : cases) {
        const LayoutPoint p = PlayfieldPointAt(c.layout, c.x, c.y);
        EXPECT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_EQ(p.y, c.expected.y) << c.what;
        // A negative row alone doesn't mean the bar: row -21 is already above its 20 rows.
        EXPECT_EQ(IsOnBar(c.layout, c.x, c.y), c.onBar) << c.what;
    }
}

// The result is in playfield rows, not window pixels: at 3x the bar covers 60 pixels of the field,
// which is 20 rows.
TEST(PresentationScaleTest, OnlyABarOverThePlayfieldCoversRows) {
    EXPECT_EQ(RowsUnderBar(WindowLayout(640, 500, Bar)), 0);
    EXPECT_EQ(RowsUnderBar(WindowLayout(1920, 1061, Bar)), 0);
    EXPECT_EQ(RowsUnderBar(FullScreenLayout(1920, 1080, Bar, true)), 0);
    EXPECT_EQ(RowsUnderBar(FullScreenLayout(2560, 1440, Bar, true)), 20);
    EXPECT_EQ(RowsUnderBar(FullScreenLayout(2560, 1440, Bar, false)), 0);
    // 1920 x 1200 at 2x: 120 rows above the playfield, the bar takes 40.
    EXPECT_EQ(RowsUnderBar(FullScreenLayout(1920, 1200, Bar, true)), 0);
    // 1366 x 768 at 1x: 144 rows free.
    EXPECT_EQ(RowsUnderBar(FullScreenLayout(1366, 768, Bar, true)), 0);
    // 1280 x 490 at 1x: 5 rows free, the bar's other 15 cover the playfield.
    EXPECT_EQ(RowsUnderBar(FullScreenLayout(1280, 490, Bar, true)), 15);
}
}  // namespace
