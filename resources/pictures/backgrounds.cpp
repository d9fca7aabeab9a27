// The harbour at three times of day: a clear morning over an icy sea, an
// orange evening, and a night with stars and an aurora. One place: the same
// ice range, lighthouse, huts and floes in each; only light and sky change.
// The middle of the picture, where the pups hang, is kept calm.
#include <algorithm>
#include <cmath>
#include <vector>

#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
constexpr int W = 640, H = 480;
constexpr int Horizon = 300;

// Palette slots by role; every scene fills them with its own light.
enum : uint8_t {
    Sky1 = 1,
    Sky2,
    Sky3,
    Sky4,      // top of the sky to the horizon
    Glow,      // sun or moon halo, aurora light
    DiscFill,  // sun or moon
    FarLit,
    FarShade,  // the distant ice range
    SnowLit,   // snow and ice tops in the light
    Sea1,
    Sea2,
    Sea3,   // sea, near the horizon to the bottom
    Spark,  // glints on the water
    Dark,   // the darkest shapes, near-black
    Warm    // lamp light, red stripes
};

struct Light {
    std::vector<Rgb> palette;
    float sunX, sunY, sunR;  // the disc
    float haloR;
    bool moon, stars, aurora, clouds;
    bool calm = false;  // a tight solid halo instead of a dithered glow
};

Light LightOf(int round) {
    switch (round) {
        case 0:
            // The morning sun stands between the middle and the right-hand
            // lanes, high up, clear of every ring and of the score.
            return {{Clear,
                     {74, 128, 204},
                     {104, 158, 222},
                     {146, 192, 236},
                     {196, 222, 246},
                     {255, 238, 178},
                     {255, 252, 228},
                     {168, 194, 226},
                     {116, 144, 192},
                     Snow,
                     {82, 148, 200},
                     {52, 108, 170},
                     {34, 72, 132},
                     {214, 236, 252},
                     Ink,
                     {214, 64, 60}},
                    420,
                    46,
                    12.5f,
                    16.5f,
                    false,
                    false,
                    false,
                    true,
                    true};
        case 1:
            return {{Clear,
                     {70, 46, 112},
                     {150, 72, 124},
                     {228, 112, 92},
                     {252, 178, 96},
                     {255, 214, 130},
                     {255, 238, 170},
                     {162, 96, 132},
                     {96, 56, 104},
                     {255, 206, 178},
                     {178, 92, 112},
                     {104, 58, 104},
                     {56, 34, 78},
                     {255, 196, 120},
                     Ink,
                     {236, 84, 56}},
                    150,
                    268,
                    30,
                    110,
                    false,
                    false,
                    false,
                    true};
        default:
            return {{Clear,
                     {10, 14, 40},
                     {18, 28, 66},
                     {28, 46, 96},
                     {42, 70, 124},
                     {70, 230, 160},
                     {244, 244, 222},
                     {54, 70, 112},
                     {30, 40, 76},
                     {150, 172, 214},
                     {30, 52, 100},
                     {18, 32, 72},
                     {10, 18, 48},
                     {120, 236, 190},
                     Ink,
                     {255, 204, 100}},
                    92,
                    66,
                    15,
                    46,
                    true,
                    true,
                    true,
                    false};
    }
}

void Sky(Canvas& c, const Light& l) {
    for (int y = 0; y < Horizon; ++y)
        for (int x = 0; x < W; ++x) {
            float t = std::pow(y / float(Horizon), 1.25f);
            uint8_t v = Dither({Sky1, Sky2, Sky3, Sky4}, t, x, y, 1.8f);
            float dx = x + 0.5f - l.sunX, dy = y + 0.5f - l.sunY, d = std::sqrt(dx * dx + dy * dy);
            if (l.calm) {
                // Two even rings: the warm halo, and the palest sky round it.
                if (d < l.haloR)
                    v = Glow;
                else if (d < l.haloR + 3)
                    v = Sky4;
            } else if (d < l.haloR && !l.aurora) {
                float f = (1.0f - d / l.haloR);
                f = f * f * 0.9f;
                if (f > Bayer(x, y)) v = Glow;
            }
            c.Set(x, y, v);
        }
}

