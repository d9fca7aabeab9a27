// The 64 slots: loading from resources and loose files, reloading, blanks,
// releasing, and refusing bitmaps that are not sound.
#include "graphics/surface_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "graphics/bitmap_load.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "platform/resources.h"
#include "testing/bmp_writer.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// The table below stores pointers into these vectors, so they are defined first and must never be
// resized or reassigned while a test runs. The second argument of MakeBmp is the bit depth: the
// small picture is stored at 4 bits, the large one at 8.
const TestPicture Small = PatternPicture(8, 4, 16);
const TestPicture Large = PatternPicture(16, 8, 16);
const std::vector<unsigned char> SmallBmp = MakeBmp(Small, 4);
const std::vector<unsigned char> LargeBmp = MakeBmp(Large, 8);
// The WAVE entry holds the bytes of a good bitmap, so a load that refuses it can only have gone by
// the resource type, not by the contents.
const ResourceEntry Entries[] = {
    {"BITMAP", "BMP_SMALL", SmallBmp.data(), SmallBmp.size()},
    {"BITMAP", "BMP_LARGE", LargeBmp.data(), LargeBmp.size()},
    {"WAVE", "BMP_WAVE", SmallBmp.data(), SmallBmp.size()},
};

// Tests every field of the record, so a failed load or a release that leaves a stale name, size or
// source flag behind is caught as well as one that leaves a surface.
bool SlotIsZero(SurfaceId id) {
    const SurfaceRecord& r = SurfaceTable[id];
    return r.fromFile == 0 && !r.name && !r.surface && r.width == 0 && r.height == 0;
}

// Gives each test a fresh 640 x 480 display whose loose files come from a temporary folder, with
// the three entries above as the only resources. Tests act through the loading calls, then check
// both the record in SurfaceTable and the pixels the slot draws.
class SurfaceTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table in force has to be read before it is replaced, or TearDown would have nothing
        // to put back.
        saved = GetResourceTable();
        SetResourceTable(ResourceTable{Entries, std::size(Entries)});
        ASSERT_EQ(InitDisplay(nullptr, folder.string().c_str()), 1);
        ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
    }
    void TearDown() override {
        // Some tests have already released the display when this runs, so a second release has to
        // be harmless. It also runs when an assertion in SetUp fails.
        ReleaseDisplay(nullptr);
        SetResourceTable(saved);
    }

    // Draws the slot at the top-left of a black back buffer and compares it with the picture.
    void ExpectSlotShows(SurfaceId id, const TestPicture& picture) {
        // Drawing skips a surface's black pixels, so whatever an earlier check left in the back
        // buffer would show through them. On a black ground those pixels read back as the 0 the
        // picture holds.
        FillBackBuffer(ScreenRect, 0);
        PutSurface(0, 0, Rect{0, 0, picture.width, picture.height}, id);
        // Only the picture's own area is compared, so a surface larger than the picture goes
        // unnoticed here; tests that care check the record's width and height. A mismatch leaves
        // this helper at the first wrong pixel but does not end the calling test.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                ASSERT_EQ(BackBufferPixel(x, y), picture.pixels[y * picture.width + x])
                    << "slot " << id << " at " << x << ", " << y;
    }

    ResourceTable saved{};
    TempFolder temp{TempFolder::Stay};
    // Initialised from temp, so it must stay declared after it: members are built in the order
    // they are declared.
    const fs::path folder = temp.path();
};

TEST_F(SurfaceTableTest, LoadsAResourceIntoAFreeSlot) {
    ASSERT_EQ(LoadSurfaceBitmap("bmp_small", 3, 0), 1);  // names compare without case
    const SurfaceRecord& r = SurfaceTable[3];
    // The record keeps the spelling the caller asked with, not the resource's own BMP_SMALL.
    EXPECT_STREQ(r.name, "bmp_small");
    EXPECT_EQ(r.fromFile, 0);
    EXPECT_EQ(r.width, 8);
    EXPECT_EQ(r.height, 4);
    ExpectSlotShows(3, Small);
}

TEST_F(SurfaceTableTest, ALoadIntoAUsedSlotFailsAndKeepsTheSlot) {
    ASSERT_EQ(LoadSurfaceBitmap("BMP_SMALL", 1, 0), 1);
    // The pointers themselves are kept, not just what they point at, so that a refused call which
    // freed the slot and built an equal one would still fail the test.
    DisplaySurface* surface = SurfaceTable[1].surface;
    const char* name = SurfaceTable[1].name;
    EXPECT_EQ(LoadSurfaceBitmap("BMP_LARGE", 1, 0), 0);
    EXPECT_EQ(CreateBlankSurface(32, 32, 1), 0);
    EXPECT_EQ(SurfaceTable[1].surface, surface);
    EXPECT_EQ(SurfaceTable[1].name, name);
    EXPECT_STREQ(SurfaceTable[1].name, "BMP_SMALL");
    EXPECT_EQ(SurfaceTable[1].width, 8);
    ExpectSlotShows(1, Small);
}

