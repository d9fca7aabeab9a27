/*
 * Draws filled rectangles and small bitmap text into a caller's pixel array. Text goes from
 * DrawCanvasText through FindGlyph to one FillCanvas square for each set dot, so the clipping in
 * FillCanvas covers letters too. CanvasTextWidth measures by the same advance as the drawing,
 * which lets callers centre a line before drawing it. A Canvas is passed by value, but its pixels
 * pointer reaches the caller's array, so the drawing shows there.
 */
#include "app/chrome_canvas.h"

#include <algorithm>
#include <cstring>

namespace {
struct Glyph {
    char c;
    // A '#' is a set dot. Every string must hold at least GlyphWidth characters, as DrawCanvasText
    // reads that many without looking for the end.
    const char* rows[GlyphHeight];
};

// Only the letters the menu and the About box spell.
constexpr Glyph Glyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {"..#..", "..#..", "#####", "..#..", "..#..", "..#.#", "...#."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

const Glyph* FindGlyph(char c) {
    for (const Glyph& g : Glyphs)
        if (g.c == c) return &g;
    return nullptr;
}
}  // namespace

void FillCanvas(Canvas canvas, int x, int y, int w, int h, uint32_t colour) {
    // Clipped on all sides: x -2 with w 5 fills columns 0 to 2, and a rectangle wholly outside
    // leaves the loops empty.
    int left = std::max(x, 0), right = std::min(x + w, canvas.width);
    int top = std::max(y, 0), bottom = std::min(y + h, canvas.height);
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) canvas.pixels[row * canvas.width + col] = colour;
}

void DrawCanvasText(Canvas canvas, int x, int y, const char* text, uint32_t colour, int scale) {
    for (; *text; ++text, x += GlyphAdvance * scale) {
        const Glyph* glyph = FindGlyph(*text);
        // The loop's step still runs, so a character without a glyph leaves a blank cell and the
        // text after it keeps its place.
        if (!glyph) continue;
        for (int row = 0; row < GlyphHeight; ++row)
            for (int col = 0; col < GlyphWidth; ++col)
                if (glyph->rows[row][col] == '#')
                    FillCanvas(canvas, x + col * scale, y + row * scale, scale, scale, colour);
    }
}

int CanvasTextWidth(const char* text, int scale) {
    int n = static_cast<int>(std::strlen(text));
    // The gap after the last character is left off. Without the test for 0, an empty string would
    // come out as minus that gap.
    return n == 0 ? 0 : (n * GlyphAdvance - (GlyphAdvance - GlyphWidth)) * scale;
}

// True for the space as well, whose glyph is in the table with no dots set.
bool HasGlyph(char c) {
    return FindGlyph(c) != nullptr;
}
