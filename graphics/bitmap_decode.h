#pragma once
// Our own decoding of the bitmaps the header check accepts (bitmap_check.h):
// plain code over the bytes and a caller's pixel rows, so the fuzzer reaches
// every line a loose bitmap can drive.
#include <cstddef>
#include <cstdint>

#include "graphics/bitmap_check.h"

// Decodes bytes that BitmapLooksSound accepted, with the shape it gave, into
// shape.width x shape.height pixels of 0x00RRGGBB, top row first, rows pitch
// pixels apart. A colour index outside the palette, or run-length codes that
// end before their end-of-picture mark, fail the decoding (false), as does
// anything else the check let through by mistake; what is written then is
// undefined. Run-length pictures start as colour 0 of their palette, and
// pixels coded past a row's end are dropped. A field of a 16- or 32-bit
// pixel is scaled to 0-255 and rounded down (5-bit 13 is 106, 31 is 255);
// what the masks leave out, the fourth byte of a 32-bit pixel included, is
// not read.
bool DecodeBitmapPixels(const unsigned char* data, size_t size, const BitmapShape& shape,
                        uint32_t* pixels, size_t pitch);
