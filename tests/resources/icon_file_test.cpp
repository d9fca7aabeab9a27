// The Windows program icon made from a BMP: the image keeps the BMP's
// header, colours and pixels, with the height doubled for the mask that
// follows; BMPs an icon cannot be made of are refused.
#include "resources/pictures/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "testing/bmp_writer.h"

namespace {
using Bytes = std::vector<unsigned char>;

uint32_t U32(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
uint16_t U16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(IconFileTest, OneImageOfTheBmpWithItsHeightDoubledAndAnOpaqueMask) {
    const Bytes bmp = MakeBmp(PatternPicture(32, 32, 16), 4);
    const Bytes ico = IconFileFromBmp(bmp);
    ASSERT_GT(ico.size(), 22u);
    EXPECT_EQ(U16(ico, 0), 0);
    EXPECT_EQ(U16(ico, 2), 1) << "an icon";
    EXPECT_EQ(U16(ico, 4), 1) << "one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16) << "colours";
    EXPECT_EQ(U16(ico, 12), 4) << "bits per pixel";
    const uint32_t size = U32(ico, 14), at = U32(ico, 18);
    ASSERT_EQ(at, 22u);
    ASSERT_EQ(ico.size(), at + size);

    const size_t pixelsAt = U32(bmp, 10);
    const size_t dib = pixelsAt - 14;  // header and palette
    const size_t pixels = 16 * 32;     // 32 four-bit pixels a row, 32 rows
    const size_t mask = 4 * 32;        // one bit a pixel, rows of 4 bytes
    ASSERT_EQ(size, dib + pixels + mask);
    EXPECT_EQ(U32(ico, at + 8), 64u) << "the picture and its mask";
    EXPECT_EQ(U32(ico, at + 20), pixels + mask) << "the image size";
    // Header apart from the height and image size, palette and pixels as in the BMP.
    EXPECT_EQ(std::memcmp(&ico[at], &bmp[14], 8), 0);
    EXPECT_EQ(std::memcmp(&ico[at + 12], &bmp[26], 8), 0);
    EXPECT_EQ(std::memcmp(&ico[at + 24], &bmp[38], dib - 24 + pixels), 0);
    for (size_t i = at + dib + pixels; i < ico.size(); ++i) ASSERT_EQ(ico[i], 0) << "opaque";
}

// Several images, each its BMP enlarged pixel for pixel, in the order given:
// the directory's sizes and offsets, and every pixel of a 4-bit image at 3x.
TEST(IconFileTest, EachImageIsItsBmpEnlargedByItsWholeScale) {
    const Bytes small = MakeBmp(PatternPicture(5, 3, 16), 4);
    const Bytes icon = MakeBmp(PatternPicture(32, 32, 16), 4);
    const Bytes ico = IconFileFromBmps({{small, 3}, {icon, 1}, {icon, 8}, {small, 1}});
    ASSERT_GT(ico.size(), 6u + 4 * 16);
    EXPECT_EQ(U16(ico, 4), 4) << "four images";
    const struct { int width, height; } sizes[] = {{15, 9}, {32, 32}, {256, 256}, {5, 3}};
    uint32_t next = 6 + 4 * 16;
    for (int i = 0; i < 4; ++i) {
        const size_t entry = 6 + 16 * size_t(i);
        EXPECT_EQ(ico[entry], sizes[i].width % 256) << i << ": 256 is written as 0";
        EXPECT_EQ(ico[entry + 1], sizes[i].height % 256) << i;
        EXPECT_EQ(ico[entry + 2], 16) << i;
        EXPECT_EQ(U16(ico, entry + 6), 4) << i;
        const uint32_t size = U32(ico, entry + 8), at = U32(ico, entry + 12);
        EXPECT_EQ(at, next) << i << ": the images one after the other";
        ASSERT_LE(size_t(at) + size, ico.size()) << i;
        EXPECT_EQ(U32(ico, at + 4), uint32_t(sizes[i].width)) << i;
        EXPECT_EQ(U32(ico, at + 8), uint32_t(sizes[i].height) * 2) << i;
        const size_t row = (size_t(sizes[i].width) * 4 + 31) / 32 * 4;
        const size_t maskRow = (size_t(sizes[i].width) + 31) / 32 * 4;
        EXPECT_EQ(size, 40 + 64 + (row + maskRow) * size_t(sizes[i].height)) << i;
        next = at + size;
    }
    EXPECT_EQ(next, ico.size());

    // The first image's pixels: each of the BMP's, three by three.
    const size_t at = U32(ico, 6 + 12) + 40 + 64;
    const size_t bmpPixels = U32(small, 10);
    auto nibble = [](const unsigned char* rows, size_t rowBytes, size_t x, size_t y) {
        const unsigned char byte = rows[y * rowBytes + x / 2];
        return x % 2 == 0 ? byte >> 4 : byte & 15;
    };
    for (size_t y = 0; y < 9; ++y)
        for (size_t x = 0; x < 15; ++x)
            ASSERT_EQ(nibble(&ico[at], 8, x, y), nibble(&small[bmpPixels], 4, x / 3, y / 3))
                << x << "," << y;
    EXPECT_TRUE(IconFileFromBmps({{icon, 9}}).empty()) << "larger than 256";
    EXPECT_TRUE(IconFileFromBmps({{icon, 0}}).empty());
    EXPECT_TRUE(IconFileFromBmps({}).empty());
    EXPECT_TRUE(IconFileFromBmps({{icon, 1}, {{}, 1}}).empty()) << "one of them no BMP";
}

TEST(IconFileTest, BmpsNoIconIsMadeOfAreRefused) {
    const Bytes good = MakeBmp(PatternPicture(32, 32, 16), 4);
    Bytes cut = good;
    cut.resize(cut.size() - 1);
    Bytes compressed = good;
    compressed[30] = 2;  // run-length encoded
    Bytes notBmp = good;
    notBmp[0] = 'X';
    const struct {
        const char* what;
        Bytes bmp;
    } cases[] = {
        {"24 bits", MakeBmp(PatternPicture(32, 32, 16), 24)},
        {"top-down rows", MakeBmp(PatternPicture(32, 32, 16), 4, true)},
        {"too wide", MakeBmp(PatternPicture(257, 1, 2), 1)},
        {"pixels cut short", cut},
        {"compressed", compressed},
        {"not a BMP", notBmp},
        {"empty", {}},
    };
    for (const auto& c : cases) EXPECT_TRUE(IconFileFromBmp(c.bmp).empty()) << c.what;
    EXPECT_FALSE(IconFileFromBmp(MakeBmp(PatternPicture(16, 16, 2), 1)).empty()) << "1 bit";
    EXPECT_FALSE(IconFileFromBmp(MakeBmp(PatternPicture(48, 48, 16), 8)).empty()) << "8 bits";
}
}  // namespace
