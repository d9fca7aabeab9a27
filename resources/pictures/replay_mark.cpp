// The mark shown over a replay: "REPLAY" in red and "press any key" in ice,
// the 8 x 8 face at twice its size, each inside a near-black outline with a
// shadow, so both read over the snow along the bottom of the harbour.
#include <string>

#include "game/picture_layout.h"
#include "resources/pictures/glyphs.h"
#include "resources/pictures/lettering.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { C, K, W, I1, I2, I3, R1, R2, R3 };

void Line(Canvas& c, const std::string& text, const Rect& at, const LetterStyle& style) {
    Mask ink(c.Width(), c.Height());
    SetText(ink, at.left + 2, at.top + 2, text, Font8Glyph, 2, 1);
    PaintLettering(c, ink, at.top + 2, at.bottom - 2, style);
}
}  // namespace

Canvas MakeReplayMark() {
    Canvas c(ReplayMarkSheetWidth, ReplayMarkSheetHeight,
             {Clear, Ink, Snow, Ice1, Ice2, Ice3, Red1, Red2, Red3});
    Line(c, "REPLAY", ReplayWordPicture, LetterStyle{{R3, R2, R2, R1, W}, K, K, 1, 1, true, 0});
    Line(c, "press any key", AnyKeyPicture, LetterStyle{{I3, I2, I1, W, W}, K, K, 1, 1, true, 0});
    return c;
}
