// The character sheet and the pause screen's key legend, both set in the
// 8 x 8 face: white ink with a near-black shadow one pixel right and down,
// so the glyphs read over any part of the harbour.
#include <string>

#include "resources/pictures/glyphs.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { C, K, W, I, G, B };

void DrawGlyph8(Canvas& c, int x, int y, int code, uint8_t top, uint8_t bottom, bool shadow) {
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col) {
            if (!Font8Ink(code, col, row)) continue;
            if (shadow) {
                if (!Font8Ink(code, col + 1, row + 1) && col + 1 < 6 && row + 1 < 8)
                    c.Set(x + col + 1, y + row + 1, K);
            }
        }
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 5; ++col)
            if (Font8Ink(code, col, row)) c.Set(x + col, y + row, row < 4 ? top : bottom);
}
}  // namespace

Canvas MakeCharacterSheet() {
    Canvas c(80, 80, {Clear, Ink, Snow, Ice2});
    for (int code = 32; code < 127; ++code) {
        int cell = code - 32;
        DrawGlyph8(c, 8 * (cell % 10), 8 * (cell / 10), code, W, I, true);
    }
    return c;
}

Canvas MakeEscapeLegend() {
    Canvas c(80, 24, {Clear, Ink, Snow, Ice2, Gold1, Gold2});
    const char* lines[] = {"CONTINUE : F1", "RESET : F2", "EXIT : ESC"};
    for (int i = 0; i < 3; ++i) {
        std::string line = lines[i];
        size_t key = line.find(':');
        for (size_t k = 0; k < line.size(); ++k) {
            bool isKey = k > key;
            DrawGlyph8(c, 1 + 6 * int(k), 8 * i, static_cast<unsigned char>(line[k]), isKey ? G : W,
                       isKey ? B : I, false);
        }
    }
    return c;
}
