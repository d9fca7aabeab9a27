// Our bitmap decoding against SDL's on every kind of file the header check
// accepts, the widening of narrow fields, and the files both refuse.
#include "graphics/bitmap_decode.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/bitmap_check.h"
#include "testing/bmp_writer.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Rows of pixel bytes, each padded to 4 bytes.
Bytes Rows(int height, int rowBytes, unsigned seed) {
    Bytes pixels;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowBytes; ++i)
            pixels.push_back((seed = seed * 1103515245u + 12345u) >> 16);
        while (pixels.size() % 4) pixels.push_back(0);
    }
    return pixels;
}

std::vector<uint32_t> Palette(int count) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < count; ++i) colours.push_back(i == 0 ? 0 : 0x10305F * i + 0x0A0B0C);
    return colours;
}

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Decoded Ours(const Bytes& file) {
    Decoded d;
    BitmapShape shape{};
    if (!BitmapLooksSound(file.data(), file.size(), &shape)) return d;
    d.width = shape.width;
    d.height = shape.height;
    // A margin of one pixel a row, which must stay untouched.
    const size_t pitch = static_cast<size_t>(shape.width) + 1;
    std::vector<uint32_t> rows(pitch * shape.height, 0xDEADBEEF);
    d.ok = DecodeBitmapPixels(file.data(), file.size(), shape, rows.data(), pitch);
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) d.pixels.push_back(rows[y * pitch + x]);
        EXPECT_EQ(rows[y * pitch + shape.width], 0xDEADBEEF) << "written past row " << y;
    }
    return d;
}

Decoded Sdl(const Bytes& file) {
    Decoded d;
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
    if (!loaded) return d;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return d;
    d.ok = true;
    d.width = rgb->w;
    d.height = rgb->h;
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x)
            d.pixels.push_back(static_cast<const uint32_t*>(rgb->pixels)[y * (rgb->pitch / 4) + x] &
                               0xFFFFFF);
    SDL_FreeSurface(rgb);
    return d;
}

struct Case {
    std::string what;
    Bytes file;
};

std::vector<Case> EveryKind() {
    std::vector<Case> cases;
    const TestPicture picture = PatternPicture(13, 5, 16);  // odd rows need padding
    for (int bits : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true})
            cases.push_back(
                {std::to_string(bits) + " bits" + (topDown ? " top-down" : ""),
                 MakeBmp(bits == 1 ? PatternPicture(13, 5, 2) : picture, bits, topDown)});
    auto plain = [](uint32_t header, int bits, int32_t height, std::vector<uint32_t> palette,
                    uint32_t coding = 0, std::vector<uint32_t> masks = {}) {
        BmpParts p;
        p.headerSize = header;
        p.width = 11;
        p.height = height;
        p.bits = bits;
        p.coding = coding;
        p.palette = palette;
        p.masks = masks;
        p.pixels = Rows(height < 0 ? -height : height, (11 * bits + 7) / 8, 99u + bits);
        if (bits <= 8)  // every index inside the palette
            for (unsigned char& b : p.pixels) b &= bits == 8 ? 0x0F : 0xFF;
        return BuildBmp(p);
    };
    cases.push_back({"16 bits, 5-5-5", plain(40, 16, 6, {})});
    // Not 5-6-5, whose blitter in SDL reads a few greens one lower (63 as
    // 254), nor 4-4-4, which SDL does not load: the field test below holds
    // ours to the rule there.
    cases.push_back(
        {"16 bits, 5-5-5 fields, top-down", plain(40, 16, -3, {}, 3, {0x7C00, 0x03E0, 0x001F})});
    cases.push_back({"32 bits, fields", plain(40, 32, 4, {}, 3, {0xFF, 0xFF00, 0xFF0000})});
    cases.push_back({"32 bits, fields in a V4 header",
                     plain(108, 32, 4, {}, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})});
    cases.push_back({"32 bits, V5 header", plain(124, 32, -4, {})});
    cases.push_back({"8 bits, core header", plain(12, 8, 5, Palette(256))});
    cases.push_back({"24 bits, core header", plain(12, 24, 5, {})});
    cases.push_back({"4 bits, core header", plain(12, 4, 3, Palette(16))});
    {
        BmpParts p;  // fewer colours than the depth allows
        p.width = 9;
        p.height = 3;
        p.bits = 8;
        p.coloursUsed = 5;
        p.palette = Palette(5);
        p.pixels = Rows(3, 9, 5);
        for (unsigned char& b : p.pixels) b %= 5;
        cases.push_back({"8 bits, 5 colours used", BuildBmp(p)});
    }
    {
        BmpParts p;  // runs, a literal run with its pad, end of row, a move, end of picture
        p.width = 10;
        p.height = 4;
        p.bits = 8;
        p.coding = 1;
        p.coloursUsed = 8;
        p.palette = Palette(8);
        p.pixels = {4, 1, 3, 2, 0, 0,  // row 0: four 1s, three 2s, end of row
                    0, 3, 5, 6, 7, 0,  // row 1: literal 5 6 7 and a pad byte
                    2, 3, 0, 2, 3, 1,  // two 3s, then three right and one up
                    3, 4, 0, 1};       // row 2 from column 7 to the row's end
        cases.push_back({"8-bit run-length", BuildBmp(p)});
        p.bits = 4;
        p.coding = 2;
        p.coloursUsed = 0;
        p.palette = Palette(16);
        p.pixels = {5, 0x12, 0,    0,              // row 0: 1 2 1 2 1, end of row
                    0, 5,    0x34, 0x56, 0x70, 0,  // row 1: literal 3 4 5 6 7 and a pad byte
                    3, 0xAB, 0,    2,    1,    1,  // A B A, then one right and one up
                    1, 0xCD, 0,    0,    0,    0,
                    0, 1};  // C; two ends of row, past the top; the end
        cases.push_back({"4-bit run-length", BuildBmp(p)});
    }
    return cases;
}

