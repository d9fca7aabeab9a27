#pragma once
// Writing a picture as a PNG, for the desktop's icon theme.
#include <cstdint>
#include <vector>

#include "tools/res/bmp_image.h"

// An 8-bit RGB PNG with stored (uncompressed) deflate blocks.
std::vector<uint8_t> EncodePng(const RgbPicture& image);
