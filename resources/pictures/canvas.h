#pragma once
// A picture being drawn: palette indices on a grid, and a palette of at most
// 16 colours. Index 0 is always pure black, the colour every keyed copy
// leaves out, so it doubles as "nothing here" while drawing.
#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

class Canvas {
  public:
    // palette[0] must be pure black; at most 16 entries.
    Canvas(int width, int height, std::vector<Rgb> palette);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Rgb>& Palette() const { return palette_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint8_t At(int x, int y) const { return Inside(x, y) ? pixels_[y * width_ + x] : 0; }
    // Writes outside the canvas are dropped, so shapes may run over the edge.
    void Set(int x, int y, uint8_t index) {
        if (Inside(x, y)) pixels_[y * width_ + x] = index;
    }
    void FillRect(int left, int top, int right, int bottom, uint8_t index);
    // Copies another canvas's indices into this one; index 0 of the source is skipped.
    void Paste(const Canvas& from, int fromX, int fromY, int width, int height, int x, int y);

  private:
    int width_, height_;
    std::vector<Rgb> palette_;
    std::vector<uint8_t> pixels_;
};

// A 16-colour BMP: BITMAPINFOHEADER, 4 bits per pixel, uncompressed, rows
// bottom-up padded to 4 bytes, the palette padded to 16 entries.
std::vector<uint8_t> EncodeBmp4(const Canvas& canvas);
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
