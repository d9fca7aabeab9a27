/*
 * Reads a BMP into plain RGB rows and writes such rows out as a PNG, with no image or compression
 * library. DecodeBmp checks the header against the file's size before it reads a pixel, then
 * brings every depth to three bytes a pixel. EncodePng puts the rows into a zlib stream and frames
 * each part as a chunk with its checksum. The two share no state; an RgbImage is what passes
 * between them.
 */
#include "app/icon_png.h"

#include <algorithm>

namespace {
uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

void PutBe32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(value >> shift));
}

// Passing an earlier result as crc continues that checksum, since the inversion on entry undoes
// the one on exit.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The mask is all ones when the low bit is set and zero otherwise, so the polynomial goes
        // in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& body) {
    PutBe32(out, uint32_t(body.size()));
    // Taken after the length, because the checksum covers the type and body but not the length.
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), body.begin(), body.end());
    PutBe32(out, Crc32(out->data() + start, out->size() - start));
}

// A zlib stream of stored blocks: no compression, which a 32 x 32 icon
// does not need.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still gets its final block.
    do {
        // A stored block's length field has 16 bits.
        size_t n = std::min<size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the raw bytes, without the block headers; stored high byte first, unlike the
    // block lengths.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(&z, b << 16 | a);
    return z;
}
}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, RgbImage* out) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t pixelsAt = Le(data + 10, 4), headerSize = Le(data + 14, 4);
    int32_t width = int32_t(Le(data + 18, 4)), height = int32_t(Le(data + 22, 4));
    uint32_t bits = Le(data + 28, 2), compression = Le(data + 30, 4), used = Le(data + 46, 4);
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (compression != 0 || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    uint32_t colours = bits <= 8 ? (used ? used : 1u << bits) : 0;
    size_t paletteAt = 14 + size_t(headerSize);
    // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes and are stored in 12.
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    if (colours > 256 || paletteAt + 4 * size_t(colours) > size ||
        pixelsAt + stride * size_t(height) > size)
        return false;
    out->width = width;
    out->height = height;
    out->rgb.assign(size_t(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + pixelsAt + stride * size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* bgr;
            if (bits <= 8) {
                uint32_t bit = uint32_t(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives a shift of
                // 0, the low half of byte 0.
                uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A palette may hold fewer colours than the bits can name.
                if (index >= colours) return false;
                bgr = data + paletteAt + 4 * index;
            } else {
                bgr = row + size_t(x) * (bits / 8);
            }
            uint8_t* rgb = out->rgb.data() + (size_t(y) * width + x) * 3;
            rgb[0] = bgr[2];
            rgb[1] = bgr[1];
            rgb[2] = bgr[0];
        }
    }
    return true;
}

std::vector<uint8_t> EncodePng(const RgbImage& image) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBe32(&header, uint32_t(image.width));
    PutBe32(&header, uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    PutChunk(&png, "IHDR", header);
    std::vector<uint8_t> raw;
    size_t rowBytes = size_t(image.width) * 3;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* row = image.rgb.data() + rowBytes * y;
        raw.insert(raw.end(), row, row + rowBytes);
    }
    PutChunk(&png, "IDAT", StoredZlib(raw));
    PutChunk(&png, "IEND", {});
    return png;
}
