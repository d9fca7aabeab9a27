/*
 * Builds an ICO file in memory from BMPs held as byte vectors. IconFileFromBmps converts every
 * image through MakeImage before it writes anything, because each directory entry needs the size
 * and offset of a finished image. One rejected BMP makes the whole result empty, so a caller never
 * gets a partial icon. The small helpers read and write little-endian numbers and packed pixels;
 * they check no bounds, so their callers must.
 */
#include "resources/pictures/icon_file.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;
constexpr size_t DirectoryEntrySize = 16;

// Each byte is widened before its shift, since the top one shifted by 24 as an int could run into
// the sign bit.
uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<unsigned char>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void Append16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Append32(std::vector<unsigned char>& b, uint32_t v) {
    Append16(b, static_cast<uint16_t>(v));
    Append16(b, static_cast<uint16_t>(v >> 16));
}

// Rows are padded to a multiple of 4 bytes: 33 pixels at 1 bit take (33 + 31) / 32 * 4 = 8.
size_t RowBytes(size_t width, unsigned bits) {
    return (width * bits + 31) / 32 * 4;
}

// The pixel at (x, row) of rows packed with bits per pixel, leftmost in the high bits.
unsigned PixelAt(const unsigned char* rows, size_t rowBytes, unsigned bits, size_t x, size_t row) {
    // At 4 bits, x = 1 starts at bit 4, so the shift is 8 - 4 - 4 = 0 and the low half of the byte
    // is taken. This needs a bit count that divides 8, so that no pixel straddles two bytes.
    const size_t bit = x * bits;
    const unsigned byte = rows[row * rowBytes + bit / 8];
    return (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// Clears the old bits before setting the new, leaving the other pixels of the byte alone; value
// must fit in bits.
void SetPixel(unsigned char* rows, size_t rowBytes, unsigned bits, size_t x, size_t row,
              unsigned value) {
    const size_t bit = x * bits;
    const unsigned shift = 8 - bits - bit % 8;
    unsigned char& byte = rows[row * rowBytes + bit / 8];
    byte = static_cast<unsigned char>((byte & ~(((1u << bits) - 1) << shift)) | value << shift);
}

struct Made {
    std::vector<unsigned char> image;  // header, palette, pixels and mask
    uint32_t width, height, colours;
    uint16_t bits;
};

// An icon image is the BMP's own header and palette, then its pixels
// enlarged, with the height doubled to cover the 1-bit transparency mask
// that follows the pixels.
bool MakeImage(const IconImage& in, Made* out) {
    const std::vector<unsigned char>& bmp = in.bmp;
    // The size test comes first because the header fields read below lie within these 54 bytes.
    if (bmp.size() < FileHeaderSize + InfoHeaderSize || bmp[0] != 'B' || bmp[1] != 'M')
        return false;
    const uint32_t pixelsAt = Read32(bmp, 10);
    const size_t info = FileHeaderSize;
    const auto width = static_cast<int32_t>(Read32(bmp, info + 4));
    // Read as signed, so a top-down BMP, whose height is negative, is turned away by height < 1.
    const auto height = static_cast<int32_t>(Read32(bmp, info + 8));
    const uint16_t bits = Read16(bmp, info + 14);
    const int scale = in.scale;
    if (Read32(bmp, info) != InfoHeaderSize || scale < 1 || scale > 256 || width < 1 ||
        width * scale > 256 || height < 1 || height * scale > 256 || Read16(bmp, info + 12) != 1 ||
        Read32(bmp, info + 16) != 0 || (bits != 1 && bits != 4 && bits != 8))
        return false;
    uint32_t colours = Read32(bmp, info + 32);
    // A stored 0 means the full palette, 16 colours at 4 bits.
    if (colours == 0) colours = 1u << bits;
    const size_t paletteEnd = info + InfoHeaderSize + 4 * size_t(colours);
    const size_t rowBytes = RowBytes(size_t(width), bits);
    // The pixels must follow the palette directly, at 14 + 40 + 64 = 118 for 16 colours, because
    // the copy below takes everything from the info header up to pixelsAt.
    if (colours > (1u << bits) || pixelsAt != paletteEnd ||
        bmp.size() < pixelsAt + rowBytes * size_t(height))
        return false;

    const size_t w = size_t(width) * scale, h = size_t(height) * scale;
    const size_t outRow = RowBytes(w, bits);
    const size_t pixelBytes = outRow * h;
    const size_t maskBytes = RowBytes(w, 1) * h;
    std::vector<unsigned char> image(bmp.begin() + info, bmp.begin() + pixelsAt);
    const size_t pixels = image.size();
    image.resize(pixels + pixelBytes + maskBytes, 0);  // the mask all 0: every pixel opaque
    // Source and result are both bottom-up, so rows need no flip: at scale 3, result rows 0 to 2
    // all read source row 0.
    for (size_t row = 0; row < h; ++row)
        for (size_t x = 0; x < w; ++x)
            SetPixel(&image[pixels], outRow, bits, x, row,
                     PixelAt(&bmp[pixelsAt], rowBytes, bits, x / scale, row / scale));
    // These offsets count from the info header, as the file header was not copied.
    Put32(image, 4, uint32_t(w));
    Put32(image, 8, uint32_t(h) * 2);
    Put32(image, 20, uint32_t(pixelBytes + maskBytes));
    *out = Made{std::move(image), uint32_t(w), uint32_t(h), colours, bits};
    return true;
}
}  // namespace

std::vector<unsigned char> IconFileFromBmps(const std::vector<IconImage>& images) {
    // The image count is stored in 16 bits.
    if (images.empty() || images.size() > 0xFFFF) return {};
    std::vector<Made> made(images.size());
    for (size_t i = 0; i < images.size(); ++i)
        if (!MakeImage(images[i], &made[i])) return {};

    std::vector<unsigned char> ico;
    Append16(ico, 0);  // reserved
    Append16(ico, 1);  // an icon
    Append16(ico, static_cast<uint16_t>(made.size()));
    uint32_t at =
        uint32_t(6 + DirectoryEntrySize * made.size());  // the images follow the directory
    for (const Made& m : made) {
        // Width and height get one byte each, where 0 stands for 256.
        ico.push_back(static_cast<unsigned char>(m.width == 256 ? 0 : m.width));
        ico.push_back(static_cast<unsigned char>(m.height == 256 ? 0 : m.height));
        ico.push_back(static_cast<unsigned char>(m.bits < 8 ? m.colours : 0));
        ico.push_back(0);
        Append16(ico, 1);  // planes
        Append16(ico, m.bits);
        Append32(ico, uint32_t(m.image.size()));
        Append32(ico, at);
        at += uint32_t(m.image.size());
    }
    // The order must match the directory, or its offsets would lead to the wrong images.
    for (const Made& m : made) ico.insert(ico.end(), m.image.begin(), m.image.end());
    return ico;
}

std::vector<unsigned char> IconFileFromBmp(const std::vector<unsigned char>& bmp) {
    return IconFileFromBmps({IconImage{bmp, 1}});
}
