// The resource tool's BMP decoder, PNG encoder and whole-number scaling,
// which make the desktop icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/res/bmp_image.h"
#include "tools/res/png_image.h"
#include "tools/res/scale_picture.h"

namespace {
void Put(std::vector<uint8_t>* b, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) (*b)[at + i] = uint8_t(value >> (8 * i));
}

// A 3 x 2 picture of 16 colours, bottom row first as BMPs store it.
std::vector<uint8_t> FourBitBmp() {
    std::vector<uint8_t> b(54 + 16 * 4 + 2 * 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(&b, 2, uint32_t(b.size()), 4);
    Put(&b, 10, 54 + 64, 4);
    Put(&b, 14, 40, 4);
    Put(&b, 18, 3, 4);
    Put(&b, 22, 2, 4);
    Put(&b, 26, 1, 2);
    Put(&b, 28, 4, 2);
    Put(&b, 54 + 4 * 1, 0xFF0000, 4);  // colour 1: red (stored blue, green, red)
    Put(&b, 54 + 4 * 2, 0x00FF00, 4);  // colour 2: green
    Put(&b, 54 + 4 * 9, 0x0000FF, 4);  // colour 9: blue
    b[118] = 0x12;                     // bottom row: red, green, black
    b[119] = 0x00;
    b[122] = 0x90;  // top row: blue, black, black
    return b;
}

TEST(ResImagesTest, FourBitBmpDecodesTopRowFirst) {
    std::vector<uint8_t> bmp = FourBitBmp();
    RgbPicture image;
    ASSERT_TRUE(DecodeBmpPicture(bmp.data(), bmp.size(), image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    const std::vector<uint32_t> expected = {0x0000FF, 0, 0, 0xFF0000, 0x00FF00, 0};
    EXPECT_EQ(image.pixels, expected);
}

// A BMP of the given size and depth with palette and pixel bytes as given;
// a negative height stores the top row first.
std::vector<uint8_t> Bmp(int32_t width, int32_t height, int bits,
                         const std::vector<uint32_t>& palette, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> b(54 + 4 * palette.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(&b, 10, uint32_t(b.size()), 4);
    Put(&b, 14, 40, 4);
    Put(&b, 18, uint32_t(width), 4);
    Put(&b, 22, uint32_t(height), 4);
    Put(&b, 26, 1, 2);
    Put(&b, 28, uint32_t(bits), 2);
    Put(&b, 46, uint32_t(palette.size()), 4);
    for (size_t i = 0; i < palette.size(); ++i) Put(&b, 54 + 4 * i, palette[i], 4);
    b.insert(b.end(), pixels.begin(), pixels.end());
    Put(&b, 2, uint32_t(b.size()), 4);
    return b;
}

TEST(ResImagesTest, OneBitAndThirtyTwoBitBmpsDecode) {
    // Nine pixels of one bit: the row spills into a second byte.
    std::vector<uint8_t> oneBit = Bmp(9, 1, 1, {0x000000, 0xFFFFFF}, {0xC0, 0x80, 0, 0});
    RgbPicture image;
    ASSERT_TRUE(DecodeBmpPicture(oneBit.data(), oneBit.size(), image));
    const std::vector<uint32_t> dots = {0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0, 0, 0xFFFFFF};
    EXPECT_EQ(image.pixels, dots);

    // Two rows of two, top row first, blue-green-red-alpha; alpha is dropped.
    std::vector<uint8_t> deep =
        Bmp(2, -2, 32, {}, {3, 2, 1, 0xFF, 6, 5, 4, 0, 9, 8, 7, 0x80, 0xC, 0xB, 0xA, 0});
    ASSERT_TRUE(DecodeBmpPicture(deep.data(), deep.size(), image));
    ASSERT_EQ(image.height, 2);
    const std::vector<uint32_t> colours = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    EXPECT_EQ(image.pixels, colours);
}

TEST(ResImagesTest, BrokenOrUnsupportedBmpsAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int bytes;
    };
    const Case cases[] = {
        {"not a BMP", 0, 'X', 1},       {"run-length coded", 30, 2, 4},
        {"16 bits a pixel", 28, 16, 2}, {"pixels past the end", 10, 200, 4},
        {"zero width", 18, 0, 4},       {"palette index past the colours", 46, 2, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bmp = FourBitBmp();
        Put(&bmp, c.at, c.value, c.bytes);
        RgbPicture image;
        EXPECT_FALSE(DecodeBmpPicture(bmp.data(), bmp.size(), image)) << c.what;
    }
    std::vector<uint8_t> bmp = FourBitBmp();
    RgbPicture image;
    EXPECT_FALSE(DecodeBmpPicture(bmp.data(), bmp.size() - 1, image)) << "cut short";
}

TEST(ResImagesTest, PngHasItsChunksWithTheirChecksums) {
    RgbPicture image{2, 1, {0x010203, 0x040506}};
    std::vector<uint8_t> png = EncodePng(image);
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u + 25 + 12);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // IHDR: width 2, height 1, 8-bit RGB, and its CRC
    const std::vector<uint8_t> ihdr = {0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,    0,    0,    2,   0,
                                       0, 0, 1, 8,  2,   0,   0,   0,   0x7B, 0x40, 0xE8, 0xDD};
    EXPECT_TRUE(std::equal(ihdr.begin(), ihdr.end(), png.begin() + 8));
    // The IDAT body: zlib header, one final stored block of the filter byte
    // and six samples, then the Adler-32 of those seven bytes.
    const std::vector<uint8_t> idat = {0,    0, 0, 18, 'I',  'D',  'A',  'T', 0x78,
                                       0x01, 1, 7, 0,  0xF8, 0xFF, 0,    1,   2,
                                       3,    4, 5, 6,  0x00, 0x3F, 0x00, 0x16};
    EXPECT_TRUE(std::equal(idat.begin(), idat.end(), png.begin() + 8 + 25));
    // Every PNG ends with the same empty IEND chunk and its well-known CRC.
    const std::vector<uint8_t> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(iend.begin(), iend.end(), png.end() - 12));
}
// Each pixel becomes a factor x factor block, in place: a wrong stride or a
// rounding slip moves a block edge, which the odd-sized picture shows.
TEST(ResImagesTest, ScalingMakesWholeBlocks) {
    const RgbPicture image{3, 2, {1, 2, 3, 4, 5, 6}};
    for (int factor : {1, 2, 3, 8}) {
        SCOPED_TRACE(factor);
        const RgbPicture big = ScalePicture(image, factor);
        ASSERT_EQ(big.width, 3 * factor);
        ASSERT_EQ(big.height, 2 * factor);
        ASSERT_EQ(big.pixels.size(), size_t(6 * factor * factor));
        for (int y = 0; y < big.height; ++y)
            for (int x = 0; x < big.width; ++x)
                ASSERT_EQ(big.At(x, y), image.At(x / factor, y / factor)) << x << "," << y;
    }
    const RgbPicture none = ScalePicture(image, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_TRUE(none.pixels.empty());
}
}  // namespace
