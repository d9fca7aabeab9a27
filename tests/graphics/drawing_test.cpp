// Keyed copies, trimming to a clip, fills and colours on the back buffer.
#include "graphics/drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/display.h"
#include "graphics/frame_capture.h"
#include "graphics/sdl_surfaces.h"
#include "graphics/surface_table.h"

namespace {
// Checks copying, clipping, filling and colour conversion by drawing without a window and reading
// the back buffer pixel by pixel. A fixture opens the display before a test and releases it
// afterwards; most tests then paint a sprite into a slot, copy it and compare both the number of
// non-black pixels and their values. Black is the key and also the cleared ground, so a lit-pixel
// count reveals anything drawn outside the expected area. The last test replays one pseudo-random
// run of frames under different drawing settings and compares a hash per frame.
constexpr SurfaceId SpriteSlot = 5;

// Every pixel of the 16 x 16 sprite has its own value: column and row + 1.
uint32_t SpriteValue(int column, int row) {
    // Both varying bytes run from 1 to 16 and the third is 0x40, so no sprite pixel is black and
    // none is left out as key. SpriteValue(0, 0) converts 0x400101 to 0x010140.
    return MakeDisplayColour(static_cast<uint32_t>(column + 1) | (row + 1) << 8 | 0x40 << 16);
}

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(1); }
    void TearDown() override { ReleaseDisplay(nullptr); }

    // May be called again inside a test to change the magnification. Sizes are given in playfield
    // pixels; the back buffer is magnification times larger each way.
    void Open(int magnification) {
        ASSERT_EQ(InitDisplay(nullptr, ""), 1);
        ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, magnification), 1);
    }
    // Paints one cell at a time, as FillSurface gives a whole area one colour.
    void MakeSprite() {
        ASSERT_EQ(CreateBlankSurface(16, 16, SpriteSlot), 1);
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column) {
                Rect cell{column, row, column + 1, row + 1};
                FillSurface(&cell, SpriteValue(column, row), SpriteSlot);
            }
    }
};

// The size is in back buffer pixels, so a magnified test must pass 640 * m and 480 * m or part of
// the buffer goes uncounted.
int CountLitPixels(int width = 640, int height = 480) {
    int lit = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) lit += BackBufferPixel(x, y) != 0;
    return lit;
}

struct ClipCase {
    const char* what;
    Rect clip;
    int x, y;
    Rect source;
    Rect drawn;                 // where the picture lands; empty when nothing is drawn
    int sourceLeft, sourceTop;  // which source pixel lands at drawn's top-left
};

// Rectangles are half-open. In "part of the source", source column 4 would land at x = -2, so
// column 6 is the first one visible, at x = 0, and 8 - 2 = 6 columns remain. In "inner clip", x =
// 5 against a clip starting at 10 skips 5 columns, and the right end stays at 5 + 16 = 21.
const ClipCase ClipCases[] = {
    {"right edge trims", ScreenRect, 630, 100, {0, 0, 16, 16}, {630, 100, 640, 116}, 0, 0},
    {"left edge trims", ScreenRect, -5, 100, {0, 0, 16, 16}, {0, 100, 11, 116}, 5, 0},
    {"touching the right edge is whole",
     ScreenRect,
     624,
     0,
     {0, 0, 16, 16},
     {624, 0, 640, 16},
     0,
     0},
    {"bottom edge trims", ScreenRect, 40, 470, {0, 0, 16, 16}, {40, 470, 56, 480}, 0, 0},
    {"top edge trims", ScreenRect, 40, -3, {0, 0, 16, 16}, {40, 0, 56, 13}, 0, 3},
    {"corner trims both ways", ScreenRect, -4, -6, {0, 0, 16, 16}, {0, 0, 12, 10}, 4, 6},
    {"wholly right", ScreenRect, 640, 100, {0, 0, 16, 16}, {}, 0, 0},
    {"wholly left", ScreenRect, -16, 100, {0, 0, 16, 16}, {}, 0, 0},
    {"wholly below", ScreenRect, 40, 480, {0, 0, 16, 16}, {}, 0, 0},
    {"wholly above", ScreenRect, 40, -16, {0, 0, 16, 16}, {}, 0, 0},
    {"far outside", ScreenRect, 5000, -5000, {0, 0, 16, 16}, {}, 0, 0},
    {"empty clip", {100, 100, 100, 200}, 100, 120, {0, 0, 16, 16}, {}, 0, 0},
    {"inverted clip", {200, 100, 150, 200}, 160, 120, {0, 0, 16, 16}, {}, 0, 0},
    {"inner clip", {10, 20, 30, 40}, 5, 35, {0, 0, 16, 16}, {10, 35, 21, 40}, 5, 0},
    {"part of the source", ScreenRect, -2, 50, {4, 4, 12, 12}, {0, 50, 6, 58}, 6, 4},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description in place of
// its raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out) {
    *out << c.what;
}

