// Writes the seed bitmaps of fuzz/corpus/bitmap: small pictures of every kind
// the reader accepts: every depth, bottom-up and top-down, the core header,
// bit fields in an info header and in a V5 header, and both run-length codings.
//   make_bitmap_corpus <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/bmp_writer.h"

namespace {
std::vector<uint32_t> Palette(int count) {
    std::vector<uint32_t> colours;
    for (int i = 0; i < count; ++i) colours.push_back(0x10305F * i);
    return colours;
}

// Pixel rows of increasing bytes, each padded to 4 bytes.
std::vector<unsigned char> Rows(int height, int rowBytes, unsigned char mask) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowBytes; ++i)
            pixels.push_back(static_cast<unsigned char>(y * 7 + i) & mask);
        while (pixels.size() % 4) pixels.push_back(0);
    }
    return pixels;
}

BmpParts Parts(uint32_t header, uint32_t bits, uint32_t coding, std::vector<uint32_t> palette,
               std::vector<uint32_t> masks, std::vector<unsigned char> pixels) {
    BmpParts p;
    p.headerSize = header;
    p.width = 9;
    p.height = 5;
    p.bits = bits;
    p.coding = coding;
    p.palette = palette;
    p.masks = masks;
    p.pixels = pixels;
    return p;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bitmap_corpus <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        int bits, colours;
        bool topDown;
    } seeds[] = {{1, 2, false},   {4, 16, false},  {8, 16, false},
                 {24, 16, false}, {32, 16, false}, {4, 16, true}};
    for (const auto& s : seeds) {
        const TestPicture picture = PatternPicture(9, 5, s.colours);
        const std::string name =
            folder + "/" + std::to_string(s.bits) + "bit" + (s.topDown ? "-topdown" : "") + ".bmp";
        WriteFile(name, MakeBmp(picture, s.bits, s.topDown));
    }
    const struct {
        const char* name;
        BmpParts parts;
    } built[] = {
        {"16bit.bmp", Parts(40, 16, 0, {}, {}, Rows(5, 18, 0xFF))},
        {"16bit-fields.bmp", Parts(40, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, Rows(5, 18, 0xFF))},
        {"32bit-v5-fields.bmp",
         Parts(124, 32, 3, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, Rows(5, 36, 0xFF))},
        {"8bit-core.bmp", Parts(12, 8, 0, Palette(256), {}, Rows(5, 9, 0xFF))},
        {"24bit-core.bmp", Parts(12, 24, 0, {}, {}, Rows(5, 27, 0xFF))},
        {"8bit-runs.bmp", Parts(40, 8, 1, Palette(256), {}, {4, 1, 3, 2, 0, 0, 0, 3, 5, 6, 7,
                                                             0, 2, 3, 0, 2, 3, 1, 2, 4, 0, 1})},
        {"4bit-runs.bmp",
         Parts(40, 4, 2, Palette(16), {},
               {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 3, 0xAB, 0, 2, 1, 1, 1, 0xCD, 0, 1})},
    };
    for (const auto& b : built) WriteFile(folder + "/" + b.name, BuildBmp(b.parts));
    return 0;
}
