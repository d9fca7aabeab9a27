#pragma once
// The Windows program icon: an ICO file holding one image, made from a BMP.
#include <vector>

// The ICO of a bottom-up, uncompressed BMP of 1 to 8 bits per pixel with a
// 40-byte header (as the picture generator writes them): one image of the
// same size and colours, wholly opaque. Empty when the BMP is not of that kind.
std::vector<unsigned char> IconFileFromBmp(const std::vector<unsigned char>& bmp);
