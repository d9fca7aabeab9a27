#pragma once
// Off-screen surfaces through SDL: one 32-bit format (0x00RRGGBB, black is
// pixel value 0), exact-size copies with a source colour key of 0 (through
// each row's runs of other pixels where they are kept), colour fills, pixel
// access, pictures for bitmap decoding and BMP saving. Only this file and the
// SDL presenter see SDL; the rest of the module talks to them through these
// free functions.
//
// Rectangles are in display pixels. Copies and fills refuse (return non-zero,
// draw nothing) a rectangle that is empty, inverted or not wholly inside its
// surface; surfaces are never lost here.
#include <cstddef>
#include <cstdint>

#include "graphics/rect.h"

struct DisplaySurface;  // a surface's pixels and its keyed runs; sdl_surface_record.h

// Surfaces. keyed: copies from the surface leave out pixel value 0.
DisplaySurface* CreateServiceSurface(int width, int height, bool keyed);
void ReleaseServiceSurface(DisplaySurface* surface);
int ServiceSurfaceWidth(const DisplaySurface* surface);
int ServiceSurfaceHeight(const DisplaySurface* surface);
// Keyed surfaces made from now on keep their runs of pixels other than 0,
// row by row (on by default): a copy of a mostly transparent sprite, or of
// one part of a sheet, reads and writes only those runs. Off, keyed copies
// test every pixel.
void SetServiceRunLengthKeys(bool on);

// Does now, at load, what the first copy from source onto target would do
// inside a frame: build the copy's mapping and, for a keyed surface, find its
// runs again. Every write to a surface calls for it before the surface is
// copied again. target's pixels are left as they were.
void PrepareServiceCopies(DisplaySurface* source, DisplaySurface* target);

// Lost-surface queries; memory is never taken away from an SDL surface.
bool ServiceSurfaceIsLost(const DisplaySurface* surface);
int RestoreServiceSurface(DisplaySurface* surface);

// Blits: 0 on success, non-zero when refused. A copy has destination and
// area of the same size and is keyed exactly when the source surface is.
int ServiceCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area);
// The same copy with every pixel taken, the key left out; refuses what ServiceCopy refuses.
int ServicePlainCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area);
int ServiceColourFill(DisplaySurface* target, Rect area, uint32_t value);

// The surface's pixel value for an RGB colour (exact; black is 0).
uint32_t ServiceMapRgb(const DisplaySurface* surface, uint8_t red, uint8_t green, uint8_t blue);
// One pixel's value; 0 outside the surface.
uint32_t ServiceReadPixel(const DisplaySurface* surface, int x, int y);
// The surface's rows to read in place, *pitch values apart; false for a
// surface whose pixels cannot be read without a lock (run-length encoded).
bool ServiceSurfaceRows(const DisplaySurface* surface, const uint32_t** pixels, size_t* pitch);

// A surface of width x height for a picture that the caller writes at once
// into *pixels: rows of 0x00RRGGBB values, *pitch values apart. Unkeyed;
// null when it cannot be made.
DisplaySurface* CreateServicePicture(int width, int height, uint32_t** pixels, size_t* pitch);
// Copies the whole of picture onto target's top-left corner, each pixel
// magnification x magnification; what lies outside target is cut off.
void CopyBitmapOnto(DisplaySurface* target, DisplaySurface* picture, int magnification);
// Writes the surface as a 24-bit BMP; 0 on success.
int SaveServiceSurface(const DisplaySurface* surface, const char* path);

// Why the last SDL call that failed did, in SDL's words ("" when it gave none).
const char* ServiceErrorText();
