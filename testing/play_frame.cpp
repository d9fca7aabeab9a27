/*
 * Draws an invented game frame through the drawing functions, with sprites painted in plain
 * colours instead of loaded pictures. SetUpPlayFrame must succeed first, since it creates the
 * display and the surfaces that ComposePlayFrame copies from. Positions depend on the frame number
 * alone, so a number always gives the same drawing calls. Later drawing covers earlier:
 * background, three lanes, score, drops, then the frame counter.
 */
#include "testing/play_frame.h"

#include <initializer_list>

#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/surface_table.h"

namespace {
constexpr SurfaceId Sheet = 1, Background = 4, Chain = 5, Seal = 6, Dart = 8, Text = 9, Drops = 11;

// A picture of one colour with black (transparent) bands and a hole, as sprites have.
bool MakeSprite(SurfaceId id, int width, int height, uint32_t rgb) {
    if (!CreateBlankSurface(width, height, id)) return false;
    FillSurface(nullptr, MakeDisplayColour(rgb), id);
    // For 80 x 80 the bands cover x 0 to 20 and 60 to 80, and the hole 26 to 40 both ways.
    const Rect left{0, 0, width / 4, height}, right{width - width / 4, 0, width, height};
    const Rect hole{width / 3, height / 3, width / 2, height / 2};
    for (const Rect& r : {left, right, hole}) FillSurface(&r, 0, id);
    return true;
}

// Place 0 is the units: Digit(472, 1) is 7. Places beyond the number give 0, so numbers are drawn
// with leading zeros.
int Digit(int value, int place) {
    for (int i = 0; i < place; ++i) value /= 10;
    return value % 10;
}
}  // namespace

bool SetUpPlayFrame() {
    // The display surfaces come first, and the first failure ends the set-up with false.
    if (!InitDisplay(nullptr, "") || !CreateDisplaySurfaces(nullptr, 640, 480, 1)) return false;
    if (!CreateBlankSurface(640, 480, Background)) return false;
    FillSurface(nullptr, MakeDisplayColour(0x604020), Background);
    const Rect sea{0, 300, 640, 480};
    FillSurface(&sea, MakeDisplayColour(0x803010), Background);
    return MakeSprite(Sheet, 80, 80, 0xFFFFFF) && MakeSprite(Chain, 48, 120, 0x808080) &&
           MakeSprite(Seal, 584, 280, 0xE0E0F0) && MakeSprite(Dart, 56, 72, 0x2020C0) &&
           MakeSprite(Text, 240, 88, 0x00E0FF) && MakeSprite(Drops, 64, 16, 0x0000E0);
}

void ComposePlayFrame(int frame) {
    FillBackBuffer(ScreenRect, 0);
    PutSurface(0, 0, ScreenRect, Background);
    const Rect iris = ScreenRect;
    for (int lane = 0; lane < 3; ++lane) {
        // sway runs from -4 to 4 over 9 frames, shifted by 5 for each lane. fall grows by 3 a
        // frame and starts over at 200: frame 70 gives 210 % 200 = 10.
        const int x = 40 + lane * 200, sway = (frame + lane * 5) % 9 - 4, fall = (frame * 3) % 200;
        PutSurfaceClipped(iris, x + 24, 0, Rect{0, 0, 48, 120}, Chain);
        PutSurfaceClipped(iris, x + sway, 100 + fall,
                          Rect{96 * (frame % 3), 0, 96 * (frame % 3) + 96, 88}, Seal);
        PutSurfaceClipped(iris, x + sway, 188 + fall, Rect{0, 88, 96, 192}, Seal);
        PutSurfaceClipped(iris, x + 20, 380 - fall / 2, Rect{0, 0, 56, 72}, Dart);
        const int points = 200 - fall;
        // The first lane shows four digits, the others three; points runs from 200 down to 1.
        for (int place = 0; place < 3 + (lane == 0); ++place) {
            const int d = Digit(points, place);
            PutSurface(x + 60 - place * 12, 440, Rect{d * 12, 0, d * 12 + 12, 16}, Text);
        }
    }
    const int score = frame * 6 % 10000;
    for (int place = 0; place < 4; ++place) {
        const int d = Digit(score, place);
        // Digits go from right to left: the units at x 560, the thousands at 512.
        PutSurface(560 - place * 16, 8, Rect{d * 16, 16, d * 16 + 16, 40}, Text);
    }
    for (int drop = 0; drop < 200; ++drop) {
        // x runs from -10 to 649 and y from -10 to 489, so some drops cross the screen's edges and
        // need the clipped call. The remainders give the drops different speeds, 1 to 5 across and
        // 2 to 8 down.
        const int x = (drop * 37 + frame * (drop % 5 + 1)) % 660 - 10;
        const int y = (drop * 53 + frame * (drop % 7 + 2)) % 500 - 10;
        // Each drop moves to its next picture every 4 frames, with neighbours one picture apart.
        const int f = (frame / 4 + drop) % 4;
        PutSurfaceClipped(ScreenRect, x, y, Rect{f * 16, 0, f * 16 + 16, 16}, Drops);
    }
    for (int place = 0; place < 3; ++place) {
        const int d = Digit(frame % 1000, place);
        PutSurface(24 - place * 8, 468, Rect{d * 8, 0, d * 8 + 8, 8}, Sheet);
    }
}