TEST_F(SurfaceTableTest, RefusesBadIdsAndMissingBitmaps) {
    // Slots run from 0 to 63, so 64 and -1 are the nearest ids outside on either side.
    EXPECT_EQ(LoadSurfaceBitmap("BMP_SMALL", 64, 0), 0);
    EXPECT_EQ(LoadSurfaceBitmap("BMP_SMALL", -1, 0), 0);
    EXPECT_EQ(CreateBlankSurface(8, 8, 64), 0);
    EXPECT_EQ(CreateBlankSurface(8, 8, -1), 0);
    EXPECT_EQ(LoadSurfaceBitmap("BMP_NONE", 2, 0), 0);
    EXPECT_EQ(LoadSurfaceBitmap("BMP_WAVE", 2, 0), 0);   // only bitmap resources count
    EXPECT_EQ(LoadSurfaceBitmap("BMP_SMALL", 2, 1), 0);  // not a file in the folder
    EXPECT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 64, 0), 0);
    // Sweeps the whole table, since a refused call might have filled some slot other than the one
    // it named.
    for (SurfaceId id = 0; id < SurfaceCount; ++id) EXPECT_TRUE(SlotIsZero(id)) << id;
}

TEST_F(SurfaceTableTest, AReloadIntoAFreeSlotCreatesNothing) {
    EXPECT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 4, 0), 0);
    EXPECT_TRUE(SlotIsZero(4));
}

// A reload draws into the surface the slot already has: the name follows the new picture, while
// the surface pointer and the recorded size stay those of the first load.
TEST_F(SurfaceTableTest, AReloadOfAnotherSizeKeepsTheRecordsSize) {
    ASSERT_EQ(LoadSurfaceBitmap("BMP_LARGE", 4, 0), 1);
    DisplaySurface* surface = SurfaceTable[4].surface;
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 4, 0), 1);
    EXPECT_EQ(SurfaceTable[4].surface, surface);
    EXPECT_STREQ(SurfaceTable[4].name, "BMP_SMALL");
    EXPECT_EQ(SurfaceTable[4].width, 16);
    EXPECT_EQ(SurfaceTable[4].height, 8);
    // The small picture over the top-left corner; the rest of the large one stays.
    TestPicture expected = Large;
    // The two pictures have different row lengths: the small one's pixel (0, 1) is its element 8
    // but lands on element 16 of the large one.
    for (int y = 0; y < Small.height; ++y)
        for (int x = 0; x < Small.width; ++x)
            expected.pixels[y * 16 + x] = Small.pixels[y * Small.width + x];
    ExpectSlotShows(4, expected);

    // A larger picture over a smaller surface is cut to the surface.
    ASSERT_EQ(LoadSurfaceBitmap("BMP_SMALL", 5, 0), 1);
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_LARGE", 5, 0), 1);
    EXPECT_EQ(SurfaceTable[5].width, 8);
    TestPicture corner{8, 4, {}};
    // Takes the first 8 pixels of each of the first 4 rows, 16 apart in the large picture, so row
    // 1 starts at its element 16.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) corner.pixels.push_back(Large.pixels[y * 16 + x]);
    ExpectSlotShows(5, corner);
}

