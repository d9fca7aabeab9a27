#pragma once
// Turning the game's icon (an uncompressed BMP) into a PNG for the desktop's
// icon theme. Used by the build's tobble-icon-png step, not by the game.
#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
};

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits a pixel; false for anything else
// or for a file that ends too soon.
bool DecodeBmp(const uint8_t* data, size_t size, RgbImage* out);
// An 8-bit RGB PNG with stored (uncompressed) deflate blocks.
std::vector<uint8_t> EncodePng(const RgbImage& image);
