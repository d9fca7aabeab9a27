// Writes the seed bitmaps of fuzz/corpus/bitmap: small pictures at every depth
// the game reads, bottom-up and top-down.
//   make_bitmap_corpus <folder>
#include <cstdio>
#include <string>

#include "testing/bmp_writer.h"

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
    return 0;
}
