#pragma once
// Drawing for the window's chrome (menu bar, open menu, About box): plain
// 0x00RRGGBB pixel arrays with fills and a small bitmap font of our own.
#include <cstdint>

struct Canvas {
    uint32_t* pixels;
    int width;
    int height;
};

// The colours the menu bar and the About box share.
inline constexpr uint32_t ChromeFace = 0xF0F0F0;  // the bar and the box behind the text
inline constexpr uint32_t ChromeText = 0x000000;
inline constexpr uint32_t ChromeHighlight = 0x3078D0;  // the open menu, the focused button

// Glyphs are 5 x 7 pixels on a 6-pixel advance, times the scale.
inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;
inline constexpr int GlyphAdvance = 6;

// Fills the rectangle (x, y, w, h), clipped to the canvas.
void FillCanvas(Canvas canvas, int x, int y, int w, int h, uint32_t colour);
// Draws text with its top-left at (x, y); characters without a glyph are blank.
void DrawCanvasText(Canvas canvas, int x, int y, const char* text, uint32_t colour, int scale);
int CanvasTextWidth(const char* text, int scale);
bool HasGlyph(char c);
