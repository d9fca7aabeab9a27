/*
 * Checks the three number styles as sprite lists, by turning each sprite back into the digit its
 * source rectangle shows and the offset at which it stands. Small and big numbers have four fixed
 * cells and are cut to 0 to 9999. Tiny numbers take their cell count from the flags and also
 * report where the field ends.
 */
#include "game/numbers.h"

#include <string>

#include <gtest/gtest.h>

#include "game/asset_slots.h"

namespace {
// The digits a sprite list shows, with each digit's offset from the field's x.
struct Shown {
    std::string digits;
    std::string offsets;
};

// Works only for sheets whose digits stand in one row from the left edge: a small digit cut from
// 84 is 84 / 12 = 7. It uses EXPECT because ASSERT needs a function that returns void.
Shown Describe(const Sprite* s, int count, int32_t x, int32_t digitWidth, int32_t top) {
    Shown shown;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(s[i].source.right - s[i].source.left, digitWidth);
        EXPECT_EQ(s[i].source.top, top);
        shown.digits += static_cast<char>('0' + s[i].source.left / digitWidth);
        shown.offsets += std::to_string(s[i].x - x) + " ";
    }
    return shown;
}

TEST(NumbersTest, SmallAndBigNumbersAreRightAlignedWithoutLeadingZeros) {
    struct Case {
        int32_t value;
        const char* digits;
        const char* smallOffsets;
        const char* bigOffsets;
    } cases[] = {
        {0, "0", "39 ", "78 "},
        {7, "7", "39 ", "78 "},
        {45, "45", "26 39 ", "52 78 "},
        {350, "350", "13 26 39 ", "26 52 78 "},
        {1200, "1200", "0 13 26 39 ", "0 26 52 78 "},
        {9999, "9999", "0 13 26 39 ", "0 26 52 78 "},
        {-8, "0", "39 ", "78 "},
        {10000, "9999", "0 13 26 39 ", "0 26 52 78 "},
        {2147483647, "9999", "0 13 26 39 ", "0 26 52 78 "},
    };
    for (const Case& c : cases) {
        // Four sprites are the most a value can need, as larger ones are cut to 9999. Digits sit
        // 13 pixels apart when small and 26 when big, so the ones digit is at 39 or 78 and shorter
        // numbers leave the cells before it empty.
        Sprite s[4];
        int n = SmallNumberSprites(100, 50, c.value, s);
        Shown small = Describe(s, n, 100, 12, 0);
        EXPECT_EQ(small.digits, c.digits) << c.value;
        EXPECT_EQ(small.offsets, c.smallOffsets) << c.value;
        EXPECT_EQ(s[0].y, 50);
        EXPECT_EQ(s[0].surface, TextSheet);
        n = BigNumberSprites(-10, 84, c.value, s);
        Shown big = Describe(s, n, -10, 24, 24);
        EXPECT_EQ(big.digits, c.digits) << c.value;
        EXPECT_EQ(big.offsets, c.bigOffsets) << c.value;
    }
}

TEST(NumbersTest, TinyNumbersFillTheirCellsAndReturnTheEnd) {
    struct Case {
        // The low four bits give the number of cells, at most six, so 0x12 means two. The value is
        // cut to what fits: 150 in two cells shows 99, and 10 in one cell shows 9.
        uint32_t flags;
        int32_t value;
        const char* digits;
        const char* offsets;
        int32_t end;
    } cases[] = {
        {2, 150, "99", "0 6 ", 12},
        {2, 60, "60", "0 6 ", 12},
        {2, 5, "5", "6 ", 12},
        {3, 0, "0", "12 ", 18},
        {3, 105, "105", "0 6 12 ", 18},
        {1, 10, "9", "0 ", 6},
        {6, 123456, "123456", "0 6 12 18 24 30 ", 36},
        {6, 2000000, "999999", "0 6 12 18 24 30 ", 36},
        {9, 1234567, "999999", "0 6 12 18 24 30 ", 36},  // more than six cells: six
        {15, 42, "42", "24 30 ", 36},
        {0x12, 42, "42", "0 6 ", 12},  // only the low four bits count
        {0, 42, "", "", 0},
        {4, -3, "0", "18 ", 24},
    };
    for (const Case& c : cases) {
        Sprite s[MaxNumberCells];
        // Starts at a value no case expects, so a call that fails to set the end is noticed. Even
        // with zero cells it must come back as 624.
        int32_t end = -1;
        int n = TinyNumberSprites(624, 3, c.value, c.flags, s, &end);
        std::string digits, offsets;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s[i].surface, SurfaceCharacters);
            EXPECT_EQ(s[i].y, 3);
            EXPECT_EQ(s[i].source.right - s[i].source.left, 8);
            EXPECT_EQ(s[i].source.bottom - s[i].source.top, 8);
            // Digits 0-3 sit on the second row of the font, 4-9 on the third.
            Rect r = s[i].source;
            // Undoes the font layout: on the row at 8, digit 0 starts at 48, so 72 means 3; on the
            // next row digit 4 starts at 0, so 40 means 9.
            int d = r.top == 8 ? (r.left - 48) / 8 : r.left / 8 + 4;
            digits += static_cast<char>('0' + d);
            offsets += std::to_string(s[i].x - 624) + " ";
        }
        EXPECT_EQ(digits, c.digits) << c.flags << " " << c.value;
        EXPECT_EQ(offsets, c.offsets) << c.flags << " " << c.value;
        EXPECT_EQ(end, 624 + c.end) << c.flags << " " << c.value;
        // Drawing must return the same end as the list. No display is set up in this test, so just
        // the return value is checked.
        EXPECT_EQ(DrawNumber(ScreenRect, 624, 3, c.value, c.flags), 624 + c.end);
    }
}

TEST(NumbersTest, TinyDigitsComeFromTheirFontCells) {
    const Rect expected[10] = {
        {48, 8, 56, 16}, {56, 8, 64, 16},  {64, 8, 72, 16},  {72, 8, 80, 16},  {0, 16, 8, 24},
        {8, 16, 16, 24}, {16, 16, 24, 24}, {24, 16, 32, 24}, {32, 16, 40, 24}, {40, 16, 48, 24}};
    for (int d = 0; d < 10; ++d) {
        Sprite s[MaxNumberCells];
        int32_t end;
        ASSERT_EQ(TinyNumberSprites(0, 0, d, 1, s, &end), 1);
        EXPECT_EQ(s[0].source.left, expected[d].left) << d;
        EXPECT_EQ(s[0].source.top, expected[d].top) << d;
    }
}
}  // namespace
