#pragma once
// Writes BMP files byte by byte, so the tests need no picture files of their own.
#include <cstdint>
#include <string>
#include <vector>

// A picture of width x height colours 0x00RRGGBB, rows from the top.
struct TestPicture {
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// A BMP (40-byte info header, no compression) of the picture at 1, 4,
// 8, 24 or 32 bits per pixel; the indexed depths get a palette of the
// picture's colours, which must fit. topDown writes a negative height.
std::vector<unsigned char> MakeBmp(const TestPicture& picture, int bitsPerPixel,
                                   bool topDown = false);
// A picture whose every pixel differs from its neighbours, with black cells
// (index % 7 == 0) among them; at most `colours` distinct colours.
TestPicture PatternPicture(int width, int height, int colours);
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
