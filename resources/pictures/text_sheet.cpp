// The text sheet: gold digits in two sizes, the words of the score and
// results screens in an icy bold face, the crab that marks a round not yet
// played, and a dashed rule. Every piece stays inside its own rectangle.
#include <string>

#include "resources/pictures/glyphs.h"
#include "resources/pictures/lettering.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { kC, kK, kW, kI1, kI2, kI3, kI4, kG1, kG2, kG3, kR1, kR2, kR3 };

const LetterStyle kDigitStyle{{kG3, kG2, kG1, kG1, kW}, kK, kI4, 0, 2, false, 0};
const LetterStyle kWordStyle{{kI3, kI2, kI1, kW, kW}, kK, kI4, 0, 1, false, 0};

void Digits(Canvas& c) {
    for (int d = 0; d < 10; ++d) {
        Mask small(c.Width(), c.Height());
        std::string s(1, static_cast<char>('0' + d));
        auto face = [](char ch) -> const Glyph* {
            return (ch >= '0' && ch <= '9') ? &TallDigit(ch - '0') : nullptr;
        };
        SetText(small, 12 * d + 1, 1, s, face, 2, 0);
        PaintLettering(c, small, 1, 21, kDigitStyle);

        Mask big(c.Width(), c.Height());
        SetText(big, 24 * d + 2, 26, s, face, 4, 0);
        LetterStyle bigStyle = kDigitStyle;
        bigStyle.shadowDy = 3;
        bigStyle.shine = kW;
        PaintLettering(c, big, 26, 66, bigStyle);
    }
}

// Centres a word in its rectangle.
void Word(Canvas& c, const std::string& text, int left, int top, int right) {
    Mask ink(c.Width(), c.Height());
    int w = TextWidth(text, WordGlyph, 1, 1);
    int x = left + (right - left - w) / 2;
    SetText(ink, x, top + 1, text, WordGlyph, 1, 1);
    PaintLettering(c, ink, top + 1, top + 11, kWordStyle);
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
             {{'k', kK}, {'a', kR1}, {'b', kR2}, {'d', kR3}, {'w', kW}, {'o', kK}});
}

void DashedRule(Canvas& c, int left, int top) {
    for (int x = 0; x < 120; ++x) {
        int phase = x % 12;
        if (phase >= 1 && phase <= 9) {
            c.Set(left + x, top + 3, kW);
            c.Set(left + x, top + 4, kI2);
        }
    }
    Mask ink(c.Width(), c.Height());
    for (int x = 0; x < 120; ++x)
        for (int y = 3; y <= 4; ++y)
            if (c.At(left + x, top + y)) ink.Set(left + x, top + y);
    OutlineMask(c, ink, kK);
}
}  // namespace

Canvas MakeTextSheet() {
    Canvas c(240, 88,
             {kClear, kInk, kSnow, kIce1, kIce2, kIce3, kIce4, kGold1, kGold2, kGold3, kRed1, kRed2,
              kRed3});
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