class ClipTest : public DrawingTest, public ::testing::WithParamInterface<ClipCase> {};

// Two checks complement each other: the count finds pixels drawn outside the expected rectangle,
// the loop finds wrong source pixels inside it.
TEST_P(ClipTest, DrawsExactlyTheTrimmedPart) {
    const ClipCase& c = GetParam();
    MakeSprite();
    PutSurfaceClipped(c.clip, c.x, c.y, c.source, SpriteSlot);
    const Rect& d = c.drawn;
    // For "corner trims both ways" this is 12 * 10 = 120. An empty drawn rectangle gives 0, and
    // the loops below then do not run.
    const int area = (d.right - d.left) * (d.bottom - d.top);
    EXPECT_EQ(CountLitPixels(), area);
    for (int y = d.top; y < d.bottom; ++y)
        for (int x = d.left; x < d.right; ++x)
            ASSERT_EQ(BackBufferPixel(x, y),
                      SpriteValue(c.sourceLeft + x - d.left, c.sourceTop + y - d.top))
                << "at " << x << ", " << y;
}

// Test names may not contain spaces, so "left edge trims" becomes "left_edge_trims". Descriptions
// must stay distinct after this replacement, since GoogleTest requires unique names.
INSTANTIATE_TEST_SUITE_P(Cases, ClipTest, ::testing::ValuesIn(ClipCases), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST_F(DrawingTest, PutSurfaceDrawsWholePicturesAndRefusesOnesReachingOutside) {
    MakeSprite();
    PutSurface(8, 8, Rect{0, 0, 16, 16}, SpriteSlot);
    EXPECT_EQ(CountLitPixels(), 256);
    EXPECT_EQ(BackBufferPixel(8, 8), SpriteValue(0, 0));
    EXPECT_EQ(BackBufferPixel(23, 23), SpriteValue(15, 15));
    // No trimming: a picture not wholly on the back buffer is refused whole.
    for (int x : {-1, 625, 640}) PutSurface(x, 100, Rect{0, 0, 16, 16}, SpriteSlot);
    // Rows 470 to 485 would be needed, and the last row is 479.
    PutSurface(100, 470, Rect{0, 0, 16, 16}, SpriteSlot);
    // Nor a source reaching outside its own picture.
    PutSurface(300, 300, Rect{8, 8, 24, 24}, SpriteSlot);
    // Still the 256 pixels of the first copy: each refused call added nothing.
    EXPECT_EQ(CountLitPixels(), 256);
}

TEST_F(DrawingTest, KeyedCopiesLeaveOutEveryBlackPixel) {
    MakeSprite();
    // Black inside the picture: an outline column and a hole in the middle.
    Rect column{3, 0, 4, 16}, hole{6, 6, 10, 10};
    // Black is written once as a converted colour and once as a plain 0; both must act as the key.
    FillSurface(&column, MakeDisplayColour(0), SpriteSlot);
    FillSurface(&hole, 0, SpriteSlot);
    const uint32_t ground = MakeDisplayColour(0x00FF00);
    // The ground is not black, so a key pixel copied by mistake would show against it.
    FillBackBuffer(Rect{0, 0, 64, 64}, ground);
    PutSurface(10, 10, Rect{0, 0, 16, 16}, SpriteSlot);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool black = x == 3 || (x >= 6 && x < 10 && y >= 6 && y < 10);
            ASSERT_EQ(BackBufferPixel(10 + x, 10 + y), black ? ground : SpriteValue(x, y))
                << x << ", " << y;
        }
}

