// The frame hash's pixels come from tile hashes kept between frames and made
// again only where the drawing touched the back buffer. Whatever the drawing
// skipped, the value must be the hash of the pixels alone, with either tile
// hash (format 2's chains, format 3's XXH3).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/surface_table.h"
#include "replay/replay_hash.h"
#include "replay/replay_tiles.h"

namespace {
constexpr SurfaceId Background = 1, SpriteSlot = 2;

// A background and one sprite (black: transparent) that moves; the frames
// between redraw only the few tiles it leaves and enters.
struct Scene {
    int x, y;
    bool stripe;  // a second copy along the top row, the frame counter's corner included
};

void Compose(const Scene& s) {
    FillBackBuffer(ScreenRect, 0);
    PutSurface(0, 0, ScreenRect, Background);
    PutSurface(s.x, s.y, Rect{0, 0, 40, 24}, SpriteSlot);
    if (s.stripe) PutSurface(600, 0, Rect{0, 0, 40, 24}, SpriteSlot);
    SettleBackBuffer();
}

class ReplayTilesTest : public ::testing::TestWithParam<TileHash> {
  protected:
    void SetUp() override {
        ASSERT_EQ(InitDisplay(nullptr, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
        ASSERT_EQ(CreateBlankSurface(640, 480, Background), 1);
        FillSurface(nullptr, MakeDisplayColour(0x304050), Background);
        const Rect band{0, 200, 640, 260};
        FillSurface(&band, MakeDisplayColour(0x806020), Background);
        ASSERT_EQ(CreateBlankSurface(40, 24, SpriteSlot), 1);
        FillSurface(nullptr, MakeDisplayColour(0xE0E0E0), SpriteSlot);
        const Rect hole{10, 6, 30, 18};
        FillSurface(&hole, 0, SpriteSlot);
    }
    void TearDown() override {
        SetRetainedFrames(true);
        ReleaseDisplay(nullptr);
    }

    // Each frame's kept hash, checked against hashing every tile afresh.
    std::vector<uint64_t> Play(const std::vector<Scene>& scenes, bool retained) {
        SetRetainedFrames(retained);
        std::vector<uint64_t> hashes;
        for (const Scene& s : scenes) {
            Compose(s);
            hashes.push_back(HashBackBufferTiles(ReplayHashStart, GetParam()));
            EXPECT_EQ(hashes.back(), HashBackBufferTilesAfresh(ReplayHashStart, GetParam()))
                << "frame " << hashes.size() - 1;
        }
        return hashes;
    }
};

const std::vector<Scene> Scenes = {
    {100, 100, false}, {100, 100, false}, {104, 100, false}, {131, 127, false}, {600, 450, true},
    {600, 450, true},  {0, 0, false},     {0, 0, true},      {615, 2, false},   {100, 100, false},
};

TEST_P(ReplayTilesTest, FramesDrawnWholeOrRetainedHashAlike) {
    const std::vector<uint64_t> whole = Play(Scenes, false);
    const std::vector<uint64_t> retained = Play(Scenes, true);
    EXPECT_EQ(whole, retained);
    // The same pixels the same value, other pixels another one.
    EXPECT_EQ(retained[0], retained[1]);
    EXPECT_EQ(retained[0], retained[9]);
    EXPECT_NE(retained[0], retained[2]);
    EXPECT_NE(retained[2], retained[3]);
    EXPECT_NE(retained[6], retained[7]);
}

TEST_P(ReplayTilesTest, TileMarksLostShowInTheHash) {
    Play({Scenes[0]}, true);
    Compose(Scenes[2]);
    bool tiles[RecordRows][RecordColumns];
    EXPECT_FALSE(TakeTouchedTiles(tiles));  // the keeper of the tile hashes never sees them
    int marked = 0;
    for (const auto& row : tiles)
        for (bool t : row) marked += t;
    EXPECT_GT(marked, 0);
    EXPECT_LT(marked, RecordRows * RecordColumns / 10);  // a few tiles, not the frame
    const uint64_t stale = HashBackBufferTiles(ReplayHashStart, GetParam());
    EXPECT_NE(stale, HashBackBufferTilesAfresh(ReplayHashStart, GetParam()));
    EXPECT_EQ(stale, Play({Scenes[0]}, false)[0]);  // still the tiles of the frame before
}

TEST_P(ReplayTilesTest, OnlyTheFrameCounterCornerIsLeftOut) {
    SetRetainedFrames(false);
    struct Case {
        int x, y;
        bool counts;
    };
    const Case cases[] = {
        {624, 3, false}, {639, 10, false}, {630, 6, false}, {623, 3, true},
        {624, 2, true},  {639, 11, true},  {0, 0, true},    {639, 479, true},
    };
    Compose(Scenes[0]);
    const uint64_t plain = HashBackBufferTiles(ReplayHashStart, GetParam());
    for (const Case& c : cases) {
        Compose(Scenes[0]);
        FillBackBuffer(Rect{c.x, c.y, c.x + 1, c.y + 1}, MakeDisplayColour(0x0000FF));
        const uint64_t hash = HashBackBufferTiles(ReplayHashStart, GetParam());
        EXPECT_EQ(hash != plain, c.counts) << c.x << ", " << c.y;
        EXPECT_EQ(hash, HashBackBufferTilesAfresh(ReplayHashStart, GetParam()))
            << c.x << ", " << c.y;
    }
}

TEST_P(ReplayTilesTest, AnotherBackBufferIsHashedWhole) {
    Play({Scenes[3]}, true);
    const uint64_t before = HashBackBufferTiles(ReplayHashStart, GetParam());
    ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);  // made anew, black
    EXPECT_NE(HashBackBufferTiles(ReplayHashStart, GetParam()), before);
    EXPECT_EQ(HashBackBufferTiles(ReplayHashStart, GetParam()),
              HashBackBufferTilesAfresh(ReplayHashStart, GetParam()));
}
// A replay of the other format checked between two frames of this one: the
// hashes kept for one kind are never taken for the other's.
TEST_P(ReplayTilesTest, KeptHashesOfTheOtherKindAreNotTaken) {
    const TileHash other = GetParam() == TileHash::Xxh3 ? TileHash::Chains : TileHash::Xxh3;
    SetRetainedFrames(true);
    Compose(Scenes[0]);
    const uint64_t mine = HashBackBufferTiles(ReplayHashStart, GetParam());
    Compose(Scenes[2]);
    EXPECT_EQ(HashBackBufferTiles(ReplayHashStart, other),
              HashBackBufferTilesAfresh(ReplayHashStart, other));
    Compose(Scenes[0]);
    EXPECT_EQ(HashBackBufferTiles(ReplayHashStart, GetParam()), mine);
    EXPECT_NE(HashBackBufferTilesAfresh(ReplayHashStart, other), mine);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ReplayTilesTest,
                         ::testing::Values(TileHash::Chains, TileHash::Xxh3), [](const auto& info) {
                             return info.param == TileHash::Xxh3 ? "Xxh3" : "Chains";
                         });
}  // namespace
