// Writes the browser's menus as the page reads them (web/page.js): the menu
// bar's titles with where each lies on the bar, and under each the items of
// the table of options (app/option_table.h) the browser offers, each with
// the command it posts and how it shows that it is on; a separator is null.
// The build runs it and puts the file beside the page (docs/web.md).
//
//   tobble-menus OUT.js
#include <cstdio>
#include <string>

#include "app/menu_bar.h"
#include "app/option_table.h"
#include "graphics/rect.h"

namespace {
std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

const char* MarkName(MenuMark mark) {
    return mark == MenuMark::Check ? "\"check\"" : mark == MenuMark::Dot ? "\"dot\"" : "null";
}

// The bar's pixels [left, right) under a title.
void TitleSpan(int title, int* left, int* right) {
    *left = *right = 0;
    for (int x = 0; x < PlayfieldWidth; ++x) {
        if (MenuTitleAt(x) != title) continue;
        if (*right == 0) *left = x;
        *right = x + 1;
    }
}

// The page's popups: what the browser's own menus list, in their order.
std::string MenusScript() {
    std::string js =
        "// Made by the build (tools/menus) from the game's table of options: the\n"
        "// browser's menus, for the page's finger popups. Do not edit.\n"
        "window.TOBBLE_MENUS = [\n";
    for (int title = 0; title < MenuTitleCount; ++title) {
        int left = 0, right = 0;
        TitleSpan(title, &left, &right);
        js += "  {\"title\": " + Quoted(MenuTitleTexts[title]) + ", \"left\": " +
              std::to_string(left) + ", \"right\": " + std::to_string(right) + ", \"items\": [\n";
        for (int i = 0; i < OptionEntryCount; ++i) {
            const OptionEntry& entry = OptionEntries[i];
            if (entry.title != title || entry.ownWindowOnly) continue;
            if (entry.row == MenuRow::Separator) js += "    null,\n";
            if (entry.row != MenuRow::Item) continue;
            js += "    {\"label\": " + Quoted(entry.label) +
                  ", \"command\": " + std::to_string(entry.command) +
                  ", \"mark\": " + MarkName(entry.mark) + "},\n";
        }
        js += "  ]},\n";
    }
    return js + "];\n";
}
}  // namespace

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
