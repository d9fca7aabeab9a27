#pragma once
// Reading a bitmap for the surface table: from the built-in resources or from
// a loose file, checked, decoded and converted to the display's format.
#include <cstddef>

#include "graphics/surface_table.h"

// The decoded picture, or null when the bytes are not a bitmap we accept.
DisplaySurface* DecodeBitmapBytes(const unsigned char* data, size_t size);
// fromFile 0: the bitmap resource of that name; 1: the file of that name, an
// absolute path as it stands and any other joined to the bitmap folder.
DisplaySurface* LoadBitmapPicture(const char* name, int fromFile);
