#include "app/startup_logo.h"

#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"

namespace {
constexpr int LogoX = 256, LogoY = 232;

bool InAny(int x, int y, int widen) {
    for (const Rect& r : StartupLogoRects)
        if (x >= r.left - widen && x < r.right + widen && y >= r.top && y < r.bottom) return true;
    return false;
}

TEST(StartupLogoTest, ThirtyNineRectanglesInsideTheLogoArea) {
    EXPECT_EQ(sizeof StartupLogoRects / sizeof StartupLogoRects[0], 39u);
    for (const Rect& r : StartupLogoRects) {
        EXPECT_GE(r.left, 28);
        EXPECT_LE(r.right, 102);
        EXPECT_GE(r.top, 3);
        EXPECT_LE(r.bottom, 14);
        EXPECT_LT(r.left, r.right);
        EXPECT_LT(r.top, r.bottom);
    }
}

// The whole screen against the rectangle list: faces always win over any
// halo, halos show only within 2 pixels left and right of a face, black
// everywhere else, the logo centred on the playfield.
TEST(StartupLogoTest, FacesOverHalosOnBlackInTheMiddleOfTheScreen) {
    ASSERT_EQ(InitDisplay(nullptr, "."), 1);
    ASSERT_EQ(CreateDisplaySurfaces(nullptr, PlayfieldWidth, PlayfieldHeight, 1), 1);
    FillBackBuffer(ScreenRect, MakeDisplayColour(0x00FF00));  // the logo must clear it
    DrawStartupLogo();
    const uint32_t face = MakeDisplayColour(0xF0F0F0), halo = MakeDisplayColour(0xF00000);
    int wrong = 0, faces = 0, halos = 0;
    for (int y = 0; y < PlayfieldHeight; ++y)
        for (int x = 0; x < PlayfieldWidth; ++x) {
            int lx = x - LogoX, ly = y - LogoY;
            uint32_t expected = InAny(lx, ly, 0) ? face : InAny(lx, ly, 2) ? halo : 0;
            faces += expected == face;
            halos += expected == halo;
            if (BackBufferPixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(faces, 200);
    EXPECT_GT(halos, 100);
    ReleaseDisplay(nullptr);
}
}  // namespace