TEST_F(DrawingTest, BadIdsAndFreeSlotsDrawNothing) {
    MakeSprite();
    const Rect all{0, 0, 16, 16};
    // Slot 5 holds the sprite, so 6 is a free slot next to a used one; the negative and large ids
    // probe both ends of the range.
    for (SurfaceId id : {-1, -64, 6, 63, 64, 1000}) {
        PutSurface(0, 0, all, id);
        PutSurfaceClipped(ScreenRect, 0, 0, all, id);
        FillSurface(nullptr, 0xFFFFFF, id);
        FillSurface(&all, 0xFFFFFF, id);
    }
    EXPECT_EQ(CountLitPixels(), 0);
    // Filling a free slot must not create a picture in it.
    EXPECT_EQ(SurfaceTable[6].surface, nullptr);
}

struct FillCase {
    Rect area;
    int lit;
};

TEST_F(DrawingTest, FillBackBufferFillsExactlyAndRefusesBadAreas) {
    // The first area is 20 * 5 = 100 pixels. The inverted, empty and overhanging ones expect 0: an
    // area one pixel too wide, such as 630 to 641, is refused whole and not trimmed.
    const FillCase cases[] = {
        {{10, 20, 30, 25}, 100}, {{0, 0, 640, 480}, 640 * 480}, {{30, 20, 10, 25}, 0},
        {{10, 20, 10, 25}, 0},   {{630, 0, 641, 10}, 0},        {{-1, 0, 10, 10}, 0},
        {{0, 470, 10, 481}, 0},
    };
    for (const FillCase& c : cases) {
        // Clears what the previous case drew; otherwise the full-screen case would leave every
        // later count at 640 * 480.
        FillBackBuffer(ScreenRect, 0);
        FillBackBuffer(c.area, 0x123456);
        EXPECT_EQ(CountLitPixels(), c.lit) << c.area.left << "," << c.area.top;
        // A refused area has no drawn corner to look at, and its corner may lie off the back
        // buffer, as with left = -1.
        if (c.lit) {
            EXPECT_EQ(BackBufferPixel(c.area.left, c.area.top), 0x123456u);
        }
    }
}

TEST_F(DrawingTest, FillSurfaceWithoutAreaCoversThePictureAtEveryMagnification) {
    for (int m : {1, 2, 3}) {
        // Reopens over the display already open. The exact count below also relies on the new back
        // buffer starting black.
        Open(m);
        ASSERT_EQ(CreateBlankSurface(24, 10, 0), 1);
        FillSurface(nullptr, 0xFF8040, 0);
        PutSurface(5, 7, Rect{0, 0, 24, 10}, 0);
        EXPECT_EQ(CountLitPixels(640 * m, 480 * m), 24 * 10 * m * m) << "magnification " << m;
        EXPECT_EQ(BackBufferPixel(5 * m, 7 * m), 0xFF8040u);
        // The picture ends at column 5 + 24 = 29 and row 7 + 10 = 17. At magnification 3 its last
        // pixel is therefore (86, 50), and column 87 must still be black.
        EXPECT_EQ(BackBufferPixel(29 * m - 1, 17 * m - 1), 0xFF8040u);
        EXPECT_EQ(BackBufferPixel(29 * m, 17 * m - 1), 0u);
    }
}

TEST_F(DrawingTest, ClippingHappensInPlayfieldPixelsBeforeScaling) {
    Open(2);
    ASSERT_EQ(CreateBlankSurface(16, 16, 1), 1);
    FillSurface(nullptr, 0xFFFFFF, 1);
    // Only 10 of the 16 columns fit before 640. Each remaining playfield pixel becomes 2 x 2,
    // giving 10 * 16 * 4 = 640 lit pixels, the last at (1279, 31).
    PutSurfaceClipped(ScreenRect, 630, 0, Rect{0, 0, 16, 16}, 1);
    EXPECT_EQ(CountLitPixels(1280, 960), 10 * 16 * 4);
    EXPECT_EQ(BackBufferPixel(1279, 31), 0xFFFFFFu);
}

