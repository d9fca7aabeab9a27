/*
 * Turns geometry into palette indices on a canvas. A Shape answers whether a point is covered,
 * MaskOf samples it into a Mask, and the filling, outlining and shading functions colour pixels by
 * that mask. Shading and gradients work out a tone and hand it to Dither, which picks between
 * neighbouring ramp entries by pixel position. No state is kept between calls, so equal arguments
 * give equal results.
 */
#include "resources/pictures/paint.h"

#include <algorithm>
#include <cmath>

// Here and in Remove and Intersect both masks must have the same size: o is indexed by this mask's
// length, unchecked.
Mask& Mask::Add(const Mask& o) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= o.bits_[i];
    return *this;
}
Mask& Mask::Remove(const Mask& o) {
    for (size_t i = 0; i < bits_.size(); ++i)
        if (o.bits_[i]) bits_[i] = 0;
    return *this;
}
Mask& Mask::Intersect(const Mask& o) {
    for (size_t i = 0; i < bits_.size(); ++i) bits_[i] &= o.bits_[i];
    return *this;
}
bool Mask::Empty() const {
    return std::none_of(bits_.begin(), bits_.end(), [](uint8_t b) { return b != 0; });
}

Mask MaskOf(int width, int height, const Shape& shape) {
    Mask m(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (shape(x + 0.5f, y + 0.5f)) m.Set(x, y);
    return m;
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
}

// Turns the point into the ellipse's own axes instead of turning the ellipse, which leaves the
// plain ellipse test.
Shape TurnedEllipse(float cx, float cy, float rx, float ry, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
        return u * u + v * v <= 1.0f;
    };
}

Shape Polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        bool in = false;
        // j starts at the last point so that the closing edge is tested too; an empty list covers
        // nothing.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            // An edge counts when just one of its ends is below y, so a corner shared by two edges
            // is not counted twice and a horizontal edge never reaches the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

Shape Stroke(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        float vx = x1 - x0, vy = y1 - y0;
        float len2 = vx * vx + vy * vy;
        float t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0f;
        // Clamping to the segment gives the round ends; a segment of no length keeps t = 0 and
        // becomes a disc.
        t = std::clamp(t, 0.0f, 1.0f);
        float dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= r * r;
    };
}

Shape Union(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) || b(x, y); };
}
Shape Minus(Shape a, Shape b) {
    return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

float Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half step puts thresholds between 1/32 and 31/32, so a fraction of 0 never passes and 1
    // always does.
    return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

// The ramp must not be empty. With three tones and t = 0.6, f is 1.2, so the choice is between
// ramp[1] and ramp[2] with fraction 0.2: at sharp 1, 3 of every 16 pixels take ramp[2], while at
// sharp 3 the fraction clamps to 0 and none do.
uint8_t Dither(const std::vector<uint8_t>& ramp, float t, int x, int y, float sharp) {
    t = std::clamp(t, 0.0f, 1.0f);
    float f = t * (ramp.size() - 1);
    int i = static_cast<int>(std::floor(f));
    if (i >= static_cast<int>(ramp.size()) - 1) return ramp.back();
    float frac = std::clamp((f - i - 0.5f) * sharp + 0.5f, 0.0f, 1.0f);
    return frac > Bayer(x, y) ? ramp[i + 1] : ramp[i];
}

namespace {
// Chamfer distance from each masked pixel to the nearest unmasked one.
std::vector<float> DistanceInside(const Mask& m) {
    const int w = m.Width(), h = m.Height();
    const float big = 1e6f;
    std::vector<float> d(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d[y * w + x] = m.At(x, y) ? big : 0.0f;
    auto get = [&](int x, int y) {
        // Beyond the canvas counts as unmasked, so a shape cut by the edge rounds off there too.
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : d[y * w + x];
    };
    // Two sweeps are enough: this one carries distances from the left and above, the next from the
    // right and below. Each relies on neighbours already updated in its own direction.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = d[y * w + x];
            if (v == 0.0f) continue;
            v = std::min({v, get(x - 1, y) + 1, get(x, y - 1) + 1, get(x - 1, y - 1) + 1.414f,
                          get(x + 1, y - 1) + 1.414f});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = d[y * w + x];
            if (v == 0.0f) continue;
            v = std::min({v, get(x + 1, y) + 1, get(x, y + 1) + 1, get(x + 1, y + 1) + 1.414f,
                          get(x - 1, y + 1) + 1.414f});
        }
    return d;
}
}  // namespace

// Treats the mask as a raised cushion: distance to the edge becomes height, slopes of the height
// give a surface normal, and the normal's angle to the light gives the tone. light.round must be
// above 0, as it divides.
void ShadeMask(Canvas& canvas, const Mask& mask, const std::vector<uint8_t>& ramp,
               const Lighting& light) {
    const int w = mask.Width(), h = mask.Height();
    std::vector<float> d = DistanceInside(mask);
    const float r = light.round;
    std::vector<float> height(w * h);
    for (int i = 0; i < w * h; ++i) {
        // The profile is a quarter circle that levels off r pixels in: with r = 8, a distance of 4
        // gives u = 0.5 and a height of about 6.9.
        float u = 1.0f - std::min(d[i], r) / r;
        height[i] = d[i] > 0 ? r * std::sqrt(std::max(0.0f, 1.0f - u * u)) : 0.0f;
    }
    // Soften the creases a distance field has along the middle of a shape.
    for (int pass = 0; pass < 3; ++pass) {
        // Written to a copy so that the averages read only the previous pass. Unmasked pixels stay
        // 0 and pull the border down, which keeps the edge sloping.
        std::vector<float> blurred(height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!mask.At(x, y)) continue;
                float sum = 0;
                int n = 0;
                for (int j = -2; j <= 2; ++j)
                    for (int i = -2; i <= 2; ++i) {
                        int xx = std::clamp(x + i, 0, w - 1), yy = std::clamp(y + j, 0, h - 1);
                        sum += height[yy * w + xx];
                        ++n;
                    }
                blurred[y * w + x] = sum / n;
            }
        height.swap(blurred);
    }
    auto hAt = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return height[y * w + x];
    };
    // Points towards the light; y grows downwards, so negative x and y mean the upper left.
    const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask.At(x, y)) continue;
            float gx = (hAt(x + 1, y) - hAt(x - 1, y)) * 0.5f;
            float gy = (hAt(x, y + 1) - hAt(x, y - 1)) * 0.5f;
            float nx = -gx, ny = -gy, nz = 1.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            float lit = (nx * lx + ny * ly + nz * lz) / len;  // about -0.3 .. 1
            // Level ground has lit = 0.52 and so lands at 0.5 + bias, mid-ramp without a bias;
            // contrast spreads tones around that point. Dither clamps what falls outside 0..1.
            float t = 0.5f + (lit - 0.52f) * 1.6f * light.contrast + light.bias;
            canvas.Set(x, y, Dither(ramp, t, x, y, light.sharp));
        }
}

