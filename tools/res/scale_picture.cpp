/*
 * Enlarges by dividing each target coordinate back to its source pixel: at factor 4, columns 4 to
 * 7 all read source column 1.
 */
#include "tools/res/scale_picture.h"

RgbPicture ScalePicture(const RgbPicture& image, int factor) {
    RgbPicture big;
    if (factor < 1) return big;
    big.width = image.width * factor;
    big.height = image.height * factor;
    big.pixels.resize(size_t(big.width) * big.height);
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[size_t(y) * big.width + x] = image.At(x / factor, y / factor);
    return big;
}