// A game puts the round's background back at every start; a slot that still
// holds the built-in picture it was loaded with needs nothing done. Whatever
// was written over it since (a fill, a loose file's picture, a smaller
// picture over a larger one) is made again as a load would make it.
TEST_F(SurfaceTableTest, AReloadOfWhatASlotHoldsChangesNoPixel) {
    ASSERT_EQ(LoadSurfaceBitmap("BMP_SMALL", 4, 0), 1);
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 4, 0), 1);
    ExpectSlotShows(4, Small);
    const Rect corner{0, 0, 3, 2};
    // The name in the record still matches after this fill, so a reload that went by the name
    // alone would leave the green corner in place.
    FillSurface(&corner, MakeDisplayColour(0x00FF00), 4);
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 4, 0), 1);
    ExpectSlotShows(4, Small);

    // Here the slot's name is BMP_SMALL but its surface is still 16 x 8, so the reload after the
    // fill may restore only the 8 x 4 corner. The null rectangle fills the whole surface, which
    // makes everything outside that corner 0.
    ASSERT_EQ(LoadSurfaceBitmap("BMP_LARGE", 5, 0), 1);
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 5, 0), 1);
    FillSurface(nullptr, 0, 5);
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 5, 0), 1);  // only the small corner comes back
    TestPicture expected{16, 8, std::vector<uint32_t>(16 * 8, 0)};
    for (int y = 0; y < Small.height; ++y)
        for (int x = 0; x < Small.width; ++x)
            expected.pixels[y * 16 + x] = Small.pixels[y * Small.width + x];
    ExpectSlotShows(5, expected);

    // A loose file is read every time: it may have changed on the disk.
    WriteFile((folder / "sheet.bmp").string(), SmallBmp);
    ASSERT_EQ(LoadSurfaceBitmap("sheet.bmp", 6, 1), 1);
    const TestPicture other = PatternPicture(8, 4, 7);
    // Guards the check below: if the two patterns were equal, a reload that never read the file
    // again would pass.
    ASSERT_NE(other.pixels, Small.pixels);
    WriteFile((folder / "sheet.bmp").string(), MakeBmp(other, 8));
    ASSERT_EQ(ReloadSurfaceBitmap("sheet.bmp", 6, 1), 1);
    ExpectSlotShows(6, other);
    // The slot now holds a loose file's picture, so the built-in one has to be drawn again, even
    // though this slot never held it before.
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_SMALL", 6, 0), 1);
    ExpectSlotShows(6, Small);
}

TEST_F(SurfaceTableTest, AFailedReloadLeavesTheSlotAsItWas) {
    ASSERT_EQ(LoadSurfaceBitmap("BMP_SMALL", 4, 0), 1);
    const char* name = SurfaceTable[4].name;
    // Asks for a loose file while the slot holds a resource, so a reload that set the name or the
    // source flag before finding the bitmap would show in the checks that follow.
    EXPECT_EQ(ReloadSurfaceBitmap("BMP_NONE", 4, 1), 0);
    EXPECT_EQ(SurfaceTable[4].name, name);
    EXPECT_EQ(SurfaceTable[4].fromFile, 0);
    ExpectSlotShows(4, Small);
}

TEST_F(SurfaceTableTest, ReleasingIsHarmlessOnFreeSlotsAndBadIds) {
    ASSERT_EQ(CreateBlankSurface(128, 16, 0), 1);
    EXPECT_EQ(SurfaceTable[0].width, 128);
    EXPECT_EQ(SurfaceTable[0].name, nullptr);
    // In turn a free slot, the first id past the end, one far past it and a negative one. Slot 0
    // must come through all four untouched.
    for (SurfaceId id : {7, 64, 1000, -1}) ReleaseSurface(id);
    EXPECT_NE(SurfaceTable[0].surface, nullptr);
    ReleaseSurface(0);
    ReleaseSurface(0);
    EXPECT_TRUE(SlotIsZero(0));
    // The last slot, so a release of all that stopped one short would be caught.
    ASSERT_EQ(LoadSurfaceBitmap("BMP_SMALL", 63, 0), 1);
    ReleaseAllSurfaces();
    EXPECT_TRUE(SlotIsZero(63));
}

TEST_F(SurfaceTableTest, ReleasingTheDisplayEmptiesTheTableAndNoSlotFillsWithoutOne) {
    ASSERT_EQ(LoadSurfaceBitmap("BMP_SMALL", 1, 0), 1);
    ASSERT_EQ(CreateBlankSurface(8, 8, 2), 1);
    ReleaseDisplay(nullptr);
    EXPECT_TRUE(SlotIsZero(1));
    EXPECT_TRUE(SlotIsZero(2));
    EXPECT_EQ(LoadSurfaceBitmap("BMP_SMALL", 1, 0), 0);
    EXPECT_EQ(CreateBlankSurface(8, 8, 2), 0);
    EXPECT_TRUE(SlotIsZero(1));
    EXPECT_TRUE(SlotIsZero(2));
}

