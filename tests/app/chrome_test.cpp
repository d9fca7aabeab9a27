/*
 * Checks the menu and about box from plain data: the text tests ask for glyphs or draw into a
 * small pixel array, and the layout test sends points through MenuItemAt and MenuItemCommand, so
 * that a position ends as a command or 0. Pixels are addressed as y * width + x.
 */
#include <gtest/gtest.h>

#include "app/about_box.h"
#include "app/chrome_canvas.h"
#include "app/menu_bar.h"
#include "app/window/window_messages.h"

namespace {
TEST(ChromeTest, EveryTextOfTheMenuAndTheAboutBoxHasItsGlyphs) {
    // The list is kept by hand: a text added to the menu or the about box is checked only once it
    // stands here too.
    for (const char* text : {"Menu",        "Reset",        "Volume",
                             "About",       "Close",        "OK",
                             GameTitle,     AboutVersion(), AboutReleaseDate,
                             AboutMaker,    "0123456789.",  "Options",
                             "Window size", "1x",           "2x",
                             "3x",          "4x",           "Full screen",
                             "Alt+Enter",   "Music",        "Sound effects"})
        for (const char* c = text; *c; ++c) EXPECT_TRUE(HasGlyph(*c)) << text << ": " << *c;
}

TEST(ChromeTest, TextIsDrawnGlyphByGlyphAndClipped) {
    uint32_t pixels[12 * 8] = {};
    Canvas canvas{pixels, 12, 8};
    DrawCanvasText(canvas, 0, 0, "T", 7, 1);
    EXPECT_EQ(CanvasTextWidth("T", 1), 5);
    // Glyphs are 5 wide with 1 between them and none after the last, all times the scale: (5 + 1 +
    // 5) * 2 = 22.
    EXPECT_EQ(CanvasTextWidth("OK", 2), 22);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[x], 7u);  // the bar of the T
    EXPECT_EQ(pixels[1 * 12 + 2], 7u);                     // its stem
    EXPECT_EQ(pixels[1 * 12 + 1], 0u);
    // From (10, 6) only columns 10 and 11 of rows 6 and 7 are left on the 12 by 8 canvas.
    DrawCanvasText(canvas, 10, 6, "M", 9, 1);  // runs off the corner: no stray writes
    EXPECT_EQ(pixels[6 * 12 + 10], 9u);
    EXPECT_EQ(pixels[7 * 12 + 11], 9u);  // the second column of the M's second row
}

TEST(MenuLayoutTest, PointsFindTheirItems) {
    struct Case {
        int x, y;
        uint32_t command;  // 0: no item
    };
    const Case cases[] = {
        {20, 10, CommandReset},
        {20, 30, CommandVolume},
        {90, 50, CommandAbout},
        {20, 64, 0},  // the separator
        {20, 80, CommandClose},
        {20, 2, CommandReset},
        {20, 1, 0},   // the border
        {20, -5, 0},  // over the bar
        {150, 10, 0},
        {20, 200, 0},
        {1, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuItemCommand(MenuItemAt(c.x, c.y)), c.command) << c.x << "," << c.y;
    EXPECT_TRUE(IsOnMenuTitle(10));
    EXPECT_FALSE(IsOnMenuTitle(60));
    EXPECT_FALSE(IsOnMenuTitle(0));
}
}  // namespace
