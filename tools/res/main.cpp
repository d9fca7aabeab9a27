// tobble-res: lists and extracts the resources this build embeds in the
// game, turns a picture into a PNG, and lays every picture out on a contact
// sheet.
//
//   tobble-res list
//   tobble-res extract <type> <name> <file>
//   tobble-res extract-png <type> <name> <file.png> [scale]
//   tobble-res contact-sheet <file.bmp>
//
// The build runs "tobble-res extract-png ICON 0 tobble.png" for the icon the
// desktop shows, and with the scales 2, 4 and 8 for its larger sizes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "tools/res/bmp_image.h"
#include "tools/res/contact_sheet.h"
#include "tools/res/png_image.h"
#include "tools/res/scale_picture.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: tobble-res list\n"
                 "       tobble-res extract <type> <name> <file>\n"
                 "       tobble-res extract-png <type> <name> <file.png> [scale]\n"
                 "       tobble-res contact-sheet <file.bmp>\n");
    return 2;
}

int List() {
    ResourceTable table = GetResourceTable();
    for (size_t i = 0; i < table.count; ++i) {
        const ResourceEntry& e = table.entries[i];
        std::printf("%-7s %-14s %8zu", e.type, e.name, e.size);
        BmpInfo info;
        if (ReadBmpInfo(e.data, e.size, info))
            std::printf("  %dx%d, %u bits, %u colours", info.width,
                        info.height < 0 ? -info.height : info.height, info.bitCount,
                        info.paletteEntries);
        std::printf("\n");
    }
    return 0;
}

int WriteFile(const char* path, const unsigned char* data, size_t size) {
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "tobble-res: cannot write %s\n", path);
        return 1;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "tobble-res: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int Extract(const char* type, const char* name, const char* path) {
    ResourceSpan span = FindResource(type, name);
    if (!span.data) {
        std::fprintf(stderr, "tobble-res: no resource %s %s\n", type, name);
        return 1;
    }
    return WriteFile(path, span.data, span.size);
}

// A whole number from 1 to 64, or 0 when the text is anything else.
int ParseScale(const char* text) {
    char* end = nullptr;
    long scale = std::strtol(text, &end, 10);
    return (end != text && *end == '\0' && scale >= 1 && scale <= 64) ? int(scale) : 0;
}

int ExtractPng(const char* type, const char* name, const char* path, int scale) {
    ResourceSpan span = FindResource(type, name);
    RgbPicture image;
    if (!span.data || !DecodeBmpPicture(span.data, span.size, image)) {
        std::fprintf(stderr, "tobble-res: %s %s is missing or not a plain BMP\n", type, name);
        return 1;
    }
    const std::vector<uint8_t> png = EncodePng(scale == 1 ? image : ScalePicture(image, scale));
    return WriteFile(path, png.data(), png.size());
}

int ContactSheet(const char* path) {
    RgbPicture sheet;
    std::string error;
    if (!MakeContactSheet(sheet, error)) {
        std::fprintf(stderr, "tobble-res: %s\n", error.c_str());
        return 1;
    }
    if (!WriteBmp24(path, sheet)) {
        std::fprintf(stderr, "tobble-res: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    SetResourceTable(BuiltinResources());
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) return List();
    if (argc == 5 && std::strcmp(argv[1], "extract") == 0)
        return Extract(argv[2], argv[3], argv[4]);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "extract-png") == 0) {
        const int scale = argc == 6 ? ParseScale(argv[5]) : 1;
        if (scale == 0) {
            std::fprintf(stderr, "tobble-res: the scale is a whole number from 1 to 64\n");
            return 2;
        }
        return ExtractPng(argv[2], argv[3], argv[4], scale);
    }
    if (argc == 3 && std::strcmp(argv[1], "contact-sheet") == 0) return ContactSheet(argv[2]);
    return Usage();
}