void Disc(Canvas& c, const Light& l) {
    for (int y = 0; y < Horizon; ++y)
        for (int x = 0; x < W; ++x) {
            float dx = x + 0.5f - l.sunX, dy = y + 0.5f - l.sunY;
            if (dx * dx + dy * dy > l.sunR * l.sunR) continue;
            if (l.moon) {
                // A crescent: the disc less a disc nudged to the lower right.
                float ex = dx - 6, ey = dy + 3;
                if (ex * ex + ey * ey < l.sunR * l.sunR * 0.82f) continue;
            }
            c.Set(x, y, DiscFill);
        }
}

void Stars(Canvas& c) {
    for (int i = 0; i < 260; ++i) {
        int x = static_cast<int>(Hash01(i, 11) * W);
        int y = static_cast<int>(std::pow(Hash01(i, 12), 1.4f) * (Horizon - 40));
        if (c.At(x, y) != Sky1 && c.At(x, y) != Sky2 && c.At(x, y) != Sky3) continue;
        c.Set(x, y, Hash01(i, 13) < 0.7f ? Sky4 : SnowLit);
        if (Hash01(i, 14) < 0.08f) {
            c.Set(x, y, DiscFill);
            c.Set(x - 1, y, Sky4);
            c.Set(x + 1, y, Sky4);
            c.Set(x, y - 1, Sky4);
            c.Set(x, y + 1, Sky4);
        }
    }
}

// Curtains of light: bright along a wavering lower hem, rays fading upwards.
void Aurora(Canvas& c) {
    struct Curtain {
        float hem, wave, phase, reach;
        uint32_t seed;
    };
    const Curtain curtains[] = {{150, 34, 0.6f, 90, 21}, {92, 20, 2.4f, 50, 23}};
    for (const Curtain& k : curtains)
        for (int x = 0; x < W; ++x) {
            float hem = k.hem + k.wave * std::sin(x * 0.0105f + k.phase) +
                        9 * std::sin(x * 0.037f + k.phase);
            float ray = 0.45f + 0.55f * Noise1(x / 4.0f, k.seed) *
                                    (0.5f + 0.5f * Noise1(x / 19.0f, k.seed + 1));
            float envelope = 0.55f + 0.45f * std::sin(x * 0.0075f + k.phase * 2);
            for (int y = 0; y < Horizon; ++y) {
                float up = hem - y;  // distance above the hem
                if (up < -4 || up > k.reach * 1.6f) continue;
                float f =
                    up < 0 ? (1 + up / 4.0f) : std::exp(-up / (k.reach * (0.35f + 0.65f * ray)));
                f *= ray * envelope;
                uint8_t v = c.At(x, y);
                if (f > 0.62f + 0.3f * Bayer(x, y) && up < 18)
                    v = Spark;
                else if (f > 0.3f + 0.45f * Bayer(x, y))
                    v = Glow;
                c.Set(x, y, v);
            }
        }
}

void Clouds(Canvas& c, const Light& l) {
    struct Puff {
        float x, y, w;
    };
    const Puff puffs[] = {{250, 52, 90}, {470, 96, 120}, {600, 40, 70}, {30, 150, 80}};
    for (const Puff& p : puffs)
        for (int y = int(p.y - 20); y < int(p.y + 8); ++y)
            for (int x = int(p.x - p.w); x < int(p.x + p.w); ++x) {
                float u = (x - p.x) / p.w;
                float top = p.y - 14 * (1 - u * u) * (0.6f + 0.4f * Noise1(x / 11.0f, 31));
                if (y < top || y > p.y + 3 * (1 - u * u)) continue;
                float depth = (y - top) / std::max(1.0f, p.y + 3 - top);
                // By day the halo's colour is the sun's own; the clouds are white.
                uint8_t v = depth < 0.45f ? (l.calm ? SnowLit : Glow) : Sky4;
                if (l.sunY > 200) v = depth < 0.4f ? Glow : FarLit;  // evening: lit from below
                if (depth > 0.4f && depth < 0.6f && Bayer(x, y) < 0.5f) v = Sky4;
                c.Set(x, y, v);
            }
}

