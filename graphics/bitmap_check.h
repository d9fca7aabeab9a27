#pragma once
// A look at a BMP's headers before anything is decoded, so that a broken,
// truncated or absurdly large loose bitmap is refused instead of handed to
// the decoder.
#include <cstddef>
#include <cstdint>

// The largest picture accepted, each way.
inline constexpr int32_t MaxBitmapSide = 4096;
// No sane bitmap within those sides is larger than this.
inline constexpr size_t MaxBitmapBytes =
    14 + 124 + 256 * 4 + size_t{MaxBitmapSide} * MaxBitmapSide * 4;

struct BitmapShape {
    int32_t width;
    int32_t height;  // always positive; bottom-up or top-down alike
    int32_t bitsPerPixel;
};

// True when the bytes start with BMP headers we can decode (core or info
// header; 1, 4, 8, 16, 24 or 32 bits; plain, bit-field or run-length pixels),
// the sides are 1 to MaxBitmapSide, and the pixel rows the header promises are
// all there. shape may be null.
bool BitmapLooksSound(const unsigned char* data, size_t size, BitmapShape* shape);