TEST(BitmapDecodeTest, EveryKindDecodesAsSdlDecodesIt) {
    for (const Case& c : EveryKind()) {
        SCOPED_TRACE(c.what);
        const Decoded ours = Ours(c.file), sdl = Sdl(c.file);
        ASSERT_TRUE(sdl.ok) << SDL_GetError();
        ASSERT_TRUE(ours.ok);
        ASSERT_EQ(ours.width, sdl.width);
        ASSERT_EQ(ours.height, sdl.height);
        for (size_t i = 0; i < ours.pixels.size(); ++i)
            ASSERT_EQ(ours.pixels[i], sdl.pixels[i])
                << "pixel " << i % ours.width << ", " << i / ours.width;
    }
}

// SDL lets a run past a row's end spill into the row below; here it stops at
// the row's end, and rows moved past the top are left out.
TEST(BitmapDecodeTest, RunsPastARowsEndOrThePictureTopAreDropped) {
    BmpParts p;
    p.width = 4;
    p.height = 3;
    p.bits = 8;
    p.coding = 1;
    p.coloursUsed = 4;
    p.palette = Palette(4);
    p.pixels = {6, 1, 0, 0,  // bottom row: four 1s, two more dropped
                0, 2, 1, 9,  // one right and nine up: past the top
                4, 2, 0, 0, 3, 3, 0, 1};
    const Decoded d = Ours(BuildBmp(p));
    ASSERT_TRUE(d.ok);
    const uint32_t c0 = p.palette[0], c1 = p.palette[1];
    EXPECT_EQ(d.pixels, (std::vector<uint32_t>{c0, c0, c0, c0, c0, c0, c0, c0, c1, c1, c1, c1}));
}

TEST(BitmapDecodeTest, FieldsOfAnyWidthScaleTo255RoundedDown) {
    struct Case {
        uint32_t mask, pixel, expected;
    } cases[] = {
        {0x001F, 0x1F, 0xFF}, {0x001F, 0x01, 0x08},  {0x001F, 0x0D, 106},  {0x001F, 0x10, 131},
        {0x003F, 0x01, 0x04}, {0x0003, 0x01, 0x55},  {0x0001, 0x01, 0xFF}, {0x0007, 0x05, 182},
        {0x00FF, 0x9A, 0x9A}, {0x03FF, 0x3FF, 0xFF}, {0x03FF, 0x201, 127}, {0x003F, 0x3F, 0xFF},
        {0x003F, 0x2E, 186},  {0x000F, 0x0F, 0xFF},  {0x000F, 0x07, 119},
    };
    for (const Case& c : cases) {
        BmpParts p;
        p.width = 1;
        p.height = 1;
        p.bits = 32;
        p.coding = 3;
        p.masks = {c.mask << 20, c.mask << 10, c.mask};
        const uint32_t pixel = c.pixel | c.pixel << 10 | c.pixel << 20;
        for (int i = 0; i < 4; ++i) p.pixels.push_back((pixel >> (8 * i)) & 0xFF);
        const Decoded d = Ours(BuildBmp(p));
        ASSERT_TRUE(d.ok) << std::hex << c.mask;
        EXPECT_EQ(d.pixels[0], c.expected * 0x010101u) << std::hex << c.mask << " " << c.pixel;
    }
}

