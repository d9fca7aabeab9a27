// The chain with its ring, the dart, and the drops.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { C, K, W, M1, M2, M3, M4, R1, R2, R3, G1, G2, G3 };

std::vector<Rgb> MetalPalette() {
    return {Clear, Ink, Snow, Ice1, Ice2, Ice3, Ice4, Red1, Red2, Red3, Gold1, Gold2, Gold3};
}
const std::vector<uint8_t> Steel{M4, M3, M2, M1, W};

// A link of the chain seen face-on (a stadium with a slot) or edge-on (a bar).
Shape Link(float cx, float top, float height, bool faceOn) {
    float w = faceOn ? 6.0f : 2.5f;
    Shape outer = Stroke(cx, top + w, cx, top + height - w, w);
    if (!faceOn) return outer;
    return Minus(outer, Stroke(cx, top + w, cx, top + height - w, 2.0f));
}
}  // namespace

// The ring sits centred at (24, 11); a saving dart's tip lands on its lower
// band at (26, 16). The links run down the middle to the bottom edge, where
// they hook into the loop on the pup's head.
Canvas MakeChain() {
    Canvas c(48, 120, MetalPalette());
    const int tops[] = {17, 31, 45, 59, 72, 86, 100};
    for (int i = 6; i >= 0; --i) {
        Shape link = Link(24, float(tops[i]), 19, i % 2 == 1);
        Blob(c, link, Steel, K, {3, 0.05f, 1});
    }
    Shape ring = Minus(Ellipse(24, 11, 10, 10), Ellipse(24, 11, 4.5f, 4.5f));
    Blob(c, ring, Steel, K, {3.5f, 0.05f, 1.1f});
    // A bright glint on the ring's upper left.
    c.Set(18, 5, W);
    c.Set(17, 6, W);
    c.Set(19, 5, W);
    return c;
}

// The dart flies down and to the right; its point ends at (54, 64).
Canvas MakeDart() {
    Canvas c(56, 72, MetalPalette());
    const float tx = 54.5f, ty = 64.5f;
    const float len = std::sqrt(48.0f * 48 + 56.0f * 56);
    const float dx = 48 / len, dy = 56 / len;  // along the flight
    const float nx = -dy, ny = dx;             // across it
    const float total = 76;
    auto frame = [=](float x, float y, float& s, float& u) {
        float px = x - (tx - total * dx), py = y - (ty - total * dy);
        s = px * dx + py * dy;
        u = px * nx + py * ny;
    };
    // Flights: two fins seen from the side.
    Shape fins = [=](float x, float y) {
        float s, u;
        frame(x, y, s, u);
        if (s < 0 || s > 22) return false;
        float reach = s < 7 ? 4 + s : 11 - (s - 7) * 0.7f;
        return std::fabs(u) < reach;
    };
    Mask finMask = MaskOf(56, 72, fins);
    OutlineMask(c, finMask, K);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 56; ++x) {
            if (!finMask.At(x, y)) continue;
            float s, u;
            frame(x + 0.5f, y + 0.5f, s, u);
            // Red flights with a white band, lighter on the upper fin.
            bool band = s > 6 && s < 10;
            uint8_t v = band ? (u < 0 ? W : M1) : (u < 0 ? R1 : R2);
            if (!band && u > 0 && Bayer(x, y) < (s - 12) / 12.0f) v = R3;
            if (std::fabs(u) < 1.0f) v = R3;
            c.Set(x, y, v);
        }
    // Shaft, barrel and point.
    Shape shaft = [=](float x, float y) {
        float s, u;
        frame(x, y, s, u);
        if (s < 14 || s > total) return false;
        float r = s < 40 ? 1.6f : (s < 62 ? 3.4f : 1.8f * (total - s) / (total - 62));
        return std::fabs(u) <= std::max(r, 0.5f);
    };
    Mask shaftMask = MaskOf(56, 72, shaft);
    OutlineMask(c, shaftMask, K);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 56; ++x) {
            if (!shaftMask.At(x, y)) continue;
            float s, u;
            frame(x + 0.5f, y + 0.5f, s, u);
            uint8_t v;
            if (s < 40)
                v = u < 0 ? R1 : R2;
            else if (s < 62) {
                bool ring = static_cast<int>(s) % 4 == 0;
                v = ring ? G3 : (u < -1.2f ? G1 : (u < 1.2f ? G2 : G3));
            } else
                v = u < 0 ? W : M2;
            c.Set(x, y, v);
        }
    c.Set(54, 64, M1);
    return c;
}

namespace {
// The red drops of a struck pup: small dark teardrops, pointed at the top
// as they fall, with a glint; three sizes and a speck, each centred on the
// drop's point in its 16 x 16 cell. Small and dark so that a face bleeding
// for seconds still shows under them.
Canvas RedDrops() {
    enum : uint8_t { Glint = 1, Body, Edge };
    Canvas c(64, 16, {Clear, {206, 64, 74}, {142, 16, 36}, {78, 8, 24}});
    const std::vector<std::string> drops[4] = {
        {"..e..", "..e..", ".ebe.", ".ebe.", "ebgbe", "ebbbe", "ebbbe", ".eee."},
        {"..e..", ".ebe.", "egbbe", "ebbbe", ".eee."},
        {".e.", "ebe", ".e."},
        {"ee"},
    };
    for (int f = 0; f < 4; ++f) {
        const int w = static_cast<int>(drops[f][0].size()), h = static_cast<int>(drops[f].size());
        DrawGrid(c, 16 * f + 8 - w / 2, 8 - h / 2 - 1, drops[f],
                 {{'e', Edge}, {'b', Body}, {'g', Glint}});
    }
    return c;
}

// The blue tears of the love marker: round drops, the larger two with a
// point, outlined in ink.
Canvas Tears() {
    Canvas c(64, 16, {Clear, Ink, Snow, Tear1, Tear2, Tear3});
    const float radii[] = {6.0f, 4.6f, 3.2f, 1.9f};
    for (int f = 0; f < 4; ++f) {
        float cx = 16 * f + 8, cy = 8.5f;
        Shape drop = Ellipse(cx, cy, radii[f], radii[f]);
        if (f < 2)
            drop = Union(drop, Polygon({{cx - radii[f] * 0.7f, cy - radii[f] * 0.5f},
                                        {cx, cy - radii[f] * 1.6f},
                                        {cx + radii[f] * 0.7f, cy - radii[f] * 0.5f}}));
        Blob(c, drop, {5, 4, 4, 3}, 1, {radii[f], 0.1f, 1});
        if (f < 3) c.Set(int(cx - radii[f] * 0.4f), int(cy - radii[f] * 0.4f), 2);
    }
    return c;
}
}  // namespace

Canvas MakeDrops(bool tears) {
    return tears ? Tears() : RedDrops();
}
