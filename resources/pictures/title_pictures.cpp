// The title picture (lettering, version mark, instructions, credit) and the
// maker's logo. The big letters are icy blue with snow lying on their tops.
#include <algorithm>
#include <cmath>
#include <string>

#include "resources/pictures/glyphs.h"
#include "resources/pictures/lettering.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
// Paints two separate sheets, the title picture and the maker's logo, from one shared palette.
// Text is first set into a mask, and from that mask come the shadow, the outline and the shaded
// letters, painted in that order so the letters end on top. The big title word gets extra passes
// for snow, icicles and glints, which read the same letter mask and so depend on its position. The
// smaller lines and the badge centre their text between given edges.
enum : uint8_t { C, K, W, I1, I2, I3, I4, I5, G1, G2, G3, R2 };

std::vector<Rgb> TitlePalette() {
    // Same order as the colour enum, whose values index this list.
    return {Clear, Ink, Snow, Ice1, Ice2, Ice3, Ice4, Ice5, Gold1, Gold2, Gold3, Red2};
}

void TitleLettering(Canvas& c) {
    Mask ink(c.Width(), c.Height());
    const std::string word = "Tobble";
    int w = TextWidth(word, TitleGlyph, 4, 1);
    int x0 = (256 - w) / 2;
    SetText(ink, x0, 3, word, TitleGlyph, 4, 1);
    // Grown twice for a thick outline. The shadow is this larger shape moved by 3, less the shape
    // itself, so it shows only at the lower right.
    Mask outer = Grow(Grow(ink, true), false);
    Mask shadow = Shift(outer, 3, 3);
    shadow.Remove(outer);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            if (shadow.At(x, y)) c.Set(x, y, I5);
    Mask line = outer;
    line.Remove(ink);
    FillMask(c, line, K);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            if (!ink.At(x, y)) continue;
            // Runs from 0 at row 3, where the letters begin, to 1 at row 59; the shade level is
            // its reverse.
            float t = (y - 3) / 56.0f;
            c.Set(x, y, Dither({I4, I3, I2, I1}, 1.0f - t, x, y, 2.5f));
        }
    // Snow lies on every top edge, a few pixels deep with a soft lip.
    for (int x = 0; x < 256; ++x)
        for (int y = 1; y < 63; ++y) {
            // A top edge is a letter pixel with none above it, so inner ledges and the bottoms of
            // holes catch snow too.
            if (!ink.At(x, y) || ink.At(x, y - 1)) continue;
            int depth = 3 + static_cast<int>(3.5f * Noise1(x * 0.35f, 7));
            // Stops where the stroke ends, so snow on a thin stroke doesn't spill out below it.
            for (int k = 0; k < depth && ink.At(x, y + k); ++k) c.Set(x, y + k, W);
            if (ink.At(x, y + depth)) c.Set(x, y + depth, I1);
        }
    // Icicles hang from the bar of the T, wherever there is room below it.
    Mask ice(c.Width(), c.Height());
    // Assumes the word starts at x0 with this letter; a change of word has to be matched here.
    const int barEnd = x0 + 4 * TitleGlyph('T')->Width();
    for (int x = x0; x < barEnd; ++x)
        for (int y = 8; y < 30; ++y) {
            // Keeps pixels on a lower edge that also have a gap six rows down, leaving room to
            // hang.
            if (!ink.At(x, y) || ink.At(x, y + 1) || ink.At(x, y + 6)) continue;
            // Columns are grouped by seven and the hash takes the group number, so the three
            // columns of one icicle agree on presence and length.
            if (Hash01(x / 7, 81) < 0.2f || x % 7 > 2) continue;
            int length = 4 + static_cast<int>(5 * Hash01(x / 7, 82));
            // The middle column gets the full length and its neighbours less than half: for length
            // 6 that is 6 pixels against 2, which makes a point.
            for (int k = 1; k <= length; ++k)
                if (x % 7 == 1 || k < length / 2) ice.Set(x, y + k);
        }
    Mask iceRing = Grow(ice);
    iceRing.Remove(ice);
    // Without this the icicles' outline would cut into the letters they hang from.
    iceRing.Remove(ink);
    FillMask(c, iceRing, K);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            if (ice.At(x, y)) c.Set(x, y, x % 7 == 1 ? W : I2);
    // A glint on each left edge, where the light comes from.
    for (int y = 0; y < 64; ++y)
        for (int x = 1; x < 256; ++x)
            if (ink.At(x, y) && !ink.At(x - 1, y) && c.At(x, y) != W && c.At(x + 1, y) != W)
                c.Set(x + 1, y, I1);
}

