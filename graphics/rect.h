#pragma once
// A rectangle in playfield pixels; right and bottom are exclusive.
#include <cstdint>

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

inline constexpr Rect ScreenRect{0, 0, 640, 480};
