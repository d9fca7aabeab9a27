// What a presentation sends and how it enlarges: the changed areas hold every
// pixel that differs from the frame shown and nothing is left behind in the
// copy; the enlarging matches a plain pixel-by-pixel enlargement wherever a
// clip falls, inside a picture pixel or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "graphics/enlarge.h"
#include "graphics/shown_frame.h"

namespace {
uint32_t Next(uint32_t* dice) {
    *dice ^= *dice << 13;
    *dice ^= *dice >> 17;
    *dice ^= *dice << 5;
    return *dice;
}

bool Inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST(EnlargeTest, MatchesAPlainEnlargementWhereverTheClipFalls) {
    uint32_t dice = 12345;
    std::vector<uint32_t> picture(7 * 5);
    for (uint32_t& p : picture) p = Next(&dice) & 0xFFFFFF;
    const Pixels from{picture.data(), 7, 5, 7};
    struct Case {
        int scale, left, top;
        Rect clip;
    };
    const Case cases[] = {
        {1, 0, 0, {0, 0, 40, 30}},   {2, 3, 2, {0, 0, 40, 30}}, {3, 1, 4, {0, 0, 40, 30}},
        {4, 2, 1, {0, 0, 40, 30}},   {3, 1, 4, {5, 6, 17, 15}}, {4, 2, 1, {7, 3, 9, 4}},
        {2, 3, 2, {4, 3, 5, 4}},     {3, 0, 0, {1, 1, 2, 2}},   {4, 10, 10, {0, 0, 40, 30}},
        {2, -3, -1, {0, 0, 40, 30}}, {5, 0, 0, {2, 2, 33, 24}}, {3, 1, 1, {12, 0, 40, 30}},
        {2, 0, 0, {14, 10, 40, 30}}, {1, 5, 5, {6, 6, 8, 8}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out(40 * 30, 0xABCDEFu);
        EnlargeInto(from, c.scale, Pixels{out.data(), 37, 30, 40}, c.left, c.top, c.clip);
        const Rect placed{c.left, c.top, c.left + 7 * c.scale, c.top + 5 * c.scale};
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t expected = 0xABCDEFu;
                if (x < 37 && Inside(c.clip, x, y) && Inside(placed, x, y))
                    expected = picture[static_cast<size_t>((y - c.top) / c.scale) * 7 +
                                       (x - c.left) / c.scale];
                ASSERT_EQ(out[static_cast<size_t>(y) * 40 + x], expected)
                    << "scale " << c.scale << " at " << x << ", " << y << " clip " << c.clip.left
                    << "," << c.clip.top << "," << c.clip.right << "," << c.clip.bottom;
            }
    }
}

class ShownFrameTest : public ::testing::Test {
  protected:
    static constexpr int W = 640, H = 480, Pitch = 648;
    void SetUp() override {
        frame.assign(static_cast<size_t>(Pitch) * H, 0);
        ResetShownFrame(&shown, W, H);
        TakeWholeFrame(&shown, frame.data(), Pitch);
    }
    // Writes random pixels (or, same, the values already there) in r.
    void Write(Rect r, bool same = false) {
        NoteWritten(&shown, r);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (!same) frame[static_cast<size_t>(y) * Pitch + x] = Next(&dice) & 0xFFFFFF;
    }
    // Takes the changed areas and holds them to the frame shown before.
    void TakeAndCheck(int capacity = ShownAreaCapacity, int scale = 1) {
        const std::vector<uint32_t> before = shown.pixels;
        Rect areas[ShownAreaCapacity];
        const int count = TakeChangedAreas(&shown, frame.data(), Pitch, scale, areas, capacity);
        ASSERT_LE(count, capacity);
        for (int i = 0; i < count; ++i) ASSERT_FALSE(IsEmpty(areas[i]));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t now = frame[static_cast<size_t>(y) * Pitch + x];
                ASSERT_EQ(shown.pixels[static_cast<size_t>(y) * W + x], now) << x << ", " << y;
                if (before[static_cast<size_t>(y) * W + x] == now) continue;
                bool covered = false;
                for (int i = 0; i < count && !covered; ++i) covered = Inside(areas[i], x, y);
                ASSERT_TRUE(covered) << "a pixel that differs is not sent: " << x << ", " << y;
            }
        lastCount = count;
    }
    uint32_t dice = 987654321;
    std::vector<uint32_t> frame;
    ShownFrame shown{};
    int lastCount = 0;
};