// A few gulls far off, between the lanes.
void Gulls(Canvas& c, uint8_t ink) {
    const int gulls[][3] = {{200, 58, 0}, {214, 66, 1}, {192, 72, 1}, {424, 150, 0}, {436, 142, 1}};
    for (const auto& g : gulls) {
        const int x = g[0], y = g[1], up = g[2];
        c.Set(x - 2, y - 1 + up, ink);
        c.Set(x - 1, y - up, ink);
        c.Set(x, y + 1 - up, ink);
        c.Set(x + 1, y - up, ink);
        c.Set(x + 2, y - 1 + up, ink);
    }
}

// Jagged peaks lit from the left: the left flank of each peak in the light,
// the right flank in shade, snow above a ragged line.
void IceRange(Canvas& c) {
    struct Peak {
        float x, top, half;
    };
    std::vector<Peak> peaks;
    for (int i = 0; i < 15; ++i) {
        float x = -20 + i * 48 + 30 * Hash01(i, 71);
        float height = 22 + 52 * Hash01(i, 72) * (0.6f + 0.4f * std::sin(i * 1.3f));
        peaks.push_back({x, 296 - height, 34 + 30 * Hash01(i, 73)});
    }
    for (int x = 0; x < W; ++x) {
        float jag = 2.5f * Noise1(x / 4.0f, 74) + 2 * Noise1(x / 11.0f, 75);
        for (const Peak& p : peaks) {
            float slope = (296 - p.top) / p.half;
            float ridge = p.top + std::fabs(x + 0.5f - p.x) * slope + jag;
            bool lit = x < p.x;
            float snowLine = p.top + (296 - p.top) * (0.38f + 0.12f * Noise1(x / 6.0f, 76));
            for (int y = std::max(0, int(ridge)); y < Horizon; ++y) {
                uint8_t v = lit ? FarLit : FarShade;
                if (y < snowLine) v = lit ? SnowLit : FarLit;
                // Peaks further back are hazier: only the front one writes its
                // shaded snow over another's lit face.
                c.Set(x, y, v);
            }
        }
    }
    // Flat-topped icebergs along the horizon.
    struct Berg {
        int x, w, h;
    };
    const Berg bergs[] = {{150, 50, 9}, {300, 34, 6}, {470, 60, 11}};
    for (const Berg& b : bergs)
        for (int x = b.x; x < b.x + b.w; ++x) {
            int lean = (x - b.x < 3) ? 3 - (x - b.x)
                                     : (b.x + b.w - 1 - x < 3 ? 3 - (b.x + b.w - 1 - x) : 0);
            for (int y = Horizon - b.h + lean; y < Horizon; ++y)
                c.Set(x, y,
                      y < Horizon - b.h + lean + 2 ? SnowLit
                                                   : (x < b.x + b.w / 3 ? FarLit : FarShade));
        }
}

