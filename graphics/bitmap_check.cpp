/*
 * Checks a BMP's headers against the number of bytes at hand and gathers what a decoder needs into
 * a BitmapShape. BitmapLooksSound first settles the header's size, since that decides where the
 * other fields lie, then tests sides, depth and coding, then the colour table or bit fields, and
 * last the pixel rows. The order matters: each read relies on an earlier size test, because the
 * read helpers check no bounds themselves.
 */
#include "graphics/bitmap_check.h"

namespace {
constexpr size_t FileHeaderBytes = 14;
constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t MasksInHeaderBytes = 52;  // V2 and later headers carry their bit fields

uint32_t Read16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Read32(const unsigned char* p) {
    // The top byte is widened to unsigned first, as a value of 128 or more shifted by 24 would not
    // fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool KnownDepth(uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool KnownCoding(uint32_t coding, uint32_t bits) {
    switch (coding) {
        case BitmapPlain:
            return true;
        case BitmapRunLength8:
            return bits == 8;
        case BitmapRunLength4:
            return bits == 4;
        case BitmapBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

// One run of set bits, inside the pixel.
bool IsField(uint32_t mask, uint32_t bits) {
    // The bits < 32 test also guards the shift, which is undefined for a 32-bit value moved by 32.
    if (mask == 0 || (bits < 32 && (mask >> bits) != 0)) return false;
    const uint32_t low = mask & (~mask + 1);  // the lowest set bit
    const uint32_t run = mask + low;          // carries through the run
    // A single run leaves nothing in common: 0x07E0 + 0x0020 = 0x0800. With a gap, 0x0500 + 0x0100
    // = 0x0600 still shares 0x0400.
    return (run & mask) == 0;
}

// The three fields of a 16- or 32-bit pixel; false when the file's own are not usable.
bool FindMasks(const unsigned char* data, size_t size, uint32_t headerSize, uint32_t coding,
               uint32_t bits, uint32_t masks[3]) {
    if (coding != BitmapBitFields) {
        const bool five = bits == 16;  // 5-5-5, as Windows reads a plain 16-bit pixel
        masks[0] = five ? 0x7C00 : 0xFF0000;
        masks[1] = five ? 0x03E0 : 0x00FF00;
        masks[2] = five ? 0x001F : 0x0000FF;
        return true;
    }
    // An info header is followed by the three fields; later headers hold them.
    const size_t at = FileHeaderBytes + InfoHeaderBytes;
    // Headers of 52 bytes or more need no test here: the caller has already found 14 + 52 = 66
    // bytes, just where the third field ends.
    if (headerSize < MasksInHeaderBytes && size < at + 12) return false;
    for (int i = 0; i < 3; ++i) masks[i] = Read32(data + at + 4 * i);
    for (int i = 0; i < 3; ++i) {
        if (!IsField(masks[i], bits)) return false;
        // Going round by (i + 1) % 3 compares each pair of fields once.
        if (masks[i] & masks[(i + 1) % 3]) return false;
    }
    return true;
}
}  // namespace

bool BitmapLooksSound(const unsigned char* data, size_t size, BitmapShape* shape) {
    if (!data || size < FileHeaderBytes + CoreHeaderBytes || size > MaxBitmapBytes) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    BitmapShape found{};
    found.pixelOffset = Read32(data + 10);
    const uint32_t headerSize = Read32(data + 14);
    if (headerSize != CoreHeaderBytes && (headerSize < InfoHeaderBytes || headerSize > 124))
        return false;
    if (size < FileHeaderBytes + headerSize) return false;

    const unsigned char* info = data + FileHeaderBytes;
    // Held in 64 bits so that the lowest 32-bit height can be negated below without overflow.
    int64_t width, height;
    uint32_t bits, coding = BitmapPlain, coloursUsed = 0;
    if (headerSize == CoreHeaderBytes) {
        width = Read16(info + 4);
        height = Read16(info + 6);
        bits = Read16(info + 10);
    } else {
        width = static_cast<int32_t>(Read32(info + 4));
        height = static_cast<int32_t>(Read32(info + 8));
        bits = Read16(info + 14);
        coding = Read32(info + 16);
        coloursUsed = Read32(info + 32);
    }
    // Noted before the sign is dropped, since only a negative height marks a top-down picture.
    found.topDown = height < 0;
    if (height < 0) height = -height;
    if (width < 1 || height < 1 || width > MaxBitmapSide || height > MaxBitmapSide) return false;
    if (!KnownDepth(bits) || !KnownCoding(coding, bits)) return false;
    const bool runLength = coding == BitmapRunLength8 || coding == BitmapRunLength4;
    if (runLength && found.topDown) return false;  // run-length pixels are bottom-up only
    if (found.pixelOffset < FileHeaderBytes + headerSize || found.pixelOffset >= size) return false;

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (coloursUsed > most) return false;
        // A count of zero stands for the full table, such as 256 entries at 8 bits.
        found.paletteColours = coloursUsed ? coloursUsed : most;
        found.paletteEntry = headerSize == CoreHeaderBytes ? 3 : 4;
        found.paletteOffset = static_cast<uint32_t>(FileHeaderBytes + headerSize);
        // Summed in 64 bits. A full 8-bit table after a 40-byte header ends at 54 + 256 * 4 =
        // 1078.
        if (found.paletteOffset + uint64_t{found.paletteColours} * found.paletteEntry > size)
            return false;
    } else if (bits != 24 && !FindMasks(data, size, headerSize, coding, bits, found.masks)) {
        return false;
    }

    // Run-length pixels have no size to check in advance; the decoder stops at the end.
    if (!runLength) {
        // Rows are padded to four bytes: 5 pixels of 24 bits fill 15 bytes and take (120 + 31) /
        // 32 * 4 = 16.
        const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
        if (found.pixelOffset + rowBytes * static_cast<uint64_t>(height) > size) return false;
    }
    found.width = static_cast<int32_t>(width);
    found.height = static_cast<int32_t>(height);
    found.bitsPerPixel = static_cast<int32_t>(bits);
    found.coding = static_cast<BitmapCoding>(coding);
    // Written only after the last check, so a refused bitmap leaves the caller's shape untouched.
    if (shape) *shape = found;
    return true;
}
