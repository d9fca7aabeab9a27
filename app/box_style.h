#pragma once
// What the boxes the game draws in the window share (the About box, Best
// games, the volume box, the Controls screen): their colours beside the
// chrome's own (app/chrome_canvas.h), and their place, centred on the
// playfield.
#include <cstdint>

#include "graphics/rect.h"

inline constexpr uint32_t BoxBorder = 0x404040;  // the frame, and an unfocused button's edge
inline constexpr uint32_t BoxButtonFace = 0xE1E1E1;
inline constexpr uint32_t BoxButtonPressed = 0xC8C8C8;
inline constexpr uint32_t BoxQuietText = 0x808080;  // headings and notes
inline constexpr uint32_t BoxHotText = 0xFFFFFF;    // on the highlight

// The left and top of a box of that size in the middle of the playfield.
constexpr int CentredBoxLeft(int width) {
    return (PlayfieldWidth - width) / 2;
}
constexpr int CentredBoxTop(int height) {
    return (PlayfieldHeight - height) / 2;
}
