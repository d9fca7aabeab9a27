#pragma once
// The Windows program icon: an ICO file made from BMPs, one image each.
#include <vector>

// One image of the icon: a bottom-up, uncompressed BMP of 1 to 8 bits per
// pixel with a 40-byte header (as the picture generator writes them),
// enlarged pixel for pixel by a whole number.
struct IconImage {
    std::vector<unsigned char> bmp;
    int scale = 1;
};

// The ICO holding the images in the order given, each of its BMP's colours
// at its enlarged size (at most 256 x 256), wholly opaque. Empty when a BMP
// is not of that kind or an image would be larger.
std::vector<unsigned char> IconFileFromBmps(const std::vector<IconImage>& images);
// The ICO of one BMP as it is.
std::vector<unsigned char> IconFileFromBmp(const std::vector<unsigned char>& bmp);