void Badge(Canvas& c, int left, int top, int right, int bottom, const std::string& text) {
    auto inside = [&](float x, float y) {
        // Measuring from the nearest point of a rectangle inset by 5 rounds the corners to that
        // radius. The badge must be at least 10 wide and high, or the clamp limits would cross.
        float cx = std::clamp(x, left + 5.0f, right - 5.0f);
        float cy = std::clamp(y, top + 5.0f, bottom - 5.0f);
        float dx = x - cx, dy = y - cy;
        return x >= left && x < right && y >= top && y < bottom && dx * dx + dy * dy <= 25.0f;
    };
    Mask m = MaskOf(c.Width(), c.Height(), inside);
    Mask rim = RimOf(m);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (m.At(x, y))
                c.Set(x, y, Dither({I5, I4}, 1.0f - float(y - top) / (bottom - top), x, y));
    FillMask(c, rim, K);
    Mask ink(c.Width(), c.Height());
    int w = TextWidth(text, Font8Glyph, 1, 1);
    SetText(ink, left + (right - left - w) / 2, top + (bottom - top - 7) / 2, text, Font8Glyph, 1,
            1);
    PaintLettering(c, ink, top, bottom, {{I2, W}, 0, 0, 1, 1, false, 0});
}

// One line of 2x lettering centred in [left, right); `gold` colours the
// characters at the given positions.
void Line2x(Canvas& c, const std::string& text, int left, int right, int y,
            const std::string& goldMask) {
    // The width comes from TextWidth but the letters below advance by a fixed 12 pixels; if the
    // two disagreed, the line would sit off centre.
    int w = TextWidth(text, Font8Glyph, 2, 1);
    int x = left + (right - left - w) / 2;
    Mask white(c.Width(), c.Height()), gold(c.Width(), c.Height());
    for (size_t i = 0; i < text.size(); ++i) {
        // A mask shorter than the text leaves the rest white: "^^^^^" colours just the first five
        // characters.
        bool g = i < goldMask.size() && goldMask[i] == '^';
        SetText(g ? gold : white, x + 12 * int(i), y, std::string(1, text[i]), Font8Glyph, 2, 1);
    }
    Mask all = white;
    // White and gold are joined for outline and shadow, so neighbours of different colour don't
    // paint over each other's edges.
    all.Add(gold);
    Mask outer = Grow(all, true);
    Mask shadow = Shift(outer, 1, 2);
    shadow.Remove(outer);
    FillMask(c, shadow, I5);
    OutlineMask(c, all, K, true);
    PaintLettering(c, white, y, y + 14, {{I2, I1, W}, 0, 0, 1, 1, false, 0});
    PaintLettering(c, gold, y, y + 14, {{G2, G1, G1}, 0, 0, 1, 1, false, 0});
}

void Line1x(Canvas& c, const std::string& text, int left, int right, int y) {
    int w = TextWidth(text, Font8Glyph, 1, 1);
    Mask ink(c.Width(), c.Height());
    SetText(ink, left + (right - left - w) / 2, y, text, Font8Glyph, 1, 1);
    PaintLettering(c, ink, y, y + 7, {{I1, W}, K, 0, 1, 1, true, 0});
}
}  // namespace

Canvas MakeTitle() {
    Canvas c(616, 176, TitlePalette());
    TitleLettering(c);
    Badge(c, 258, 1, 326, 23, "Ver 1.00");
    // The carets stand at positions 5, 7 and 9, under the three digits; editing the text means
    // moving them.
    Line2x(c, "Keys 1 2 3 : throw a dart", 0, 392, 64 + 8, ".....^.^.^");
    Line2x(c, "SPACE : start", 0, 392, 64 + 38, "^^^^^");
    Line2x(c, "(C) 2026 Quorvel", 0, 616, 128 + 6, ".........^^^^^^^");
    Line1x(c, "Program, pictures, sounds and music by Quorvel", 0, 616, 128 + 32);
    return c;
}

Canvas MakeMakerLogo() {
    Canvas c(200, 40, TitlePalette());
    // The emblem: a wave under a star, in a ring.
    Mask disc = MaskOf(200, 40, Ellipse(16.5f, 20, 15, 15));
    OutlineMask(c, disc, K, true);
    ShadeMask(c, disc, {I5, I4, I3, I2}, {10, 0, 1});
    Mask wave = MaskOf(200, 40, [](float x, float y) {
        // The crest swings between rows 21 and 27, below the star's lowest point at 18, and the
        // radius of 12 keeps the wave clear of the ring.
        float top = 24 + 3 * std::sin((x - 4) * 0.45f);
        return y > top && y < top + 5 && (x - 16.5f) * (x - 16.5f) + (y - 20) * (y - 20) < 12 * 12;
    });
    FillMask(c, wave, W);
    Mask star = MaskOf(200, 40, [](float x, float y) {
        float dx = std::fabs(x - 16.5f), dy = std::fabs(y - 13);
        // A diamond cut down to two narrow crossing arms and a small core, which gives four
        // points.
        return dx + dy < 5 && (dx < 1.2f || dy < 1.2f || dx + dy < 2.5f);
    });
    FillMask(c, star, G1);
    Mask ink(200, 40);
    SetText(ink, 34, 6, "QUORVEL", Font8Glyph, 4, 1);
    Mask outer = Grow(ink, true);
    Mask shadow = Shift(outer, 2, 2);
    shadow.Remove(outer);
    FillMask(c, shadow, I5);
    // Seven font rows at scale 4 make 28 pixels, hence the shading from row 6 to 34.
    PaintLettering(c, ink, 6, 34, {{I3, I2, I1, W}, K, 0, 1, 1, true, 0});
    return c;
}
