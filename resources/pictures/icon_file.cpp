#include "resources/pictures/icon_file.h"

#include <cstddef>
#include <cstdint>

namespace {
constexpr size_t FileHeaderSize = 14;
constexpr size_t InfoHeaderSize = 40;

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
}  // namespace

// An icon image is the BMP's own header, palette and pixels, with the height
// doubled to cover the 1-bit transparency mask that follows the pixels.
std::vector<unsigned char> IconFileFromBmp(const std::vector<unsigned char>& bmp) {
    if (bmp.size() < FileHeaderSize + InfoHeaderSize || bmp[0] != 'B' || bmp[1] != 'M') return {};
    const uint32_t pixelsAt = Read32(bmp, 10);
    const size_t info = FileHeaderSize;
    const auto width = static_cast<int32_t>(Read32(bmp, info + 4));
    const auto height = static_cast<int32_t>(Read32(bmp, info + 8));
    const uint16_t bits = Read16(bmp, info + 14);
    if (Read32(bmp, info) != InfoHeaderSize || width < 1 || width > 256 || height < 1 ||
        height > 256 || Read16(bmp, info + 12) != 1 || Read32(bmp, info + 16) != 0 ||
        (bits != 1 && bits != 4 && bits != 8))
        return {};
    uint32_t colours = Read32(bmp, info + 32);
    if (colours == 0) colours = 1u << bits;
    const size_t paletteEnd = info + InfoHeaderSize + 4 * size_t(colours);
    const size_t rowBytes = (size_t(width) * bits + 31) / 32 * 4;
    const size_t pixelBytes = rowBytes * size_t(height);
    const size_t maskBytes = (size_t(width) + 31) / 32 * 4 * size_t(height);
    if (colours > (1u << bits) || pixelsAt != paletteEnd || bmp.size() < pixelsAt + pixelBytes)
        return {};

    std::vector<unsigned char> image(bmp.begin() + info, bmp.begin() + pixelsAt + pixelBytes);
    Put32(image, 8, uint32_t(height) * 2);
    Put32(image, 20, uint32_t(pixelBytes + maskBytes));
    image.insert(image.end(), maskBytes, 0);  // every pixel opaque

    std::vector<unsigned char> ico;
    Append16(ico, 0);  // reserved
    Append16(ico, 1);  // an icon
    Append16(ico, 1);  // one image
    ico.push_back(static_cast<unsigned char>(width == 256 ? 0 : width));
    ico.push_back(static_cast<unsigned char>(height == 256 ? 0 : height));
    ico.push_back(static_cast<unsigned char>(bits < 8 ? colours : 0));
    ico.push_back(0);
    Append16(ico, 1);  // planes
    Append16(ico, bits);
    Append32(ico, uint32_t(image.size()));
    Append32(ico, 6 + 16);  // the image follows the one directory entry
    ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}
