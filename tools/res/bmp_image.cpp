/*
 * Converts between BMP files and pictures in memory. ReadBmpInfo checks the headers and picks out
 * their fields; DecodeBmpPicture builds on it, and checks that the palette and the rows lie inside
 * the data before it reads a pixel. Numbers are put together byte by byte, so alignment and the
 * machine's byte order do not matter. Decoded pictures have the top row first, whichever way the
 * file runs, and WriteBmp24 turns them over again.
 */
#include "tools/res/bmp_image.h"

#include <cstdio>

namespace {
uint32_t U16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t U32(const unsigned char* p) {
    // The cast is needed for the top byte: as an int, a value of 0x80 or more shifted by 24 would
    // run into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

bool ReadBmpInfo(const unsigned char* data, size_t size, BmpInfo& info) {
    // 54 is the 14-byte file header plus the 40-byte info header, which covers every fixed offset
    // read below.
    if (!data || size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    info.headerSize = U32(data + 14);
    if (info.headerSize < 40 || 14 + static_cast<size_t>(info.headerSize) > size) return false;
    info.width = static_cast<int32_t>(U32(data + 18));
    info.height = static_cast<int32_t>(U32(data + 22));
    info.bitCount = static_cast<uint16_t>(U16(data + 28));
    info.compression = U32(data + 30);
    uint32_t used = U32(data + 46);
    info.paletteEntries = (used == 0 && info.bitCount <= 8) ? (1u << info.bitCount) : used;
    return true;
}

bool DecodeBmpPicture(const unsigned char* data, size_t size, RgbPicture& image) {
    BmpInfo info;
    if (!ReadBmpInfo(data, size, info) || info.compression != 0) return false;
    const int bpp = info.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (info.width <= 0 || info.height == 0 || info.width > 16384) return false;
    // A negative height marks a file with its top row first.
    const bool bottomUp = info.height > 0;
    const int h = bottomUp ? info.height : -info.height;
    if (h > 16384) return false;
    const size_t paletteAt = 14 + info.headerSize;
    if (bpp <= 8 && (info.paletteEntries > (1u << bpp) ||
                     paletteAt + 4 * static_cast<size_t>(info.paletteEntries) > size))
        return false;
    const size_t offset = U32(data + 10);
    // Rows are padded to whole groups of four bytes: 10 pixels of 24 bits need 30 bytes and take
    // 32.
    const size_t stride = ((static_cast<size_t>(info.width) * bpp + 31) / 32) * 4;
    // offset is checked first so that the subtraction cannot wrap below zero.
    if (offset > size || stride * h > size - offset) return false;
    image.width = info.width;
    image.height = h;
    image.pixels.assign(static_cast<size_t>(info.width) * h, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + offset + stride * (bottomUp ? h - 1 - y : y);
        for (int x = 0; x < info.width; ++x) {
            const unsigned char* bgr;
            if (bpp <= 8) {
                // Indices are packed from the high bits of each byte down.
                const uint32_t bit = static_cast<uint32_t>(x) * bpp;
                // At 4 bits pixel 2 starts at bit 8 and is the high half of byte 1 (shift 4);
                // pixel 3 starts at bit 12 and is the low half (shift 0).
                const uint32_t index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // A palette may have fewer colours than the bits can name. By now image is partly
                // filled, so its contents mean nothing after a false result.
                if (index >= info.paletteEntries) return false;
                bgr = data + paletteAt + 4 * index;
            } else {
                // At 32 bits the fourth byte is ignored.
                bgr = row + static_cast<size_t>(x) * (bpp / 8);
            }
            image.pixels[static_cast<size_t>(y) * info.width + x] =
                (bgr[2] << 16) | (bgr[1] << 8) | bgr[0];
        }
    }
    return true;
}

bool WriteBmp24(const std::string& path, const RgbPicture& image) {
    const uint32_t stride = ((image.width * 24 + 31) / 32) * 4;
    const uint32_t bytes = stride * image.height;
    // Starting from zeros fills the row padding and the header fields not set below, compression
    // among them.
    std::vector<unsigned char> out(54 + bytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) out[at + k] = (v >> (8 * k)) & 0xff;
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + bytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, image.width);
    put32(22, image.height);
    out[26] = 1;
    out[28] = 24;
    put32(34, bytes);
    for (int y = 0; y < image.height; ++y) {
        // The height is written as positive, so the bottom row has to come first.
        unsigned char* row = out.data() + 54 + stride * (image.height - 1 - y);
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.At(x, y);
            row[3 * x] = p & 0xff;
            row[3 * x + 1] = (p >> 8) & 0xff;
            row[3 * x + 2] = (p >> 16) & 0xff;
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may be written only then.
    return std::fclose(f) == 0 && ok;
}
