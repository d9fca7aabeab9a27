#pragma once
// A picture enlarged by a whole number, pixel for pixel (nearest neighbour),
// into a larger one: each row is widened once and copied to the rows below
// it. Plain memory of 0x00RRGGBB pixels; the presenter says where.
#include <cstdint>

#include "graphics/rect.h"

struct Pixels {
    uint32_t* pixels;
    int width, height;
    int pitch;  // in pixels
};

// Enlarges picture by scale (1 or more) so that its top-left corner lands at
// (left, top) of output, writing only the output pixels inside clip (and
// inside output).
void EnlargeInto(const Pixels& picture, int scale, const Pixels& output, int left, int top,
                 Rect clip);
