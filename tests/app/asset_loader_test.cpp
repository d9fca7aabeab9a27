/*
 * Tests asset loading against a resource table built by each test, with one tiny picture serving
 * for every bitmap, and then runs the game loop on a scripted message queue. The resource table
 * and the display are global, so the fixture saves the table and makes the surfaces before a test,
 * and releases the display and puts the table back after it. Each test calls Resources to fill the
 * table before it loads or plays.
 */
#include "app/asset_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/activation.h"
#include "app/frame_loop.h"
#include "game/asset_slots.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "graphics/surface_table.h"
#include "input/keys.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "sound/sound_effects.h"
#include "testing/fake_queue.h"
#include "testing/temp_folder.h"

namespace {
// A 2 x 2 picture as a 24-bit BMP file.
std::vector<unsigned char> TinyBitmap() {
    // The 54 bytes are a 14-byte file header and a 40-byte info header. A row of 2 pixels takes 6
    // bytes, padded to 8 because BMP rows end on a 4-byte boundary, so two rows need 16.
    std::vector<unsigned char> b(54 + 16, 0);
    auto put32 = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    b[26] = 1;   // planes
    b[28] = 24;  // bits per pixel
    put32(34, 16);
    for (size_t i = 54; i < b.size(); ++i) b[i] = 0x80;
    return b;
}

// The first test expects these twelve names to fill slots 1 to 12.
const char* const BitmapNames[] = {"BMP_ESCAPE", "BMP_CHARACTOR", "BMP_TITLE",  "BMP_BACK1",
                                   "BMP_CHAINE", "BMP_TOBBLE",    "BMP_AME",    "BMP_DART",
                                   "BMP_TEXT",   "BMP_ROGO",      "BMP_BLOOD1", "BMP_BLOOD2"};

class AssetLoaderTest : public ::testing::Test {
  protected:
    // The table points into entries, and entries point into bitmap, so both are members that live
    // as long as the test. folder is set from temp and must stay declared after it.
    std::vector<unsigned char> bitmap = TinyBitmap();
    std::vector<ResourceEntry> entries;
    ResourceTable saved{};
    TempFolder temp{TempFolder::Stay};
    const std::string folder = temp.path().string();

    void SetUp() override {
        saved = GetResourceTable();
        ASSERT_EQ(InitDisplay(nullptr, folder.c_str()), 1);
        ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
    }
    void TearDown() override {
        ReleaseDisplay(nullptr);
        SetResourceTable(saved);
    }
    std::string LooseSheet() const { return JoinPath(folder, "charactor.bmp"); }
    // The built-in bitmaps, less the one named.
    void Resources(const char* missing) {
        // The table is set only after the last push_back, since growing the vector may move the
        // entries it points to.
        entries.clear();
        for (const char* name : BitmapNames)
            if (!missing || std::strcmp(name, missing) != 0)
                entries.push_back({ResourceBitmap, name, bitmap.data(), bitmap.size()});
        SetResourceTable(ResourceTable{entries.data(), entries.size()});
    }
    // ASSERT_NE returns from this helper only, so a test that calls it goes on after a failure
    // here.
    void WriteLooseSheet() const {
        std::FILE* file = std::fopen(LooseSheet().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bitmap.data(), 1, bitmap.size(), file);
        std::fclose(file);
    }
};

TEST_F(AssetLoaderTest, EveryBitmapGoesToItsSlot) {
    Resources(nullptr);
    ASSERT_EQ(LoadGameAssets(), 1);
    for (SurfaceId id = 1; id <= 12; ++id) EXPECT_NE(SurfaceTable[id].surface, nullptr) << id;
    EXPECT_STREQ(SurfaceTable[SurfaceEscape].name, "BMP_ESCAPE");
    EXPECT_STREQ(SurfaceTable[SurfaceCharacters].name, "BMP_CHARACTOR");
    EXPECT_STREQ(SurfaceTable[TextSheet].name, "BMP_TEXT");
    EXPECT_STREQ(SurfaceTable[SurfaceBlueDrops].name, "BMP_BLOOD2");
    EXPECT_EQ(SurfaceTable[SurfaceLogo].surface, nullptr) << "the logo's slot is not touched";
}

TEST_F(AssetLoaderTest, LooseCharacterSheetReplacesTheBuiltInOne) {
    // With the built-in sheet left out of the table, the load can succeed only by way of the loose
    // file.
    Resources("BMP_CHARACTOR");  // not even needed then
    WriteLooseSheet();
    ASSERT_EQ(LoadGameAssets(), 1);
    EXPECT_EQ(SurfaceTable[SurfaceCharacters].fromFile, 1);
    EXPECT_STREQ(SurfaceTable[SurfaceCharacters].name, "charactor.bmp");
}

TEST_F(AssetLoaderTest, FirstMissingBitmapStopsTheLoading) {
    // The slots checked below show the loading order: the dart comes before the text sheet, the
    // maker's logo and the blue drops after it.
    Resources("BMP_TEXT");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGameAssets(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tobble: cannot load BMP_TEXT\n");
    EXPECT_NE(SurfaceTable[SurfaceDart].surface, nullptr) << "loaded before it: kept";
    EXPECT_EQ(SurfaceTable[TextSheet].surface, nullptr);
    EXPECT_EQ(SurfaceTable[SurfaceMakerLogo].surface, nullptr) << "later ones not tried";
    EXPECT_EQ(SurfaceTable[SurfaceBlueDrops].surface, nullptr);
}
TEST_F(AssetLoaderTest, AMissingSoundIsNamedOnStandardError) {
    Resources(nullptr);  // pictures only
    // Sound has to be running for this failure: the first test loads the same pictures without
    // InitSound and succeeds, though no sounds are in its table either.
    ASSERT_EQ(InitSound(nullptr), 1) << "needs SDL's dummy audio driver";
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGameAssets(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tobble: cannot load WAVE_GO\n");
    ReleaseSound();
}

TEST_F(AssetLoaderTest, GameRunsFromItsTitleUntilThePlayerQuits) {
    Resources(nullptr);
    FakeQueue queue;
    queue.Install();
    InitKeys();
    InitFrameLoop();
    InitSceneFlow();
    // Starting from another scene means that the SceneTitle expected at the end must have been set
    // during the run.
    sceneFlow.scene = SceneFinalResult;
    AppActive = 1;
    // The clock starts 20 ms before the first key. The times in the script are on this same clock,
    // and their order is the order of events.
    queue.now = 5000;
    queue.KeyDown(5020, VkSpace);               // the title starts closing
    queue.Add(5100, MsgCommand, CommandReset);  // back to the title, in a new frame loop
    queue.KeyDown(5200, VkEscape);              // pause screen
    queue.KeyUp(5230, VkEscape);
    queue.KeyDown(5260, VkEscape);  // Escape again: quit
    queue.KeyDown(5300, 0x31);      // never reached
    const int result = RunGame(nullptr);
    FakeQueue::Uninstall();
    EXPECT_EQ(result, 1);
    // Six events are scripted, so next must be 5: the second Escape ended the game and the last
    // key stayed in the queue.
    EXPECT_EQ(queue.next, queue.script.size() - 1);
    EXPECT_EQ(sceneFlow.scene, SceneTitle);
    EXPECT_EQ(sceneFlow.fadeState, FadeIn) << "the reset undid the fade-out";
    EXPECT_GT(fpsCounter.frames, 10);
}
}  // namespace
