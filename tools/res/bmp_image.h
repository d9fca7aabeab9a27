#pragma once
// Reading the BMP files the build embeds: the header fields and the pixels
// as RGB, for listing, the contact sheet, the desktop icon and the picture
// tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BmpInfo {
    int32_t width = 0, height = 0;  // height as stored: positive means bottom-up rows
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t paletteEntries = 0;  // as used: biClrUsed, or 2^bitCount when it is 0
    uint32_t headerSize = 0;
};

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    uint32_t At(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0 : pixels[y * width + x];
    }
};

// Parses the file and info headers; false when they are not a BMP we read.
bool ReadBmpInfo(const unsigned char* data, size_t size, BmpInfo& info);
// Decodes an uncompressed BMP of 1, 4, 8, 24 or 32 bits a pixel; false on
// anything else, when the pixel data would run past the end, or when a pixel
// names a colour past the palette.
bool DecodeBmpPicture(const unsigned char* data, size_t size, RgbPicture& image);
// Writes a 24-bit BMP.
bool WriteBmp24(const std::string& path, const RgbPicture& image);
