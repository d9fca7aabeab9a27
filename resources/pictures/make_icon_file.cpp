// tobble-icon-file: the Windows program icon from the drawn one.
//
//   tobble-icon-file <icon.ico> <picture.bmp> <scale> [<picture.bmp> <scale>]...
//
// One image a picture, enlarged pixel for pixel by its whole-number scale,
// in the order given.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "resources/pictures/icon_file.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr,
                     "usage: tobble-icon-file <icon.ico> <picture.bmp> <scale> "
                     "[<picture.bmp> <scale>]...\n");
        return 2;
    }
    std::vector<IconImage> images;
    for (int i = 2; i < argc; i += 2) {
        std::ifstream in(argv[i], std::ios::binary);
        char* end = nullptr;
        const long scale = std::strtol(argv[i + 1], &end, 10);
        if (!in || *end != '\0' || scale < 1 || scale > 256) {
            std::fprintf(stderr, "tobble-icon-file: cannot read %s at scale %s\n", argv[i],
                         argv[i + 1]);
            return 1;
        }
        images.push_back(IconImage{{std::istreambuf_iterator<char>(in), {}}, int(scale)});
    }
    const std::vector<unsigned char> ico = IconFileFromBmps(images);
    if (ico.empty()) {
        std::fprintf(stderr, "tobble-icon-file: an icon cannot be made of these pictures\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "tobble-icon-file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
