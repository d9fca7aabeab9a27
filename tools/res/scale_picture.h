#pragma once
// Enlarging a picture by a whole number, each pixel becoming a square block:
// the desktop's larger icons keep the built-in icon's crisp pixels.
#include "tools/res/bmp_image.h"

// The picture `factor` times as wide and as high; a factor below 1 gives an
// empty picture.
RgbPicture ScalePicture(const RgbPicture& image, int factor);
