#pragma once
// A rectangle in playfield pixels (right and bottom are exclusive), the
// playfield's own, and the few questions every module asks of rectangles.
#include <cstdint>

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline constexpr int PlayfieldWidth = 640;
inline constexpr int PlayfieldHeight = 480;
inline constexpr Rect ScreenRect{0, 0, PlayfieldWidth, PlayfieldHeight};

// Empty or inverted: no pixel inside.
inline bool IsEmpty(Rect r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The two share at least one pixel.
inline bool Meet(Rect a, Rect b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool SameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
