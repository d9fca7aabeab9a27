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
