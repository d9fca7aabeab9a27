#pragma once
// Lettering: the 8 x 8 character sheet's glyphs, a bold word face for the
// text sheet, tall digits, and the title's big letters. Every face is a
// readable grid of '#' ink; drawing and colouring is done by the callers.
#include <string>
#include <vector>

#include "resources/pictures/canvas.h"
#include "resources/pictures/paint.h"

// Ink of the character sheet glyph for code 32..126: col 0..4, row 0..7.
bool Font8Ink(int code, int col, int row);

// A glyph as rows of '#', with the row of the face it starts on.
struct Glyph {
    int top = 0;
    std::vector<std::string> rows;
    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

// The bold word face: capitals 10 rows tall, x-height 7, descenders to row 12.
const Glyph* WordGlyph(char c);
// Tall digits, 5 x 10.
const Glyph& TallDigit(int d);
// The big letters of the title, 14 rows tall, strokes two wide.
const Glyph* TitleGlyph(char c);

// Lays glyphs out into a mask: glyph pixels scaled by `scale` (1, 2 or 4;
// 2 and 4 smooth the steps the way a pixel artist would), `gap` columns
// apart (in glyph pixels). Returns the advance in pixels.
int SetText(Mask& ink, int x, int y, const std::string& text, const Glyph* (*face)(char), int scale,
            int gap);
// Width in pixels SetText would take.
int TextWidth(const std::string& text, const Glyph* (*face)(char), int scale, int gap);
// The character sheet glyphs as a Glyph (rows 0..7, five wide), for SetText.
const Glyph* Font8Glyph(char c);
// A grid scaled 2x with corner smoothing.
std::vector<std::string> Smooth2x(const std::vector<std::string>& rows);
