// The text sheet: gold digits in two sizes, the words of the score and
// results screens in an icy bold face, the crab that marks a round not yet
// played, and a dashed rule. Every piece stays inside its own rectangle.
#include <algorithm>
#include <string>

#include "resources/pictures/glyphs.h"
#include "resources/pictures/lettering.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { C, K, W, I1, I2, I3, I4, G1, G2, G3, R1, R2, R3, P1, P2 };

const LetterStyle DigitStyle{{G3, G2, G1, G1, W}, K, I4, 0, 2, false, 0};
const LetterStyle WordStyle{{I3, I2, I1, W, W}, K, I4, 0, 1, false, 0};

// The big digits of the rolling score each sit on a navy plate filling
// their cell, corners rounded, lit along the top and left: whatever hangs
// behind the score (a chain, a cloud, the sun) shows only in the two-pixel
// seams between the plates, never inside a digit. The strokes are bold gold.
void BigDigit(Canvas& c, int d, const Glyph* (*face)(char)) {
    const int left = 24 * d, top = 24, w = 24, h = 48;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (std::min(x, w - 1 - x) + std::min(y, h - 1 - y) < 2) continue;  // round corners
            uint8_t v = P1;
            if (y == 0 || x == 0 || (y == 1 && x < w - 2)) v = P2;
            if (y == h - 1 || x == w - 1) v = K;
            c.Set(left + x, top + y, v);
        }
    Mask ink(c.Width(), c.Height());
    SetText(ink, left + 2, top + 3, std::string(1, static_cast<char>('0' + d)), face, 4, 0);
    LetterStyle bold = DigitStyle;
    bold.outline = 0;
    bold.shadow = K;
    bold.shadowDx = 1;
    bold.shadowDy = 2;
    bold.ramp = {G3, G2, G2, G1, G1};
    bold.shine = W;
    PaintLettering(c, Grow(ink), top + 2, top + 44, bold);
}

void Digits(Canvas& c) {
    auto face = [](char ch) -> const Glyph* {
        return (ch >= '0' && ch <= '9') ? &TallDigit(ch - '0') : nullptr;
    };
    for (int d = 0; d < 10; ++d) {
        Mask small(c.Width(), c.Height());
        SetText(small, 12 * d + 1, 1, std::string(1, static_cast<char>('0' + d)), face, 2, 0);
        PaintLettering(c, small, 1, 21, DigitStyle);
        BigDigit(c, d, face);
    }
}

// Centres a word in its rectangle.
void Word(Canvas& c, const std::string& text, int left, int top, int right) {
    Mask ink(c.Width(), c.Height());
    int w = TextWidth(text, WordGlyph, 1, 1);
    int x = left + (right - left - w) / 2;
    SetText(ink, x, top + 1, text, WordGlyph, 1, 1);
    PaintLettering(c, ink, top + 1, top + 11, WordStyle);
}

void Crab(Canvas& c, int x, int y) {
    DrawGrid(c, x, y,
             {
                 "........................",
                 "..kk................kk..",
                 ".kaak..............kaak.",
                 ".kbbk..............kbbk.",
                 "..kbk...kk....kk...kbk..",
                 "..kbbk.kwok..kwok.kbbk..",
                 "...kbbk.kk....kk.kbbk...",
                 "....kbbkkkkkkkkkkbbk....",
                 "...kkbaaaaaaaaaaaabkk...",
                 "..kbkbbaabbbbbbaabbkbk..",
                 ".kbk.kbbbbbbbbbbbbk.kbk.",
                 ".kk..kdbbbbbbbbbbdk..kk.",
                 "....kbkkddddddddkkbk....",
                 "...kbk.kbk....kbk.kbk...",
                 "...kk..kk......kk..kk...",
                 "........................",
             },
             {{'k', K}, {'a', R1}, {'b', R2}, {'d', R3}, {'w', W}, {'o', K}});
}

// The results table's rule: bold dashes, white over gold inside a dark
// edge, so one of the three always stands apart from what lies behind,
// snow, sky or sea, day or night.
void DashedRule(Canvas& c, int left, int top) {
    Mask ink(c.Width(), c.Height());
    for (int x = 0; x < 120; ++x) {
        int phase = x % 12;
        if (phase < 1 || phase > 9) continue;
        for (int y = 3; y <= 4; ++y) ink.Set(left + x, top + y);
        c.Set(left + x, top + 3, W);
        c.Set(left + x, top + 4, G2);
    }
    Mask edge = Grow(ink, true);
    Mask shadow = Shift(edge, 1, 1);
    shadow.Remove(edge);
    FillMask(c, shadow, K);
    OutlineMask(c, ink, K, true);
}
}  // namespace

Canvas MakeTextSheet() {
    Canvas c(240, 88,
             {Clear,
              Ink,
              Snow,
              Ice1,
              Ice2,
              Ice3,
              Ice4,
              Gold1,
              Gold2,
              Gold3,
              Red1,
              Red2,
              Red3,
              {38, 48, 96},
              {76, 96, 156}});
    Digits(c);
    Word(c, "Score-", 120, 0, 168);
    Crab(c, 168, 0);
    DashedRule(c, 120, 16);
    Word(c, "1st", 0, 72, 24);
    Word(c, "2nd", 24, 72, 48);
    Word(c, "3rd", 48, 72, 72);
    Word(c, "game", 72, 72, 112);
    Word(c, "Total", 112, 72, 144);
    Word(c, "Best", 144, 72, 176);
    Word(c, "[SPACE]", 176, 72, 232);
    return c;
}
