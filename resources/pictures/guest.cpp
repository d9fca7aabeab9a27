// The guest: a puffin of the same harbour. Dark back and crown, a white face
// disc, a big striped beak and orange feet; it hangs from the same loop.
#include <cmath>

#include "resources/pictures/creature.h"
#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { kC, kK, kW, kW2, kW3, kD1, kD2, kD3, kBr, kBy, kBg, kO1, kO2, kEr, kP, kM1 };

const std::vector<uint8_t> kDark{kD3, kD2, kD2, kD1};
const std::vector<uint8_t> kWhite{kW3, kW2, kW, kW};
const std::vector<uint8_t> kMetal{kD1, kW3, kM1, kW};

struct Eye {
    float x, y;
};
const Eye kLeftEye{27, 41}, kRightEye{64, 41};

void Body(Canvas& c, float lean) {
    auto at = [lean](Shape s) {
        return Shape([s, lean](float x, float y) { return s(x - LeanAt(y, lean), y); });
    };
    const float swing = lean * 0.25f;
    // Webbed orange feet.
    for (int side : {-1, 1}) {
        float fx = 47 + side * 11;
        Shape foot = at(Polygon({{fx - 2, 168},
                                 {fx + 2, 168},
                                 {fx + side * 12 + 4, 189},
                                 {fx + side * 2, 186},
                                 {fx - side * 6, 189}}));
        Blob(c, foot, {kO2, kO1, kO1}, kK, {3, 0, 1});
    }
    Shape trunk = at(Union(Ellipse(47, 120, 32, 44), Ellipse(47, 146, 24, 28)));
    Blob(c, trunk, kDark, kK, {12, 0.05f, 1});
    Mask belly = MaskOf(96, 192, at(Ellipse(48, 130, 21, 38)));
    belly.Intersect(MaskOf(96, 192, trunk));
    ShadeMask(c, belly, kWhite, {10, 0.1f, 1});
    // Wings folded at the sides.
    Blob(c, at(TurnedEllipse(17 - swing, 122, 8, 22, 0.3f)), kDark, kK, {5, 0, 1});
    Blob(c, at(TurnedEllipse(77 - swing, 122, 8, 22, -0.3f)), kDark, kK, {5, -0.1f, 1});
}

void Loop(Canvas& c) {
    Shape ring = Minus(Ellipse(48, 5.5f, 5, 5.5f), Ellipse(48, 5, 2, 2.6f));
    Blob(c, ring, kMetal, kK, {2, 0.1f, 1});
}

void Head(Canvas& c, int up) {
    Blob(c, Ellipse(46, 47 - up, 40, 39), kDark, kK, {16, 0.05f, 1});
    // The white face disc, leaving a dark crown.
    Mask face = MaskOf(96, 192, Ellipse(45.5f, 52 - up, 34, 30));
    face.Intersect(MaskOf(96, 192, Ellipse(46, 47 - up, 39, 38)));
    OutlineMask(c, face, kD3);
    ShadeMask(c, face, kWhite, {12, 0.15f, 1});
    // The grey wash puffins wear on their cheeks.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x) {
            if (!face.At(x, y)) continue;
            float dx = (x - 45.5f) / 34, dy = (y - (52 - up)) / 30.0f;
            float edge = dx * dx + dy * dy;
            if (dy > 0.15f && edge > 0.55f && Bayer(x, y) < (edge - 0.55f) * 3) c.Set(x, y, kW3);
        }
}

// The puffin's big beak seen from the front: a blue-grey plate at the root,
// a yellow ridge, a red-orange blade with a second yellow band, and a
// curved groove across it.
void Beak(Canvas& c, int up, bool open) {
    const float t = 44 - up;
    Shape beak = Polygon(
        {{33, t + 6}, {45.5f, t - 1}, {58, t + 6}, {54, t + 24}, {45.5f, t + 35}, {37, t + 24}});
    Mask m = MaskOf(96, 192, beak);
    OutlineMask(c, m, kK);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x) {
            if (!m.At(x, y)) continue;
            float s = (y - t) / 35.0f + 0.0015f * (x - 45.5f) * (x - 45.5f);
            uint8_t v = kBr;
            if (s < 0.22f)
                v = kBg;
            else if (s < 0.3f)
                v = kBy;
            else if (s > 0.58f && s < 0.64f)
                v = kBy;
            if (v == kBr && x < 44 && Bayer(x, y) < 0.5f) v = kO1;  // lit side
            c.Set(x, y, v);
        }
    for (int x = 34; x <= 57; ++x) {
        int y = int(t + 0.3f * 35 - 0.0015f * 35 * (x - 45.5f) * (x - 45.5f));
        if (m.At(x, y)) c.Set(x, y, kK);
    }
    if (open) {
        Mask gape = MaskOf(96, 192, Ellipse(45.5f, t + 27, 4, 3.5f));
        gape.Intersect(m);
        FillMask(c, gape, kK);
    }
}

