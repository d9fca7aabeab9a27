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

// A BMP put together field by field, for the kinds MakeBmp does not write:
// a header of headerSize bytes (12, 40, 108 or 124), then the bit fields
// when a 40-byte header has them, the palette and the pixel bytes as given.
struct BmpParts {
    uint32_t headerSize = 40;
    int32_t width = 0, height = 0;  // height < 0: top-down
    uint32_t bits = 8, coding = 0, coloursUsed = 0;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint32_t> masks;    // red, green, blue (and alpha)
    std::vector<unsigned char> pixels;
};
std::vector<unsigned char> BuildBmp(const BmpParts& parts);
