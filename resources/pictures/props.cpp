// The chain with its ring, the dart, and the drops.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { kC, kK, kW, kM1, kM2, kM3, kM4, kR1, kR2, kR3, kG1, kG2, kG3 };

std::vector<Rgb> MetalPalette() {
    return {kClear, kInk,  kSnow, kIce1,  kIce2,  kIce3, kIce4,
            kRed1,  kRed2, kRed3, kGold1, kGold2, kGold3};
}
const std::vector<uint8_t> kSteel{kM4, kM3, kM2, kM1, kW};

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
        Blob(c, link, kSteel, kK, {3, 0.05f, 1});
    }
    Shape ring = Minus(Ellipse(24, 11, 10, 10), Ellipse(24, 11, 4.5f, 4.5f));
    Blob(c, ring, kSteel, kK, {3.5f, 0.05f, 1.1f});
    // A bright glint on the ring's upper left.
    c.Set(18, 5, kW);
    c.Set(17, 6, kW);
    c.Set(19, 5, kW);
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
    OutlineMask(c, finMask, kK);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 56; ++x) {
            if (!finMask.At(x, y)) continue;
            float s, u;
            frame(x + 0.5f, y + 0.5f, s, u);
            // Red flights with a white band, lighter on the upper fin.
            bool band = s > 6 && s < 10;
            uint8_t v = band ? (u < 0 ? kW : kM1) : (u < 0 ? kR1 : kR2);
            if (!band && u > 0 && Bayer(x, y) < (s - 12) / 12.0f) v = kR3;
            if (std::fabs(u) < 1.0f) v = kR3;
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
    OutlineMask(c, shaftMask, kK);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 56; ++x) {
            if (!shaftMask.At(x, y)) continue;
            float s, u;
            frame(x + 0.5f, y + 0.5f, s, u);
            uint8_t v;
            if (s < 40)
                v = u < 0 ? kR1 : kR2;
            else if (s < 62) {
                bool ring = static_cast<int>(s) % 4 == 0;
                v = ring ? kG3 : (u < -1.2f ? kG1 : (u < 1.2f ? kG2 : kG3));
            } else
                v = u < 0 ? kW : kM2;
            c.Set(x, y, v);
        }
    c.Set(54, 64, kM1);
    return c;
}

namespace {
// The red drops of a struck pup: small dark teardrops, pointed at the top
// as they fall, with a glint; three sizes and a speck, each centred on the
// drop's point in its 16 x 16 cell. Small and dark so that a face bleeding
// for seconds still shows under them.
Canvas RedDrops() {
    enum : uint8_t { kGlint = 1, kBody, kEdge };
    Canvas c(64, 16, {kClear, {206, 64, 74}, {142, 16, 36}, {78, 8, 24}});
    const std::vector<std::string> drops[4] = {
        {"..e..", "..e..", ".ebe.", ".ebe.", "ebgbe", "ebbbe", "ebbbe", ".eee."},
        {"..e..", ".ebe.", "egbbe", "ebbbe", ".eee."},
        {".e.", "ebe", ".e."},
        {"ee"},
    };
    for (int f = 0; f < 4; ++f) {
        const int w = static_cast<int>(drops[f][0].size()), h = static_cast<int>(drops[f].size());
        DrawGrid(c, 16 * f + 8 - w / 2, 8 - h / 2 - 1, drops[f],
                 {{'e', kEdge}, {'b', kBody}, {'g', kGlint}});
    }
    return c;
}

// The blue tears of the love marker: round drops, the larger two with a
// point, outlined in ink.
Canvas Tears() {
    Canvas c(64, 16, {kClear, kInk, kSnow, kTear1, kTear2, kTear3});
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
