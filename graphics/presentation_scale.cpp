/*
 * Computes the rectangles for playfield and menu bar on an output, and maps output points back to
 * playfield pixels. Window and full-screen layouts share one centring step and differ in whether
 * the bar's rows count towards the height being fitted. No state is kept: the queries read just
 * the layout passed in, so a point must be tested against the layout the picture was drawn with.
 */
#include "graphics/presentation_scale.h"

#include <algorithm>

namespace {
// Division rounding toward minus infinity: a point one pixel left of the
// playfield at 2x is column -1, not column 0.
int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Right and bottom are exclusive, so an empty rectangle, such as a hidden bar, holds no point.
bool Inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

Rect Sized(int left, int top, int width, int height) {
    return Rect{left, top, left + width, top + height};
}

// The largest whole scale at which a block of the playfield's width and
// blockHeight rows fits the output, and where that block starts, centred.
struct CentredBlock {
    int scale, left, top;
};
CentredBlock Centre(int outputWidth, int outputHeight, int blockHeight) {
    // With 1920 x 1080 and a block of 500 rows, the width allows 3 but the height 2, so s is 2,
    // left 320 and top 40.
    const int s = LargestScaleFitting(outputWidth, outputHeight, PlayfieldWidth, blockHeight);
    return {s, std::max(0, (outputWidth - PlayfieldWidth * s) / 2),
            std::max(0, (outputHeight - blockHeight * s) / 2)};
}
}  // namespace

int LargestScaleFitting(int areaWidth, int areaHeight, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    return std::max(1, std::min(areaWidth / width, areaHeight / height));
}

PresentationLayout ClientOffsetLayout(int x, int y) {
    PresentationLayout layout{};
    layout.scale = 1;
    layout.outputWidth = x + PlayfieldWidth;
    layout.outputHeight = y + PlayfieldHeight;
    layout.field = Sized(x, y, PlayfieldWidth, PlayfieldHeight);
    layout.bar = Sized(x, 0, PlayfieldWidth, y);
    return layout;
}

PresentationLayout WindowLayout(int outputWidth, int outputHeight, int barHeight) {
    const auto [s, left, top] = Centre(outputWidth, outputHeight, PlayfieldHeight + barHeight);
    PresentationLayout layout{};
    layout.scale = s;
    layout.outputWidth = outputWidth;
    layout.outputHeight = outputHeight;
    layout.bar = Sized(left, top, PlayfieldWidth * s, barHeight * s);
    layout.field = Sized(left, top + barHeight * s, PlayfieldWidth * s, PlayfieldHeight * s);
    return layout;
}

PresentationLayout FullScreenLayout(int outputWidth, int outputHeight, int barHeight,
                                    bool barShown) {
    // The bar is left out of the fit, so showing or hiding it never moves or resizes the
    // playfield.
    const auto [s, left, top] = Centre(outputWidth, outputHeight, PlayfieldHeight);
    PresentationLayout layout{};
    layout.scale = s;
    layout.outputWidth = outputWidth;
    layout.outputHeight = outputHeight;
    layout.field = Sized(left, top, PlayfieldWidth * s, PlayfieldHeight * s);
    if (barShown)
        layout.bar =
            Sized(left, std::max(0, top - barHeight * s), PlayfieldWidth * s, barHeight * s);
    return layout;
}

bool IsOnBar(const PresentationLayout& layout, int x, int y) {
    return Inside(layout.bar, x, y);
}

LayoutPoint PlayfieldPointAt(const PresentationLayout& layout, int x, int y) {
    const int s = layout.scale > 0 ? layout.scale : 1;
    // Tested before the field, because a full-screen bar may lie over the playfield's top rows and
    // the bar wins there.
    if (IsOnBar(layout, x, y)) {
        // A bar 40 pixels high at scale 2 has 20 rows: its top pixel gives y -20, its last -1.
        const int rows = (layout.bar.bottom - layout.bar.top) / s;
        return {FloorDiv(x - layout.bar.left, s), FloorDiv(y - layout.bar.top, s) - rows};
    }
    return {FloorDiv(x - layout.field.left, s), FloorDiv(y - layout.field.top, s)};
}

int RowsUnderBar(const PresentationLayout& layout) {
    const int s = layout.scale > 0 ? layout.scale : 1;
    const int covered = layout.bar.bottom - layout.field.top;
    if (layout.bar.bottom <= layout.bar.top || covered <= 0) return 0;
    // Rounds up, so a partly covered row counts: 25 pixels at scale 2 are 13 rows.
    return (covered + s - 1) / s;
}

bool SameLayout(const PresentationLayout& a, const PresentationLayout& b) {
    return a.scale == b.scale && a.outputWidth == b.outputWidth &&
           a.outputHeight == b.outputHeight && SameRect(a.field, b.field) && SameRect(a.bar, b.bar);
}