TEST_F(ShownFrameTest, EveryPixelThatDiffersIsSentAndTheCopyFollows) {
    for (int round = 0; round < 40; ++round) {
        const int writes = 1 + static_cast<int>(Next(&dice) % 30);
        for (int i = 0; i < writes; ++i) {
            const int x = static_cast<int>(Next(&dice) % W), y = static_cast<int>(Next(&dice) % H);
            const int w = 1 + static_cast<int>(Next(&dice) % 90);
            const int h = 1 + static_cast<int>(Next(&dice) % 70);
            Write(Rect{x, y, std::min(x + w, W), std::min(y + h, H)}, Next(&dice) % 3 == 0);
        }
        ASSERT_NO_FATAL_FAILURE(
            TakeAndCheck(round % 4 == 0 ? 2 : ShownAreaCapacity, 1 + round % 4));
    }
}

TEST_F(ShownFrameTest, TilesWrittenAsTheyWereSendNothingAndOnePixelSendsOnlyItself) {
    Write(Rect{0, 0, W, H}, true);
    ASSERT_NO_FATAL_FAILURE(TakeAndCheck());
    EXPECT_EQ(lastCount, 0);
    Write(Rect{100, 100, 200, 200}, true);
    NoteWritten(&shown, Rect{150, 150, 151, 151});
    frame[static_cast<size_t>(150) * Pitch + 150] ^= 0x10;
    Rect areas[ShownAreaCapacity];
    ASSERT_EQ(TakeChangedAreas(&shown, frame.data(), Pitch, 1, areas, ShownAreaCapacity), 1);
    EXPECT_TRUE(SameRect(areas[0], Rect{150, 150, 151, 151}));
    // A pixel changed without being noted is not looked at: the writers note.
    frame[0] ^= 0x10;
    EXPECT_EQ(TakeChangedAreas(&shown, frame.data(), Pitch, 1, areas, ShownAreaCapacity), 0);
}

// A write is seen until its areas are taken, whole or changed; one wholly
// outside the back buffer is no write.
TEST_F(ShownFrameTest, AWriteIsSeenUntilTheAreasAreTaken) {
    EXPECT_FALSE(WrittenSinceTaken(&shown));
    NoteWritten(&shown, Rect{W, 0, W + 10, 10});
    NoteWritten(&shown, Rect{-5, -5, 0, 0});
    EXPECT_FALSE(WrittenSinceTaken(&shown));
    Write(Rect{W - 1, H - 1, W, H});
    EXPECT_TRUE(WrittenSinceTaken(&shown));
    ASSERT_NO_FATAL_FAILURE(TakeAndCheck());
    EXPECT_FALSE(WrittenSinceTaken(&shown));
    Write(Rect{0, 0, 1, 1}, true);
    EXPECT_TRUE(WrittenSinceTaken(&shown)) << "written as it was is written still";
    TakeWholeFrame(&shown, frame.data(), Pitch);
    EXPECT_FALSE(WrittenSinceTaken(&shown));
}

