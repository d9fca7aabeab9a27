#pragma once
// Drawing by code: shapes as masks, pillow shading lit from the top left with
// ordered dithering, outlines, lines and readable pixel grids.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "resources/pictures/canvas.h"

// Which pixels of a canvas-sized area a shape covers.
class Mask {
  public:
    Mask(int width, int height) : width_(width), height_(height), bits_(width * height, 0) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[y * width_ + x];
    }
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[y * width_ + x] = on;
    }
    Mask& Add(const Mask& other);
    Mask& Remove(const Mask& other);
    Mask& Intersect(const Mask& other);
    bool Empty() const;

  private:
    int width_, height_;
    std::vector<uint8_t> bits_;
};

using Shape = std::function<bool(float x, float y)>;

// Pixels whose centre lies in the shape.
Mask MaskOf(int width, int height, const Shape& shape);
Shape Ellipse(float cx, float cy, float rx, float ry);
// An ellipse turned by `angle` radians (clockwise on screen).
Shape TurnedEllipse(float cx, float cy, float rx, float ry, float angle);
// Convex or concave polygon, even-odd rule.
Shape Polygon(std::vector<std::pair<float, float>> points);
// A capsule around the segment, radius r.
Shape Stroke(float x0, float y0, float x1, float y1, float r);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);

// 4 x 4 Bayer threshold in (0, 1).
float Bayer(int x, int y);
// Picks ramp[i] for a tone t in 0..1, dithering between neighbours.
// `sharp` above 1 narrows the dithered band between two tones, giving flat
// areas with short soft transitions.
uint8_t Dither(const std::vector<uint8_t>& ramp, float t, int x, int y, float sharp = 1.0f);

// Fills the mask with a ramp (dark to light), lit from the top left as if the
// shape were a cushion whose edge rounds off over `round` pixels. `bias`
// shifts the whole tone; `flat` mixes in a uniform tone (0 = full shading).
struct Lighting {
    float round = 8.0f;
    float bias = 0.0f;
    float contrast = 1.0f;
    float sharp = 3.0f;
};
void ShadeMask(Canvas& canvas, const Mask& mask, const std::vector<uint8_t>& ramp,
               const Lighting& light = {});
void FillMask(Canvas& canvas, const Mask& mask, uint8_t index);
// Colours the pixels just outside the mask (4-neighbours; `corners` adds the
// diagonal ones) that are not in `keep`.
void OutlineMask(Canvas& canvas, const Mask& mask, uint8_t index, bool corners = false);
// Pixels of the mask that touch its outside (its inner rim).
Mask RimOf(const Mask& mask, bool corners = false);
Mask Grow(const Mask& mask, bool corners = false);
Mask Shift(const Mask& mask, int dx, int dy);

// Draws the shape shaded and outlined in one go; returns its mask.
Mask Blob(Canvas& canvas, const Shape& shape, const std::vector<uint8_t>& ramp, uint8_t outline,
          const Lighting& light = {});

void Line(Canvas& canvas, float x0, float y0, float x1, float y1, uint8_t index);
// Vertical gradient over rows top..bottom through the ramp, dithered.
void GradientRows(Canvas& canvas, int left, int top, int right, int bottom,
                  const std::vector<uint8_t>& ramp, float t0 = 0.0f, float t1 = 1.0f);

// A readable pixel grid: one string a row, one character a pixel, looked up
// in `key` ("#1" maps '#' to index 1); other characters are left alone.
struct GridKey {
    char c;
    uint8_t index;
};
void DrawGrid(Canvas& canvas, int x, int y, const std::vector<std::string>& rows,
              std::initializer_list<GridKey> key);

// Deterministic value noise in 0..1.
float Noise1(float x, uint32_t seed);
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