TEST_F(SurfaceTableTest, LooseFilesComeFromTheFolderOrAnAbsolutePath) {
    WriteFile((folder / "charactor.bmp").string(), LargeBmp);
    ASSERT_EQ(LoadSurfaceBitmap("charactor.bmp", 1, 1), 1);
    EXPECT_STREQ(SurfaceTable[1].name, "charactor.bmp");  // as given, not the joined path
    EXPECT_EQ(SurfaceTable[1].fromFile, 1);
    EXPECT_EQ(SurfaceTable[1].width, 16);
    ExpectSlotShows(1, Large);
    // Then the built-in sheet cannot take the slot.
    EXPECT_EQ(LoadSurfaceBitmap("BMP_SMALL", 1, 0), 0);

    const fs::path elsewhere = folder / "other";
    fs::create_directories(elsewhere);
    const std::string absolute = (elsewhere / "sheet.bmp").string();
    WriteFile(absolute, SmallBmp);
    ASSERT_EQ(LoadSurfaceBitmap(absolute.c_str(), 2, 1), 1);
    // The name is compared as text, because one side is a std::string.
    EXPECT_EQ(SurfaceTable[2].name, absolute);
    ExpectSlotShows(2, Small);
    // A relative name is looked for in the folder only.
    EXPECT_EQ(LoadSurfaceBitmap("sheet.bmp", 3, 1), 0);
    ASSERT_EQ(LoadSurfaceBitmap("other/sheet.bmp", 3, 1), 1);

    // Slot 2 goes from one file to another and then to a resource, so the source flag must follow
    // each reload and not stay as the first load set it.
    ASSERT_EQ(ReloadSurfaceBitmap("charactor.bmp", 2, 1), 1);
    EXPECT_EQ(SurfaceTable[2].fromFile, 1);
    ASSERT_EQ(ReloadSurfaceBitmap("BMP_LARGE", 2, 0), 1);
    EXPECT_EQ(SurfaceTable[2].fromFile, 0);
}

// A loose picture may be as large as the screen and no larger; a file longer
// than such a picture can be is refused without being read.
TEST_F(SurfaceTableTest, ALooseFileLargerThanTheScreenIsRefused) {
    // The limit holds for each side, not for the area: 641 x 1 is refused though it has few
    // pixels, and 480 x 640 though it has exactly as many as the screen.
    struct Case {
        int width, height;
        int loads;
    } cases[] = {{640, 480, 1}, {641, 1, 0}, {1, 481, 0}, {480, 640, 0}};
    SurfaceId id = 20;
    for (const Case& c : cases) {
        TestPicture picture{c.width, c.height,
                            std::vector<uint32_t>(size_t(c.width) * c.height, 0x102030)};
        WriteFile((folder / "charactor.bmp").string(), MakeBmp(picture, 1));
        EXPECT_EQ(LoadSurfaceBitmap("charactor.bmp", id, 1), c.loads)
            << c.width << " x " << c.height;
        // A used slot refuses any load, so each case needs a slot of its own; otherwise a later
        // refusal would prove nothing about the size.
        ++id;
    }
    // A file longer than the largest picture, though its headers promise a small one.
    std::vector<unsigned char> padded = SmallBmp;
    // One byte over the limit, then exactly at it. The first load fails and leaves the slot free,
    // so both can use the same id.
    padded.resize(MaxLooseBitmapBytes + 1);
    WriteFile((folder / "charactor.bmp").string(), padded);
    EXPECT_EQ(LoadSurfaceBitmap("charactor.bmp", id, 1), 0);
    padded.resize(MaxLooseBitmapBytes);
    WriteFile((folder / "charactor.bmp").string(), padded);
    EXPECT_EQ(LoadSurfaceBitmap("charactor.bmp", id, 1), 1) << "trailing bytes within the limit";
}

// Every depth decodes to the exact colours, with black at pixel value 0.
TEST_F(SurfaceTableTest, GoodFilesOfEveryDepthLoadExactly) {
    const struct {
        int bits, colours;
        bool topDown;
    } cases[] = {{1, 2, false},   {4, 16, false}, {8, 16, false}, {24, 16, false},
                 {32, 16, false}, {8, 16, true},  {24, 16, true}};
    SurfaceId id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits" + (c.topDown ? ", top down" : ""));
        // Bitmap rows are padded to a multiple of 4 bytes. At 13 pixels a row takes 2 bytes at 1
        // bit, 7 at 4 bits, 13 at 8 bits and 39 at 24 bits, all of which need padding; at 32 bits
        // it takes 52 and needs none.
        const TestPicture picture = PatternPicture(13, 5, c.colours);  // odd rows need padding
        WriteFile((folder / "charactor.bmp").string(), MakeBmp(picture, c.bits, c.topDown));
        ASSERT_EQ(LoadSurfaceBitmap("charactor.bmp", id, 1), 1);
        EXPECT_EQ(SurfaceTable[id].width, 13);
        EXPECT_EQ(SurfaceTable[id].height, 5);
        ExpectSlotShows(id, picture);
        ++id;
    }
}