// The tiles are 32 x 32. Each case changes some boxes of pixels; the areas sent
// are the boxes of what differs, kept apart where merging them would send more
// than a little of the window that did not change, at that scale.
TEST_F(ShownFrameTest, AreasAreTheBoxesOfWhatDiffersMergedWhereLittleIsWasted) {
    struct Case {
        const char* what;
        int scale;
        std::vector<Rect> changed, expected;
    };
    const Case cases[] = {
        {"two pixels inside one tile", 4, {{40, 40, 41, 41}, {50, 45, 51, 46}}, {{40, 40, 51, 46}}},
        {"a box across four tiles", 4, {{60, 28, 70, 36}}, {{60, 28, 70, 36}}},
        {"two pixels either side of a column edge",
         3,
         {{31, 7, 32, 8}, {32, 7, 33, 8}},
         {{31, 7, 33, 8}}},
        {"two pixels either side of a row edge",
         3,
         {{100, 31, 101, 32}, {100, 32, 101, 33}},
         {{100, 31, 101, 33}}},
        {"the last pixels of the frame", 2, {{639, 479, 640, 480}}, {{639, 479, 640, 480}}},
        // Neighbouring tiles, far corners: the joined box would send 970
        // pixels that did not change; at 1x that is little, at 4x 15,520
        // window pixels, and they go apart.
        {"far corners of neighbouring tiles at 1x",
         1,
         {{5, 2, 6, 3}, {40, 28, 41, 29}},
         {{5, 2, 41, 29}}},
        {"far corners of neighbouring tiles at 4x",
         4,
         {{5, 2, 6, 3}, {40, 28, 41, 29}},
         {{5, 2, 6, 3}, {40, 28, 41, 29}}},
        {"changes in diagonal neighbours at 3x",
         3,
         {{70, 100, 90, 110}, {96, 90, 120, 92}},
         {{70, 100, 90, 110}, {96, 90, 120, 92}}},
        {"an L inside one tile is its box",
         1,
         {{200, 200, 202, 224}, {200, 200, 224, 202}},
         {{200, 200, 224, 224}}},
    };
    for (const Case& c : cases) {
        for (const Rect& r : c.changed) {
            NoteWritten(&shown, r);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    frame[static_cast<size_t>(y) * Pitch + x] ^= 0x10;
        }
        Rect areas[ShownAreaCapacity];
        const int count =
            TakeChangedAreas(&shown, frame.data(), Pitch, c.scale, areas, ShownAreaCapacity);
        std::vector<Rect> got(areas, areas + count);
        std::vector<Rect> expected = c.expected;
        const auto order = [](const Rect& a, const Rect& b) {
            return std::tie(a.top, a.left, a.bottom, a.right) <
                   std::tie(b.top, b.left, b.bottom, b.right);
        };
        std::sort(got.begin(), got.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        ASSERT_EQ(got.size(), expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(SameRect(got[i], expected[i]))
                << c.what << ": " << got[i].left << "," << got[i].top << "," << got[i].right << ","
                << got[i].bottom;
    }
}

// Over capacity, the two areas that waste least together merge, wherever they
// stand in the list: here the two in one row of tiles, not the last with its
// nearest.
TEST_F(ShownFrameTest, OverCapacityTheAreasThatWasteLeastMerge) {
    const Rect changed[] = {
        {10, 10, 11, 11}, {300, 100, 301, 101}, {400, 115, 401, 116}, {600, 400, 601, 401}};
    for (const Rect& r : changed) {
        NoteWritten(&shown, r);
        frame[static_cast<size_t>(r.top) * Pitch + r.left] ^= 0x10;
    }
    Rect areas[ShownAreaCapacity];
    ASSERT_EQ(TakeChangedAreas(&shown, frame.data(), Pitch, 4, areas, 3), 3);
    int merged = 0;
    for (int i = 0; i < 3; ++i) merged += SameRect(areas[i], Rect{300, 100, 401, 116});
    for (int i = 0; i < 3; ++i) merged += SameRect(areas[i], Rect{10, 10, 11, 11});
    for (int i = 0; i < 3; ++i) merged += SameRect(areas[i], Rect{600, 400, 601, 401});
    EXPECT_EQ(merged, 3);
}
}  // namespace
