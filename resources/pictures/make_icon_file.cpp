// tobble-icon-file: the Windows program icon from the drawn one.
//
//   tobble-icon-file <icon.bmp> <icon.ico>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "resources/pictures/icon_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tobble-icon-file <icon.bmp> <icon.ico>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> bmp{std::istreambuf_iterator<char>(in), {}};
    const std::vector<unsigned char> ico = IconFileFromBmp(bmp);
    if (ico.empty()) {
        std::fprintf(stderr, "tobble-icon-file: %s is not a BMP an icon can be made of\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "tobble-icon-file: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
