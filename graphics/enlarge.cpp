/*
 * Enlarges a picture by a whole factor into a clipped part of a larger one. EnlargeInto cuts the
 * target to clip and output, then walks down it in bands, one band per picture row. The first
 * output row of a band is built by Widen for the whole columns and by plain fills for the cut
 * edges, and the band's other rows are copied from it.
 */
#include "graphics/enlarge.h"

#include <algorithm>
#include <cstring>

namespace {
// count pixels, each written scale times.
template <int Scale>
void WidenBy(const uint32_t* from, int count, uint32_t* to) {
    for (int i = 0; i < count; ++i, to += Scale) {
        const uint32_t p = from[i];
        for (int k = 0; k < Scale; ++k) to[k] = p;
    }
}

// The factor becomes a template argument for 2 to 4, so the inner loop has a fixed length there; 1
// is a straight copy.
void Widen(const uint32_t* from, int count, uint32_t* to, int scale) {
    switch (scale) {
        case 1:
            std::memcpy(to, from, static_cast<size_t>(count) * 4);
            return;
        case 2:
            return WidenBy<2>(from, count, to);
        case 3:
            return WidenBy<3>(from, count, to);
        case 4:
            return WidenBy<4>(from, count, to);
        default:
            for (int i = 0; i < count; ++i, to += scale) std::fill(to, to + scale, from[i]);
    }
}

int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
}  // namespace

void EnlargeInto(const Pixels& picture, int scale, const Pixels& output, int left, int top,
                 Rect clip) {
    if (scale < 1 || picture.width <= 0 || picture.height <= 0) return;
    const Rect at{std::max({clip.left, left, 0}), std::max({clip.top, top, 0}),
                  std::min({clip.right, left + picture.width * scale, output.width}),
                  std::min({clip.bottom, top + picture.height * scale, output.height})};
    if (IsEmpty(at)) return;
    // The whole picture columns inside, and the parts of the two at the edges.
    const int firstColumn = FloorDiv(at.left - left, scale);
    const int lastColumn = (at.right - 1 - left) / scale;
    const int headEnd = std::min(left + (firstColumn + 1) * scale, at.right);
    const int tailStart = std::max(left + lastColumn * scale, headEnd);
    // Column numbers of the uncut columns, end exclusive. With scale 3, left 0 and output pixels 2
    // to 8, columns 1 to 2 are whole and fill 3 to 6; column 0 gives pixel 2 and column 2 gives 6
    // and 7.
    const int wholeFirst = (at.left - left) % scale == 0 ? firstColumn : firstColumn + 1;
    const int wholeEnd = at.right == left + (lastColumn + 1) * scale ? lastColumn + 1 : lastColumn;
    for (int y = at.top; y < at.bottom;) {
        const int row = (y - top) / scale;
        const int rowsLeft = std::min(top + (row + 1) * scale, at.bottom) - y;
        const uint32_t* from = picture.pixels + static_cast<size_t>(row) * picture.pitch;
        uint32_t* to = output.pixels + static_cast<size_t>(y) * output.pitch;
        if (wholeFirst < wholeEnd) {
            Widen(from + wholeFirst, wholeEnd - wholeFirst, to + left + wholeFirst * scale, scale);
        }
        // Edge columns cut by the clip (only where a clip falls inside a pixel).
        if (wholeFirst != firstColumn || wholeFirst >= wholeEnd)
            std::fill(to + at.left, to + headEnd, from[firstColumn]);
        // When one column holds both edges, the head fill has written it and tailStart equals
        // at.right, so nothing is written twice.
        if (wholeEnd != lastColumn + 1 && tailStart < at.right)
            std::fill(to + tailStart, to + at.right, from[lastColumn]);
        for (int k = 1; k < rowsLeft; ++k)
            std::memcpy(to + static_cast<size_t>(k) * output.pitch + at.left, to + at.left,
                        static_cast<size_t>(at.right - at.left) * 4);
        y += rowsLeft;
    }
}