// The lowest and third bytes change places, and the top byte is dropped, so 0xFF000000 comes out
// as 0.
TEST_F(DrawingTest, MakeDisplayColourMapsBgrToTheBackBuffersFormat) {
    const struct {
        uint32_t rgb, value;
    } cases[] = {
        {0x000000, 0},        {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0xF00000, 0x0000F0},
        {0x123456, 0x563412}, {0xFFFFFF, 0xFFFFFF}, {0xFF000000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeDisplayColour(c.rgb), c.value) << std::hex << c.rgb;
    ReleaseDisplay(nullptr);
    // Without a display even black yields all bits set, a value none of the conversions above
    // produces. TearDown then releases a second time, which has to work with nothing open.
    EXPECT_EQ(MakeDisplayColour(0), 0xFFFFFFFFu);
}

// Releasing the display also empties the surface slots, and reading a pixel then gives 0.
TEST_F(DrawingTest, NothingIsDrawnWithoutADisplay) {
    MakeSprite();
    ReleaseDisplay(nullptr);
    PutSurface(0, 0, Rect{0, 0, 16, 16}, SpriteSlot);
    FillBackBuffer(ScreenRect, 0xFFFFFF);
    EXPECT_EQ(BackBufferPixel(0, 0), 0u);
    EXPECT_EQ(SurfaceTable[SpriteSlot].surface, nullptr);
}
}  // namespace

