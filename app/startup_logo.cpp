#include "app/startup_logo.h"

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/surface_table.h"

namespace {
constexpr SurfaceId LogoSurface = 0;
constexpr Rect LogoArea{0, 0, 128, 16};

// Letters are 9 wide and 8 high, 4 apart, with a dash under each: the halos
// of neighbours just meet and never reach a face.
constexpr Rect Piece(int letter, int left, int top, int right, int bottom) {
    int x = 28 + 13 * letter;
    return Rect{x + left, 3 + top, x + right, 3 + bottom};
}
}  // namespace

// "TOBBLE", letter by letter, then the dashed underline.
const Rect StartupLogoRects[StartupLogoRectCount] = {
    // T: bar, stem, foot
    Piece(0, 0, 0, 9, 2),
    Piece(0, 3, 2, 6, 7),
    Piece(0, 2, 7, 7, 8),
    // O: four sides and the inner corners that round it
    Piece(1, 2, 0, 7, 2),
    Piece(1, 2, 6, 7, 8),
    Piece(1, 0, 2, 2, 6),
    Piece(1, 7, 2, 9, 6),
    Piece(1, 1, 1, 2, 2),
    Piece(1, 7, 1, 8, 2),
    Piece(1, 1, 6, 2, 7),
    Piece(1, 7, 6, 8, 7),
    // B: stem, three bars, two bowls and the pinch between them
    Piece(2, 0, 0, 2, 8),
    Piece(2, 2, 0, 7, 2),
    Piece(2, 2, 3, 7, 5),
    Piece(2, 2, 6, 7, 8),
    Piece(2, 7, 1, 9, 3),
    Piece(2, 7, 5, 9, 7),
    Piece(2, 7, 3, 8, 5),
    // B again
    Piece(3, 0, 0, 2, 8),
    Piece(3, 2, 0, 7, 2),
    Piece(3, 2, 3, 7, 5),
    Piece(3, 2, 6, 7, 8),
    Piece(3, 7, 1, 9, 3),
    Piece(3, 7, 5, 9, 7),
    Piece(3, 7, 3, 8, 5),
    // L: stem, foot, upturned tail
    Piece(4, 0, 0, 2, 6),
    Piece(4, 0, 6, 9, 8),
    Piece(4, 8, 5, 9, 6),
    // E: stem, three arms, the serif of the top arm
    Piece(5, 0, 0, 2, 8),
    Piece(5, 2, 0, 9, 2),
    Piece(5, 2, 3, 7, 5),
    Piece(5, 2, 6, 9, 8),
    Piece(5, 8, 2, 9, 3),
    // the underline, one dash per letter
    Piece(0, 0, 9, 9, 11),
    Piece(1, 0, 9, 9, 11),
    Piece(2, 0, 9, 9, 11),
    Piece(3, 0, 9, 9, 11),
    Piece(4, 0, 9, 9, 11),
    Piece(5, 0, 9, 9, 11),
};

int DrawStartupLogo() {
    uint32_t face = MakeDisplayColour(0xF0F0F0);
    uint32_t halo = MakeDisplayColour(0xF00000);  // 0x00BBGGRR: blue 240
    uint32_t black = MakeDisplayColour(0x000000);
    CreateBlankSurface(LogoArea.right, LogoArea.bottom, LogoSurface);
    FillBackBuffer(ScreenRect, black);
    FillSurface(&LogoArea, black, LogoSurface);
    // Every halo goes down before any face, so a fringe never covers a
    // neighbouring face.
    for (const Rect& r : StartupLogoRects) {
        Rect widened{r.left - 2, r.top, r.right + 2, r.bottom};
        FillSurface(&widened, halo, LogoSurface);
    }
    for (const Rect& r : StartupLogoRects) FillSurface(&r, face, LogoSurface);
    PutSurfaceClipped(ScreenRect, PlayfieldWidth / 2 - 64, PlayfieldHeight / 2 - 8, LogoArea,
                      LogoSurface);
    return PresentFrame();
}