// Writes the value low byte first, as bitmap headers store it: 30000 is 0x7530 and becomes 30 75
// 00 00. The four bytes must already exist, since nothing is grown.
void Put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = (value >> (8 * i)) & 0xFF;
}

TEST_F(SurfaceTableTest, BrokenFilesAreRefusedAndTheSlotStaysFree) {
    // At 24 bits a row of 64 pixels is 192 bytes and needs no padding, so cutting off the last
    // byte of this file loses part of a pixel.
    const std::vector<unsigned char> good = MakeBmp(PatternPicture(64, 64, 16), 24);
    // Returns a copy of the good file with a single header field changed, so that field alone can
    // cause the refusal. The offsets used are 10 for the start of the pixels, 14 for the header
    // size, 18 for the width, 22 for the height and 30 for the compression.
    auto claiming = [&](size_t at, uint32_t value) {
        std::vector<unsigned char> bytes = good;
        Put32(bytes, at, value);
        return bytes;
    };
    std::vector<unsigned char> wrongMagic = good;
    wrongMagic[1] = 'X';
    std::vector<unsigned char> depth7 = good;
    depth7[28] = 7;
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"zero bytes", {}},
        {"a truncated header", {good.begin(), good.begin() + 20}},
        {"truncated pixel rows", {good.begin(), good.end() - 1}},
        {"30000 x 30000",
         [&] {
             std::vector<unsigned char> b = claiming(18, 30000);
             Put32(b, 22, 30000);
             return b;
         }()},
        {"4097 wide", claiming(18, 4097)},
        {"no width", claiming(18, 0)},
        {"height of the most negative int", claiming(22, 0x80000000u)},
        {"a wrong magic", wrongMagic},
        {"7 bits per pixel", depth7},
        {"unknown compression", claiming(30, 9)},
        {"pixels beyond the end", claiming(10, static_cast<uint32_t>(good.size()))},
        {"a header size of 2 GB", claiming(14, 0x7FFFFFFF)},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile((folder / "charactor.bmp").string(), c.bytes);
        EXPECT_EQ(LoadSurfaceBitmap("charactor.bmp", 1, 1), 0);
        // Every case uses slot 1, so it must be free again each time, or the next file would be
        // refused for the used slot and not for its own defect.
        EXPECT_TRUE(SlotIsZero(1));
    }
    // The file has to go first, because a directory cannot be created under a name already in use.
    fs::remove(folder / "charactor.bmp");
    fs::create_directory(folder / "charactor.bmp");
    EXPECT_EQ(LoadSurfaceBitmap("charactor.bmp", 1, 1), 0) << "a directory";
    EXPECT_TRUE(SlotIsZero(1));
}

TEST_F(SurfaceTableTest, ACapturedFrameReadsBackAsTheSamePicture) {
    ASSERT_EQ(LoadSurfaceBitmap("BMP_LARGE", 6, 0), 1);
    FillBackBuffer(ScreenRect, MakeDisplayColour(0x203040));
    // Placed away from the corner, so a capture with its rows or columns reversed would not match.
    PutSurface(600, 400, Rect{0, 0, 16, 8}, 6);
    const std::string path = (folder / "frame.bmp").string();
    ASSERT_EQ(CaptureBackBuffer(path.c_str()), 1);
    ASSERT_EQ(LoadSurfaceBitmap(path.c_str(), 7, 1), 1);
    EXPECT_EQ(SurfaceTable[7].width, 640);
    EXPECT_EQ(SurfaceTable[7].height, 480);
    // Drawn over a white back buffer, only the capture's black pixels let white through.
    FillBackBuffer(ScreenRect, 0xFFFFFF);
    PutSurface(0, 0, ScreenRect, 7);
    // MakeDisplayColour takes the channels in the opposite order to the back buffer's pixels, so
    // 0x203040 reads back as 0x403020.
    EXPECT_EQ(BackBufferPixel(0, 0), 0x403020u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            // The large picture's black pixels were not drawn before the capture, so the
            // background colour was captured in their place.
            const uint32_t c = Large.pixels[y * 16 + x];
            ASSERT_EQ(BackBufferPixel(600 + x, 400 + y), c ? c : 0x403020u) << x << ", " << y;
        }
    ReleaseDisplay(nullptr);
    EXPECT_EQ(CaptureBackBuffer(path.c_str()), 0);
}
}  // namespace