namespace {
// One pseudo-random run of frames: clears, fills, keyed sprites with black in
// them, opaque pictures, whole and clipped, in and out of bounds; the hash of
// every pixel after each frame. Each frame repeats most of the frame before
// (a few operations move, now and then all of them, and a picture is
// repainted between frames or in the middle of one), as game frames do.
// Whether black fills wait or not, keyed copies go by runs or not, and frames
// are drawn whole or only where they changed, the frames must come out the same.
struct Way {
    bool deferred, runs, retained;
};

// The generator starts from a fixed seed and never looks at the way of drawing, so calls with the
// same magnification issue the same operations and their hashes can be compared frame by frame.
std::vector<uint64_t> RandomFrames(int magnification, Way way) {
    std::vector<uint64_t> hashes;
    // Chosen before the pictures are created and filled, so they are made under this setting; the
    // other two follow once the back buffer exists.
    SetServiceRunLengthKeys(way.runs);
    EXPECT_EQ(InitDisplay(nullptr, ""), 1);
    EXPECT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, magnification), 1);
    SetDeferredFills(way.deferred);
    SetRetainedFrames(way.retained);
    constexpr SurfaceId Keyed = 1, Opaque = 2, Background = 3;
    EXPECT_EQ(CreateBlankSurface(16, 16, Keyed), 1);
    EXPECT_EQ(CreateBlankSurface(64, 48, Opaque), 1);
    EXPECT_EQ(CreateBlankSurface(640, 480, Background), 1);
    // Puts black on every third diagonal; shift moves the diagonals. Shifts differing by a
    // multiple of 3 give the same picture.
    auto paintKeyed = [](int shift) {
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column) {
                Rect cell{column, row, column + 1, row + 1};
                const bool hole = (row + column + shift) % 3 == 0;
                FillSurface(&cell, hole ? 0 : SpriteValue(column, row), Keyed);
            }
    };
    paintKeyed(0);
    FillSurface(nullptr, MakeDisplayColour(0x3060C0), Opaque);
    FillSurface(nullptr, MakeDisplayColour(0x804020), Background);
    const Rect stripe{0, 100, 640, 120};
    FillSurface(&stripe, MakeDisplayColour(0x20FF20), Background);
    uint32_t seed = 777;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        // Only the upper 16 bits are used, so results stay below 65536 even for next(1 << 30). The
        // multiplication wraps, which is defined for unsigned values.
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    constexpr int Operations = 60;
    // An operation depends only on its seed and its index, so a seed left alone repeats exactly
    // the same drawing in the next frame.
    uint32_t operationSeeds[Operations];
    for (uint32_t& s : operationSeeds) s = static_cast<uint32_t>(next(1 << 30));
    int inset = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // One frame in six makes 60 replacements, the others 0 to 3. Positions are drawn with
        // repetition, so even 60 replacements may leave some operations as they were.
        const int changes = next(6) == 0 ? Operations : next(4);
        for (int i = 0; i < changes; ++i)
            operationSeeds[next(Operations)] = static_cast<uint32_t>(next(1 << 30));
        if (next(4) == 0) inset = next(4) == 0 ? 0 : next(240);
        const bool repaint = next(8) == 0;
        if (repaint && next(2)) paintKeyed(frame);
        FillBackBuffer(ScreenRect, 0);
        // An inset from 200 to 239 leaves the background out, so those frames are drawn over plain
        // black. An inset of 100 gives the iris 100, 75, 540, 405.
        if (inset < 200) {
            // The background through an iris, as a frame draws it first.
            const Rect iris{inset, inset * 3 / 4, 640 - inset, 480 - inset * 3 / 4};
            PutSurfaceClipped(iris, 0, 0, ScreenRect, Background);
        }
        for (int op = 0; op < Operations; ++op) {
            // A copy, so that picking values does not alter the stored seed and the operation can
            // recur.
            uint32_t local = operationSeeds[op];
            auto pick = [&local](int n) {
                local = local * 1103515245u + 12345u;
                return static_cast<int>((local >> 16) % static_cast<uint32_t>(n));
            };
            // Positions run from -30 to 669 and from -30 to 509, so pictures fall across and
            // beyond all four edges.
            const int x = pick(700) - 30, y = pick(540) - 30;
            // Width and height can be 0, which makes some fills and clips empty. Braces evaluate
            // left to right, keeping the order of the picks fixed.
            Rect area{x, y, x + pick(80), y + pick(60)};
            switch (pick(8)) {
                case 0:
                    FillBackBuffer(area, pick(2) ? 0 : MakeDisplayColour(0x112233 * (op + 1)));
                    break;
                case 1:
                    PutSurface(x, y, Rect{0, 0, 64, 48}, Opaque);
                    break;
                case 2:
                    PutSurfaceClipped(area, x - 8, y - 8, Rect{0, 0, 64, 48}, Opaque);
                    break;
                case 3:
                    // Left and top are at most 7, right and bottom 8 to 16, so the source is never
                    // empty and stays within the 16 x 16 picture.
                    PutSurface(x, y, Rect{pick(8), pick(8), 8 + pick(9), 8 + pick(9)}, Keyed);
                    break;
                case 4:
                    // The value is thrown away; what matters is that reading in mid-frame leaves
                    // the finished frame unchanged.
                    if (pick(10) == 0) BackBufferPixel(pick(640), pick(480));  // a look between
                    break;
                // Takes 5, 6 and 7, so three operations in eight on average are clipped keyed
                // sprites.
                default:
                    PutSurfaceClipped(ScreenRect, x, y, Rect{0, 0, 16, 16}, Keyed);
                    break;
            }
            // Copies up to operation 30 must show the old holes and later ones the new, even if
            // drawing is put off until the end of the frame.
            if (repaint && op == Operations / 2) paintKeyed(frame + 1);  // in mid-frame
        }
        uint64_t hash = 1469598103934665603ull;
        // The hash depends on the order of the pixels, so two pixels changing places alters it as
        // well as a wrong colour does.
        for (int py = 0; py < 480 * magnification; ++py)
            for (int px = 0; px < 640 * magnification; ++px)
                hash = (hash ^ BackBufferPixel(px, py)) * 1099511628211ull;
        hashes.push_back(hash);
    }
    // These settings outlive the display, so all three are switched back on for whatever test runs
    // next, whichever way was asked for.
    SetRetainedFrames(true);
    SetDeferredFills(true);
    ReleaseDisplay(nullptr);
    SetServiceRunLengthKeys(true);
    return hashes;
}

// The reference: every fill at once, every keyed copy testing each pixel,
// every frame drawn whole.
TEST(DeferredFillTest, FramesComeOutTheSameHoweverTheyAreDrawn) {
    // The reference is made anew for each magnification, because the hashes cover a different
    // number of pixels.
    for (int m : {1, 2}) {
        const std::vector<uint64_t> plain = RandomFrames(m, Way{false, false, false});
        // Bits 1, 2 and 4 stand for the three settings, so 1 to 7 covers every combination except
        // the reference itself; 5 means waiting fills and retained frames without runs.
        for (int bits = 1; bits < 8; ++bits) {
            const Way way{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            const std::vector<uint64_t> quick = RandomFrames(m, way);
            // Must stop here on a mismatch, since the loop indexes both lists by the length of the
            // first.
            ASSERT_EQ(plain.size(), quick.size());
            for (size_t i = 0; i < plain.size(); ++i)
                EXPECT_EQ(plain[i], quick[i]) << "frame " << i << ", magnification " << m
                                              << (way.deferred ? ", fills waiting" : "")
                                              << (way.runs ? ", copies by runs" : "")
                                              << (way.retained ? ", only changed tiles drawn" : "");
        }
    }
}
}  // namespace
