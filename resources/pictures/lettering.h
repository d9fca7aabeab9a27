#pragma once
// Colouring text masks: a vertical ramp over the ink, a near-black outline
// and an optional drop shadow, so lettering reads on any background.
#include <vector>

#include "resources/pictures/canvas.h"
#include "resources/pictures/paint.h"

struct LetterStyle {
    std::vector<uint8_t> ramp;  // dark to light; the light end is at the top
    uint8_t outline = 0;        // 0: none
    uint8_t shadow = 0;         // 0: none
    int shadowDx = 1, shadowDy = 1;
    bool cornerOutline = false;  // outline diagonals too (bolder)
    uint8_t shine = 0;           // 0: none; else a light rim on the top-left edges
};

// Colours ink within rows top..bottom (the ramp spans those rows).
void PaintLettering(Canvas& canvas, const Mask& ink, int top, int bottom, const LetterStyle& style);