void FillMask(Canvas& canvas, const Mask& mask, uint8_t index) {
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.At(x, y)) canvas.Set(x, y, index);
}

// Reads m and writes a new mask; growing in place would let fresh pixels spread further along the
// scan.
Mask Grow(const Mask& m, bool corners) {
    Mask g(m.Width(), m.Height());
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) {
            bool on =
                m.At(x, y) || m.At(x - 1, y) || m.At(x + 1, y) || m.At(x, y - 1) || m.At(x, y + 1);
            if (corners)
                on = on || m.At(x - 1, y - 1) || m.At(x + 1, y - 1) || m.At(x - 1, y + 1) ||
                     m.At(x + 1, y + 1);
            g.Set(x, y, on);
        }
    return g;
}

Mask RimOf(const Mask& m, bool corners) {
    Mask outside(m.Width(), m.Height());
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) outside.Set(x, y, !m.At(x, y));
    Mask rim = Grow(outside, corners);
    rim.Intersect(m);
    // The canvas edge is not an outside: a shape cut by the edge keeps its fill there.
    return rim;
}

// Pixels moved off the canvas are dropped by Mask::Set, so shifting back does not restore them.
Mask Shift(const Mask& m, int dx, int dy) {
    Mask s(m.Width(), m.Height());
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (m.At(x, y)) s.Set(x + dx, y + dy);
    return s;
}

void OutlineMask(Canvas& canvas, const Mask& mask, uint8_t index, bool corners) {
    Mask ring = Grow(mask, corners);
    // Taking the mask out leaves only the ring, so the shape's own pixels are never overwritten.
    ring.Remove(mask);
    FillMask(canvas, ring, index);
}

// The returned mask covers the shaded body without its outline.
Mask Blob(Canvas& canvas, const Shape& shape, const std::vector<uint8_t>& ramp, uint8_t outline,
          const Lighting& light) {
    Mask m = MaskOf(canvas.Width(), canvas.Height(), shape);
    OutlineMask(canvas, m, outline);
    ShadeMask(canvas, m, ramp, light);
    return m;
}

void Line(Canvas& canvas, float x0, float y0, float x1, float y1, uint8_t index) {
    // One step per pixel of the longer axis leaves no gaps. A line of no length still needs one
    // step, or t would divide by zero.
    int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
    if (steps == 0) steps = 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        canvas.Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t + 0.5f)),
                   static_cast<int>(std::floor(y0 + (y1 - y0) * t + 0.5f)), index);
    }
}

void GradientRows(Canvas& canvas, int left, int top, int right, int bottom,
                  const std::vector<uint8_t>& ramp, float t0, float t1) {
    for (int y = top; y < bottom; ++y) {
        // Dividing by one less than the row count lets the last row reach t1: five rows get 0,
        // 0.25, 0.5, 0.75 and 1 of the way. right and bottom are exclusive.
        float t = bottom - top > 1 ? t0 + (t1 - t0) * (y - top) / float(bottom - top - 1) : t0;
        for (int x = left; x < right; ++x) canvas.Set(x, y, Dither(ramp, t, x, y));
    }
}

void DrawGrid(Canvas& canvas, int x, int y, const std::vector<std::string>& rows,
              std::initializer_list<GridKey> key) {
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
            for (const GridKey& k : key)
                if (rows[j][i] == k.c) canvas.Set(x + int(i), y + int(j), k.index);
}

// Mixes by unsigned arithmetic that wraps on overflow.
float Hash01(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h =
        a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Only 24 bits are kept because a float holds them exactly; more could round up to 1.
    return (h & 0xFFFFFF) / float(0x1000000);
}

// Blends the hashes of the two whole numbers around x. The curve s is level at both ends, so
// neighbouring stretches join without a kink; at x = 2.5 it gives the mean of the values at 2 and
// 3.
float Noise1(float x, uint32_t seed) {
    // Floor, unlike a plain cast, keeps f within 0..1 for negative x as well.
    float fx = std::floor(x);
    int i = static_cast<int>(fx);
    float f = x - fx;
    float s = f * f * (3 - 2 * f);
    float a = Hash01(static_cast<uint32_t>(i), seed),
          b = Hash01(static_cast<uint32_t>(i + 1), seed);
    return a + (b - a) * s;
}
