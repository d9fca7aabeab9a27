#pragma once
// Writing the back buffer to a picture file, for tests and for looking at the game.
#include <cstddef>
#include <cstdint>

// Writes the back buffer as a 24-bit BMP; 1 on success.
int CaptureBackBuffer(const char* path);
// Reads one pixel of the back buffer (its display value), for tests; 0 outside.
uint32_t BackBufferPixel(int x, int y);
// The back buffer's pixels as they stand once every waiting fill is made,
// rows *pitch values apart, for hashing a frame; false without a back buffer.
bool ReadBackBufferRows(const uint32_t** pixels, size_t* pitch, int* width, int* height);