// Huts on the left shore, a lighthouse on the rocks to the right.
void Harbour(Canvas& c, const Light& l) {
    struct Hut {
        int x, w, h;
    };
    const Hut huts[] = {{6, 16, 10}, {26, 12, 13}, {42, 18, 9}};
    c.FillRect(0, 296, 72, 300, Dark);
    for (const Hut& h : huts) {
        const int base = 296, top = base - h.h;
        uint8_t wall = l.stars ? FarShade : Warm;
        c.FillRect(h.x, top, h.x + h.w, base, wall);
        c.FillRect(h.x + h.w - 3, top, h.x + h.w, base, Dark);  // the shaded side
        // A snowy roof, a row wider than the walls on each side.
        const int rise = h.w / 3;
        for (int k = 0; k <= rise; ++k) {
            int inset = (h.w / 2 + 1) * k / rise;
            c.FillRect(h.x - 1 + inset, top - rise + k - 1, h.x + h.w + 1 - inset, top - rise + k,
                       SnowLit);
        }
        c.FillRect(h.x - 1, top - 1, h.x + h.w + 1, top, FarLit);
        uint8_t window = l.stars ? Warm : Dark;
        c.FillRect(h.x + 3, top + 3, h.x + 6, top + 6, window);
    }
    // The lighthouse.
    const int lx = 606;
    c.FillRect(584, 292, 640, 300, Dark);
    for (int y = 232; y < 294; ++y) {
        int half = 5 + (y - 232) / 12;
        for (int x = lx - half; x <= lx + half; ++x) {
            bool stripe = ((y - 232) / 10) % 2 == 1;
            uint8_t v = stripe ? (l.stars ? FarShade : Warm) : SnowLit;
            if (x > lx + half / 3) v = stripe ? Dark : FarLit;  // shaded side
            c.Set(x, y, v);
        }
        c.Set(lx - half - 1, y, Dark);
        c.Set(lx + half + 1, y, Dark);
    }
    c.FillRect(lx - 7, 222, lx + 8, 226, Dark);
    c.FillRect(lx - 4, 226, lx + 5, 232, l.stars ? DiscFill : Sky4);
    c.FillRect(lx - 5, 217, lx + 6, 222, l.stars ? FarShade : Warm);
    c.FillRect(lx - 1, 214, lx + 2, 217, Dark);
    if (l.stars) {
        // The lamp throws a soft beam to the left.
        for (int x = 430; x < lx - 4; ++x) {
            float spread = (lx - x) * 0.10f;
            for (int y = int(229 - spread); y <= int(229 + spread); ++y) {
                float f = 0.55f * (1 - (lx - x) / 180.0f) * (1 - std::fabs(y - 229) / (spread + 1));
                uint8_t v = c.At(x, y);
                if (f > Bayer(x, y) && (v == Sky2 || v == Sky3 || v == Sky4))
                    c.Set(x, y, v == Sky4 ? SnowLit : Sky4);
            }
        }
    }
}

void Sea(Canvas& c, const Light& l) {
    for (int y = Horizon; y < H; ++y) {
        float t = (y - Horizon) / float(H - Horizon);
        for (int x = 0; x < W; ++x) c.Set(x, y, Dither({Sea1, Sea2, Sea3}, std::sqrt(t), x, y));
    }
    // Ripples: short dashes that grow longer towards the viewer, crowded in
    // the sun's or moon's path.
    for (int i = 0; i < 1600; ++i) {
        float fy = Hash01(i, 51);
        int y = Horizon + 2 + static_cast<int>(fy * fy * (H - Horizon - 40));
        float near = (y - Horizon) / float(H - Horizon);
        int len = 2 + static_cast<int>(near * 14 * Hash01(i, 52));
        int x = static_cast<int>(Hash01(i, 53) * W);
        float path = std::exp(-std::pow((x - l.sunX) / (18 + 60 * near), 2.0f));
        bool bright = Hash01(i, 54) < 0.25f + 0.75f * path;
        if (!bright && Hash01(i, 55) < 0.6f) continue;
        uint8_t v = bright ? (path > 0.3f ? Spark : Sea1) : Sea3;
        if (v == Sea1 && near < 0.15f) v = FarLit;
        for (int k = 0; k < len; ++k) c.Set(x + k, y, v);
    }
}

