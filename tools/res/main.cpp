// tobble-res: lists and extracts the resources this build embeds in the
// game, and lays every picture out on a contact sheet.
//
//   tobble-res list
//   tobble-res extract <type> <name> <file>
//   tobble-res contact-sheet <file.bmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "tools/res/bmp_image.h"
#include "tools/res/contact_sheet.h"

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: tobble-res list\n"
                 "       tobble-res extract <type> <name> <file>\n"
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

int Extract(const char* type, const char* name, const char* path) {
    ResourceSpan span = FindResource(type, name);
    if (!span.data) {
        std::fprintf(stderr, "tobble-res: no resource %s %s\n", type, name);
        return 1;
    }
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "tobble-res: cannot write %s\n", path);
        return 1;
    }
    bool ok = std::fwrite(span.data, 1, span.size, f) == span.size;
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "tobble-res: cannot write %s\n", path);
        return 1;
    }
    return 0;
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
    if (argc == 3 && std::strcmp(argv[1], "contact-sheet") == 0) return ContactSheet(argv[2]);
    return Usage();
}
