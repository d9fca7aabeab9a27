#pragma once
// A look at a BMP's headers before anything is decoded, so that a broken,
// truncated or absurdly large loose bitmap is refused instead of decoded,
// and the decoder (bitmap_decode.h) finds everything where the headers say.
#include <cstddef>
#include <cstdint>

// The largest picture accepted, each way.
inline constexpr int32_t MaxBitmapSide = 4096;
// No sane bitmap within those sides is larger than this.
inline constexpr size_t MaxBitmapBytes =
    14 + 124 + 256 * 4 + size_t{MaxBitmapSide} * MaxBitmapSide * 4;

// How the pixels are stored.
enum BitmapCoding : uint32_t {
    BitmapPlain = 0,
    BitmapRunLength8 = 1,
    BitmapRunLength4 = 2,
    BitmapBitFields = 3,
};

struct BitmapShape {
    int32_t width;
    int32_t height;  // always positive; bottom-up or top-down alike
    int32_t bitsPerPixel;
    bool topDown;  // the first row in the file is the top one
    BitmapCoding coding;
    uint32_t pixelOffset;     // where the pixels start
    uint32_t paletteOffset;   // where the colour table starts (1, 4 and 8 bits)
    uint32_t paletteColours;  // entries in it, 1 to 2^bitsPerPixel
    uint32_t paletteEntry;    // bytes an entry: 3 (core header) or 4
    uint32_t masks[3];        // red, green and blue of a 16- or 32-bit pixel
};

// True when the bytes start with BMP headers we can decode (core or info
// header; 1, 4, 8, 16, 24 or 32 bits; plain, bit-field or bottom-up
// run-length pixels), the sides are 1 to MaxBitmapSide, the colour table and
// the pixel rows the header promises are all there, and the bit fields are
// runs of bits apart from each other. shape may be null.
bool BitmapLooksSound(const unsigned char* data, size_t size, BitmapShape* shape);
