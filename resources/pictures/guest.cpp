// The guest: a puffin of the same harbour. Dark back and crown, a white face
// with grey cheeks, a tall beak striped grey, yellow and red, red-rimmed eyes
// and orange feet; it hangs from the same loop.
#include <cmath>

#include "resources/pictures/creature.h"
#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { kC, kK, kW, kW2, kW3, kD1, kD2, kD3, kBr, kBy, kBg, kO1, kO2, kEr, kP, kMouth };

const std::vector<uint8_t> kDark{kD3, kD2, kD2, kD1};
const std::vector<uint8_t> kWhite{kW3, kW2, kW, kW};
const std::vector<uint8_t> kMetal{kD1, kW3, kW2, kW};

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
    ShadeMask(c, face, kWhite, {12, 0.3f, 1});
    // The grey cheeks puffins wear below and behind the eyes: solid patches
    // with a darker rim towards the crown.
    for (float side : {-1.0f, 1.0f}) {
        Mask cheek =
            MaskOf(96, 192, TurnedEllipse(45.5f + side * 20, 63 - up, 15, 13, side * 0.5f));
        cheek.Intersect(face);
        FillMask(c, cheek, kW2);
        Mask rim = RimOf(cheek);
        rim.Remove(RimOf(face));
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 96; ++x)
                if (rim.At(x, y) && (x - 45.5f) * side > 14) c.Set(x, y, kW3);
    }
}

// The puffin's tall beak seen from the front: deeper than it is wide, a
// blue-grey plate at the root, then bands of yellow and red-orange curving
// with it down to a red tip. Open, the lower half drops away from the upper
// to show a dark red gape with a tongue in it.
void Beak(Canvas& c, int up, bool open) {
    const float t = 43 - up, depth = 40;
    const int drop = open ? 6 : 0;  // how far the lower half drops
    const int split = int(t) + 23;  // the first row of the lower half
    auto shape = [&](float dy) {
        return Polygon({{33, t + 3},
                        {45.5f, t - 2},
                        {58, t + 3},
                        {58.5f, t + 14},
                        {55, t + 27 + dy},
                        {45.5f, t + depth + dy},
                        {36, t + 27 + dy},
                        {32.5f, t + 14}});
    };
    Mask upper = MaskOf(96, 192, shape(0));
    Mask lower = MaskOf(96, 192, shape(float(drop)));
    Mask gape = lower;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x) {
            if (y >= split) upper.Set(x, y, false);
            if (y < split + drop) lower.Set(x, y, false);
            if (y < split || y >= split + drop) gape.Set(x, y, false);
        }
    Mask whole = upper;
    whole.Add(lower);
    whole.Add(gape);
    OutlineMask(c, whole, kK);
    if (open) {
        // The gape between the halves, as wide as the beak there, with the
        // tongue low in it.
        FillMask(c, gape, kMouth);
        for (int x = 41; x <= 50; ++x) c.Set(x, split + drop - 1, kEr);
        for (int x = 43; x <= 48; ++x) c.Set(x, split + drop - 2, kEr);
    }
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x) {
            if (!upper.At(x, y) && !lower.At(x, y)) continue;
            // Along the beak, following the curve of its root.
            float along = lower.At(x, y) ? float(y - drop) : float(y);
            float s = (along - t) / depth + 0.0016f * (x - 45.5f) * (x - 45.5f);
            uint8_t v = kBr;
            if (s < 0.2f)
                v = kBg;
            else if (s < 0.27f)
                v = kBy;
            else if ((s > 0.47f && s < 0.53f) || (s > 0.7f && s < 0.76f))
                v = kBy;
            else if (s > 0.88f)
                v = kO2;
            if (v == kBr && x < 44 && Bayer(x, y) < 0.5f) v = kO1;  // lit side
            c.Set(x, y, v);
        }
    if (!open)  // where the halves meet
        for (int x = 35; x <= 56; ++x)
            if (upper.At(x, split - 1) && lower.At(x, split)) c.Set(x, split - 1, kO2);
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
                                {196, 84, 34},   {226, 72, 64},  kBlush,          {116, 22, 40}};
    return MakeCreatureSheet(palette, DrawPuffin, false);
}
