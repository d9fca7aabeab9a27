#include "app/centring.h"

#include <gtest/gtest.h>

namespace {
TEST(CentringTest, CentresAndKeepsInsideTheWorkArea) {
    struct Case {
        Rect work;
        int width, height;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 1024, 768}, 648, 525, 188, 121},
        {{0, 0, 1025, 769}, 648, 525, 188, 122},     // halves truncated
        {{100, 30, 1124, 798}, 648, 525, 288, 151},  // a panel on the left and top
        {{0, 0, 640, 480}, 648, 525, 0, 0},          // larger: at the top left corner
        {{50, 40, 690, 520}, 648, 525, 50, 40},
        {{0, 0, 640, 455}, 2568, 2045, 0, 0},  // 4x on a 640 x 480 screen below a panel
        {{0, 0, 648, 525}, 648, 525, 0, 0},
        {{0, 0, 2000, 500}, 648, 525, 676, 0},  // taller than the work area only
    };
    for (const Case& c : cases) {
        const WindowPlace place = CentredPosition(c.work, c.work, c.width, c.height);
        EXPECT_EQ(place.x, c.x) << c.work.right << "x" << c.work.bottom;
        EXPECT_EQ(place.y, c.y) << c.work.right << "x" << c.work.bottom;
    }
}

TEST(CentringTest, ReferenceOtherThanTheWorkAreaIsClampedFarEdgesFirst) {
    const Rect work{0, 0, 800, 600};
    // Centred on a reference hanging off the left: pulled back to the near edge.
    WindowPlace place = CentredPosition(work, Rect{-500, -400, 100, 200}, 200, 100);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
    // Hanging off the right: pulled back to the far edge.
    place = CentredPosition(work, Rect{700, 500, 1300, 1100}, 200, 100);
    EXPECT_EQ(place.x, 600);
    EXPECT_EQ(place.y, 500);
    // A reference narrower than the window: truncation toward zero of a negative half.
    place = CentredPosition(work, Rect{301, 301, 400, 400}, 200, 100);
    EXPECT_EQ(place.x, 251);
    EXPECT_EQ(place.y, 301);  // -1 / 2 is 0, not -1
    // Larger than the work area, around a reference off the far edges: the
    // top left corner stays on the work area.
    place = CentredPosition(work, Rect{700, 500, 1300, 1100}, 1000, 700);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, 0);
}
}  // namespace