TEST(BitmapDecodeTest, BrokenPixelsAndFieldsAreRefused) {
    BmpParts outside;  // index 7 of a 5-colour palette
    outside.width = 4;
    outside.height = 1;
    outside.bits = 8;
    outside.coloursUsed = 5;
    outside.palette = Palette(5);
    outside.pixels = {1, 2, 7, 0};
    BmpParts tooManyColours = outside;
    tooManyColours.bits = 1;
    tooManyColours.coloursUsed = 3;
    tooManyColours.palette = Palette(3);
    BmpParts noEnd;  // run-length codes without their end mark
    noEnd.width = 4;
    noEnd.height = 2;
    noEnd.bits = 8;
    noEnd.coding = 1;
    noEnd.coloursUsed = 4;
    noEnd.palette = Palette(4);
    noEnd.pixels = {4, 1, 0, 0, 4, 2};
    BmpParts runOutside = noEnd;
    runOutside.pixels = {4, 9, 0, 1};
    BmpParts topDownRuns = noEnd;
    topDownRuns.height = -2;
    topDownRuns.pixels = {4, 1, 0, 1};
    BmpParts split;  // a field with a hole in it
    split.width = 1;
    split.height = 1;
    split.bits = 16;
    split.coding = 3;
    split.masks = {0xF000, 0x0500, 0x00FF};
    split.pixels = {0, 0, 0, 0};
    BmpParts overlapping = split;
    overlapping.masks = {0xF000, 0x1F00, 0x00FF};
    BmpParts tooWide = split;
    tooWide.masks = {0xF0000, 0x0F00, 0x00FF};
    BmpParts empty = split;
    empty.masks = {0, 0x0F00, 0x00FF};
    const struct {
        const char* what;
        BmpParts parts;
        bool checked;  // the header check passes; the decoding fails
    } cases[] = {
        {"an index outside the palette", outside, true},
        {"more colours than the depth has", tooManyColours, false},
        {"run-length codes without an end", noEnd, true},
        {"a run-length colour outside the palette", runOutside, true},
        {"top-down run-length pixels", topDownRuns, false},
        {"a field with a hole", split, false},
        {"overlapping fields", overlapping, false},
        {"a field outside the pixel", tooWide, false},
        {"an empty field", empty, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = BuildBmp(c.parts);
        BitmapShape shape{};
        EXPECT_EQ(BitmapLooksSound(file.data(), file.size(), &shape), c.checked);
        EXPECT_FALSE(Ours(file).ok);
    }
    // A colour table cut short by the end of the file.
    Bytes cut = BuildBmp(outside);
    cut.resize(14 + 40 + 4 * 3);
    EXPECT_FALSE(BitmapLooksSound(cut.data(), cut.size(), nullptr));
}

// The fuzzer starts from these seeds (written by fuzz/make_bitmap_corpus):
// each must be a picture the reader decodes, as SDL does, or the fuzzer
// starts its search outside the decoder.
TEST(BitmapDecodeTest, EveryFuzzSeedDecodes) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BITMAP_CORPUS)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), {});
        const Decoded ours = Ours(file);
        EXPECT_TRUE(ours.ok);
        BitmapShape shape{};
        BitmapLooksSound(file.data(), file.size(), &shape);
        const bool fields16 = shape.coding == BitmapBitFields && shape.bitsPerPixel == 16;
        const Decoded sdl = Sdl(file);
        if (sdl.ok && !fields16) {  // SDL's 5-6-5 blitter aside
            EXPECT_EQ(ours.pixels, sdl.pixels);
        }
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "no seeds in " << BITMAP_CORPUS;
}
}  // namespace
