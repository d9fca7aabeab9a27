#include "graphics/bitmap_check.h"

namespace {
constexpr size_t kFileHeader = 14;
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kPlain = 0, kRunLength8 = 1, kRunLength4 = 2, kBitFields = 3;

uint32_t Read16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Read32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool KnownDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool KnownCompression(uint32_t compression, uint32_t bits) {
    switch (compression) {
        case kPlain:
            return true;
        case kRunLength8:
            return bits == 8;
        case kRunLength4:
            return bits == 4;
        case kBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}
}  // namespace

bool BitmapLooksSound(const unsigned char* data, size_t size, BitmapShape* shape) {
    if (!data || size < kFileHeader + kCoreHeader || size > MaxBitmapBytes) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixelOffset = Read32(data + 10);
    const uint32_t headerSize = Read32(data + 14);
    if (headerSize != kCoreHeader && (headerSize < 40 || headerSize > 124)) return false;
    if (size < kFileHeader + headerSize) return false;

    const unsigned char* info = data + kFileHeader;
    int64_t width, height;
    uint32_t bits, compression = kPlain;
    if (headerSize == kCoreHeader) {
        width = Read16(info + 4);
        height = Read16(info + 6);
        bits = Read16(info + 10);
    } else {
        width = static_cast<int32_t>(Read32(info + 4));
        height = static_cast<int32_t>(Read32(info + 8));
        bits = Read16(info + 14);
        compression = Read32(info + 16);
    }
    if (height < 0) height = -height;
    if (width < 1 || height < 1 || width > MaxBitmapSide || height > MaxBitmapSide) return false;
    if (!KnownDepth(bits) || !KnownCompression(compression, bits)) return false;
    if (pixelOffset < kFileHeader + headerSize || pixelOffset >= size) return false;

    // Run-length pixels have no size to check in advance; the decoder stops at the end.
    if (compression == kPlain || compression == kBitFields) {
        const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        if (pixelOffset + rowBytes * static_cast<uint64_t>(height) > size) return false;
    }
    if (shape)
        *shape = {static_cast<int32_t>(width), static_cast<int32_t>(height),
                  static_cast<int32_t>(bits)};
    return true;
}
