#include "tools/menus/menus_script.h"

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

}  // namespace

std::string MenusScript() {
    std::string js =
        "// Made by the build (tools/menus) from the game's table of options: the\n"
        "// browser's menus, for the page's finger popups. Do not edit.\n"
        "window.TOBBLE_MENUS = [\n";
    for (int title = 0; title < MenuTitleCount; ++title) {
        int left = 0, right = 0;
        TitleSpan(title, &left, &right);
        js += "  {\"title\": " + Quoted(MenuTitleTexts[title]) +
              ", \"left\": " + std::to_string(left) + ", \"right\": " + std::to_string(right) +
              ", \"items\": [\n";
        for (int i = 0; i < OptionEntryCount; ++i) {
            const OptionEntry& entry = OptionEntries[i];
            // The day's game comes and goes with the board: the page's
            // list holds what is always there.
            if (entry.title != title || entry.ownWindowOnly) continue;
            if (entry.presence != MenuPresence::Always) continue;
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