// The ice range mirrored faintly in the calm water just below the horizon.
void Reflection(Canvas& c) {
    for (int y = Horizon; y < Horizon + 20; ++y) {
        const int from = Horizon - 1 - (y - Horizon) * 2;
        const float fade = 0.7f * (1 - (y - Horizon) / 20.0f);
        for (int x = 0; x < W; ++x) {
            uint8_t above = c.At(x, from);
            bool bright = above == SnowLit || above == FarLit;
            if (bright && fade > Bayer(x, y) && c.At(x, y) != Spark) c.Set(x, y, FarShade);
        }
    }
}

void Boat(Canvas& c, const Light& l) {
    // A fishing boat moored off the huts, and the jetty it is tied to.
    for (int x = 60; x < 92; ++x) c.Set(x, 301, Dark);
    for (int post = 62; post < 92; post += 9) c.FillRect(post, 301, post + 2, 306, Dark);
    const int bx = 20, by = 311;
    for (int y = 0; y < 6; ++y) {
        int inset = y * 2 / 3;
        uint8_t hull = l.stars ? FarShade : Warm;
        c.FillRect(bx + inset + (y > 3), by + y, bx + 34 - inset, by + y + 1,
                   y == 0 ? uint8_t{SnowLit} : hull);
    }
    for (int y = 0; y < 6; ++y) c.Set(bx + 34 - y * 2 / 3, by + y, Dark);
    c.FillRect(bx + 16, by - 6, bx + 26, by, SnowLit);
    c.FillRect(bx + 24, by - 6, bx + 26, by, FarLit);
    c.FillRect(bx + 18, by - 4, bx + 21, by - 2, l.stars ? Warm : Dark);
    c.FillRect(bx + 10, by - 12, bx + 11, by, Dark);
    if (l.stars) c.Set(bx + 10, by - 13, Warm);
    for (int k = 0; k < 6; ++k) c.Set(bx + 11 + k, by - 11 + k, Dark);  // a stay
}

void Floe(Canvas& c, float cx, float cy, float rx) {
    float ry = rx * 0.22f;
    for (int y = int(cy - ry - 2); y < int(cy + ry + 6); ++y)
        for (int x = int(cx - rx - 2); x < int(cx + rx + 2); ++x) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry;
            float dyb = (y - cy - 4) / ry;
            bool top = dx * dx + dy * dy <= 1;
            bool side = dx * dx + dyb * dyb <= 1 && y > cy;
            if (top)
                c.Set(x, y, dx < 0.5f ? SnowLit : (Bayer(x, y) < 0.5f ? SnowLit : FarLit));
            else if (side)
                c.Set(x, y, FarShade);
        }
}

// The ice shelf along the bottom edge, with icicles under its lip.
void Shelf(Canvas& c) {
    for (int x = 0; x < W; ++x) {
        float top = 452 + 6 * Noise1(x / 17.0f, 61) + 3 * Noise1(x / 5.0f, 62);
        int ty = static_cast<int>(top);
        for (int y = ty; y < H; ++y) {
            uint8_t v = y < ty + 5 ? SnowLit : (y < ty + 7 ? FarLit : FarShade);
            if (y >= ty + 7 && Bayer(x, y) < 0.25f) v = FarLit;
            c.Set(x, y, v);
        }
        c.Set(x, ty - 1, Dark);
    }
}
}  // namespace

Canvas MakeBackground(int round) {
    Light l = LightOf(round);
    Canvas c(W, H, l.palette);
    Sky(c, l);
    if (l.aurora) Aurora(c);
    if (l.stars) Stars(c);
    if (l.clouds) Clouds(c, l);
    if (!l.stars) Gulls(c, round == 0 ? SnowLit : Dark);
    Disc(c, l);
    IceRange(c);
    Harbour(c, l);
    Sea(c, l);
    Reflection(c);
    Boat(c, l);
    Floe(c, 222, 344, 26);
    Floe(c, 424, 372, 34);
    Floe(c, 40, 336, 18);
    Floe(c, 614, 350, 20);
    Shelf(c);
    return c;
}