void EyeOpen(Canvas& c, Eye e, bool wide) {
    float r = wide ? 7.0f : 6.0f;
    if (wide) {
        Blob(c, Ellipse(e.x, e.y, r, r), {kW3, kW2, kW}, kK, {3, 0.3f, 1});
        Blob(c, Ellipse(e.x, e.y, 2.4f, 2.4f), {kK}, kK);
        c.Set(int(e.x) - 1, int(e.y) - 1, kW);
    } else {
        Mask eye = MaskOf(96, 192, Ellipse(e.x, e.y, r, r));
        OutlineMask(c, eye, kEr);
        FillMask(c, eye, kK);
        Blob(c, Ellipse(e.x - 2, e.y - 2.5f, 2, 2.2f), {kW}, kW);
        c.Set(int(e.x + 2), int(e.y + 2), kW3);
    }
    // The little horn of dark skin above the eye, and the groove behind it.
    int dir = e.x < 46 ? -1 : 1;
    for (int k = 0; k < 4; ++k) c.Set(int(e.x) - dir * k, int(e.y - r - 2 - k / 2), kD2);
    for (int k = 0; k < 6; ++k) c.Set(int(e.x + dir * (r + 2 + k)), int(e.y + 1 + k / 3), kW3);
}

void EyeLine(Canvas& c, Eye e, float bend) {
    for (float x = e.x - 6; x <= e.x + 6; x += 0.25f) {
        float u = (x - e.x) / 6;
        float y = e.y + bend * (1 - u * u);
        c.Set(int(x), int(y), kK);
        c.Set(int(x), int(y + 1), kK);
    }
}

void Chevron(Canvas& c, Eye e, int dir) {
    float tipX = e.x + 4 * dir, backX = e.x - 4 * dir;
    for (int k = 0; k < 2; ++k) {
        Line(c, backX + k * dir, e.y - 4, tipX + k * dir, e.y, kK);
        Line(c, tipX + k * dir, e.y, backX + k * dir, e.y + 4, kK);
    }
}

void Blush(Canvas& c, int up) {
    for (const Eye& e : {Eye{18, 56}, Eye{73, 56}})
        for (int y = int(e.y - 2); y <= int(e.y + 2); ++y)
            for (int x = int(e.x - 5); x <= int(e.x + 5); ++x) {
                float dx = (x - e.x) / 5, dy = (y - e.y) / 2.5f;
                if (dx * dx + dy * dy <= 1 && Bayer(x, y) < 0.6f) c.Set(x, y - up, kP);
            }
}

void DrawPuffin(Canvas& c, const Pose& pose) {
    if (pose.body) Body(c, pose.lean);
    int up = pose.raise;
    Head(c, up);
    if (pose.body) Loop(c);
    Eye l{kLeftEye.x, kLeftEye.y - up}, r{kRightEye.x, kRightEye.y - up};
    switch (pose.face) {
        case Face::HalfShut:
            EyeOpen(c, l, false);
            EyeOpen(c, r, false);
            for (const Eye& e : {l, r}) {
                for (int y = int(e.y - 8); y < int(e.y); ++y)
                    for (int x = int(e.x - 8); x <= int(e.x + 8); ++x)
                        if (c.At(x, y) == kK || c.At(x, y) == kEr || c.At(x, y) == kW)
                            c.Set(x, y, kW2);
                EyeLine(c, {e.x, e.y - 1}, 0);
            }
            Beak(c, up, false);
            break;
        case Face::Shut:
            EyeLine(c, l, 2);
            EyeLine(c, r, 2);
            Beak(c, up, false);
            break;
        case Face::Alarmed:
            EyeOpen(c, l, true);
            EyeOpen(c, r, true);
            Beak(c, up, true);
            break;
        case Face::Squeezed:
            Chevron(c, l, 1);
            Chevron(c, r, -1);
            Blush(c, up);
            Beak(c, up, true);
            break;
        case Face::Struck:
            for (const Eye& e : {l, r})
                for (float t = -4; t <= 4; t += 0.25f) {
                    c.Set(int(e.x + t), int(e.y + t), kK);
                    c.Set(int(e.x + t) + 1, int(e.y + t), kK);
                    c.Set(int(e.x + t), int(e.y - t), kK);
                    c.Set(int(e.x + t) + 1, int(e.y - t), kK);
                }
            Beak(c, up, true);
            break;
        default:
            EyeOpen(c, l, false);
            EyeOpen(c, r, false);
            Beak(c, up, false);
            break;
    }
}
}  // namespace

Canvas MakeGuestSheet() {
    std::vector<Rgb> palette = {kClear,          kInk,           kSnow,           {214, 220, 232},
                                {160, 168, 190}, {82, 86, 112},  {52, 54, 76},    {34, 34, 52},
                                {236, 78, 52},   {255, 198, 80}, {120, 132, 164}, {255, 148, 56},
                                {196, 84, 34},   {226, 72, 64},  kBlush,          kIce1};
    return MakeCreatureSheet(palette, DrawPuffin, false);
}
