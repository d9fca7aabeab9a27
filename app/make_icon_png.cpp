// tobble-icon-png OUTPUT: writes the built-in icon (resource "0" of type
// "ICON") as a PNG, for the desktop's icon theme at install time.
#include <cstdio>

#include "app/icon_png.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-icon-png OUTPUT.png\n");
        return 2;
    }
    SetResourceTable(BuiltinResources());
    ResourceSpan icon = FindResource(kResourceIcon, "0");
    RgbImage image;
    if (!icon.data || !DecodeBmp(icon.data, icon.size, &image)) {
        std::fprintf(stderr, "tobble-icon-png: the built-in icon is missing or not a plain BMP\n");
        return 1;
    }
    std::vector<uint8_t> png = EncodePng(image);
    std::FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
