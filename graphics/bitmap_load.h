#pragma once
// Reading a bitmap for the surface table: from the built-in resources or from
// a loose file, checked, decoded and converted to the display's format.
#include <cstddef>
#include <cstdint>

#include "graphics/sdl_surfaces.h"

// A loose bitmap stands in for a built-in picture (the 80 x 80 character
// sheet), and no picture of the game is larger than the 640 x 480 screen: a
// larger one is refused, and so is a file longer than such a picture can be
// (32 bits a pixel, the largest headers and palette), so a huge file is never
// read into memory.
inline constexpr int32_t MaxLooseBitmapWidth = 640;
inline constexpr int32_t MaxLooseBitmapHeight = 480;
inline constexpr size_t MaxLooseBitmapBytes =
    14 + 124 + 256 * 4 + size_t{MaxLooseBitmapWidth} * MaxLooseBitmapHeight * 4;

// The decoded picture, or null when the bytes are not a bitmap we accept or
// memory runs out.
DisplaySurface* DecodeBitmapBytes(const unsigned char* data, size_t size);
// fromFile 0: the bitmap resource of that name; 1: the file of that name, an
// absolute path as it stands and any other joined to the bitmap folder. Null
// when it cannot be had, for whatever reason, memory included.
DisplaySurface* LoadBitmapPicture(const char* name, int fromFile);
