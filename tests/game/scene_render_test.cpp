// One composed play frame with the test's own pictures: what follows the iris
// is cut at its edge, keyed pixels let the background through, and the drops
// fly outside the iris.
#include <gtest/gtest.h>

#include "game/asset_slots.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "graphics/surface_table.h"

namespace {
// Probes tell the pictures apart by these fills alone, so each needs a colour of its own, and none
// may be black, which is see-through.
constexpr uint32_t Background = 0x203040;
constexpr uint32_t Chain = 0x808080;
constexpr uint32_t Seal = 0xE0E0F0;
constexpr uint32_t Drop = 0x0000C0;  // 0x00BBGGRR: red

// A failed ASSERT returns from this helper alone: the fill is skipped, but SetUp goes on to the
// next picture.
void MakePicture(SurfaceId id, int width, int height, uint32_t rgb) {
    ASSERT_EQ(CreateBlankSurface(width, height, id), 1);
    FillSurface(nullptr, MakeDisplayColour(rgb), id);
}

class SceneRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(InitDisplay(nullptr, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
        MakePicture(SurfaceBackground, 640, 480, Background);
        MakePicture(SurfaceChain, 48, 120, Chain);
        // A hole in the chain picture: black is see-through.
        const Rect hole{20, 80, 28, 90};
        // The hole covers columns 20 to 27 and rows 80 to 89 of the chain; the probe at 320, 150
        // must land in it and the one at 320, 130 must miss it.
        FillSurface(&hole, MakeDisplayColour(0), SurfaceChain);
        MakePicture(SurfaceSeal, 584, 280, Seal);
        MakePicture(SurfaceDart, 56, 72, 0x00FFFF);
        MakePicture(TextSheet, 240, 88, 0xFFFFFF);
        MakePicture(SurfaceRedDrops, 64, 16, Drop);

        InitSceneFlow();
        InitLanes();
        InitScores();
        ClearParticles();
        SetUpRound();
        // Set by hand after SetUpRound and the init calls, so that none of them can overwrite the
        // half-open iris.
        sceneFlow.scene = ScenePlay;
        sceneFlow.fadeState = FadeIn;
        sceneFlow.fadeStep = 12;  // the iris half open: {160, 120, 480, 360}
        sceneFlow.IrisClip = Rect{160, 120, 480, 360};
        sceneFlow.inputEnabled = 0;
        sceneFlow.fallAccel = 85;
        // 512 units make a pixel, so the drop sits near 50, 50, well outside the iris that starts
        // at 160, 120.
        SpawnParticle(50 * 512, 50 * 512, 1);
    }
    void TearDown() override { ReleaseDisplay(nullptr); }

    static void ComposeFrame() {
        // Blacked first, so a colour found outside the iris can only come from GameFrame.
        FillBackBuffer(ScreenRect, MakeDisplayColour(0));
        const ButtonState none{};
        GameFrame(&none);
    }
};

// No probe lies closer than ten pixels to an iris edge (320, 130 against the top at 120), so
// rounding at the edge cannot change the outcome.
TEST_F(SceneRenderTest, IrisCutsTheSceneAndDropsFlyOutsideIt) {
    ComposeFrame();
    struct Probe {
        const char* what;
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {"background inside the iris", 200, 300, Background},
        {"background outside the iris stays black", 100, 300, 0},
        {"the middle chain inside the iris", 320, 130, Chain},
        {"the middle chain above the iris is cut", 320, 100, 0},
        {"the hole in the chain shows the background", 320, 150, Background},
        {"the left lane lies wholly outside the iris", 120, 150, 0},
        {"the middle seal's head inside the iris", 320, 200, Seal},
        {"a drop outside the iris is drawn", 50, 49, Drop},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(BackBufferPixel(p.x, p.y), MakeDisplayColour(p.rgb)) << p.what;
}
}  // namespace
