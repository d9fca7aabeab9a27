// Writes the browser's menus for the page (tools/menus/menus_script.h). The
// build runs it and puts the file beside the page (docs/web.md).
//
//   tobble-menus OUT.js
#include <cstdio>
#include <string>

#include "tools/menus/menus_script.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-menus OUT.js\n");
        return 2;
    }
    const std::string js = MenusScript();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(js.data(), 1, js.size(), out) != js.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "tobble-menus: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
