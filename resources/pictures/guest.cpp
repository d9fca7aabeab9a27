// The guest: a puffin of the same harbour. Dark back and crown, a white face
// with grey cheeks, a tall beak striped grey, yellow and red, red-rimmed eyes
// and orange feet; it hangs from the same loop.
#include <cmath>

#include "resources/pictures/creature.h"
#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
enum : uint8_t { C, K, W, W2, W3, D1, D2, D3, Br, By, Bg, O1, O2, Er, P, Mouth };

const std::vector<uint8_t> Dark{D3, D2, D2, D1};
const std::vector<uint8_t> White{W3, W2, W, W};
const std::vector<uint8_t> Metal{D1, W3, W2, W};

struct Eye {
    float x, y;
};
const Eye LeftEye{27, 41}, RightEye{64, 41};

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
        Blob(c, foot, {O2, O1, O1}, K, {3, 0, 1});
    }
    Shape trunk = at(Union(Ellipse(47, 120, 32, 44), Ellipse(47, 146, 24, 28)));
    Blob(c, trunk, Dark, K, {12, 0.05f, 1});
    Mask belly = MaskOf(96, 192, at(Ellipse(48, 130, 21, 38)));
    belly.Intersect(MaskOf(96, 192, trunk));
    ShadeMask(c, belly, White, {10, 0.1f, 1});
    // Wings folded at the sides.
    Blob(c, at(TurnedEllipse(17 - swing, 122, 8, 22, 0.3f)), Dark, K, {5, 0, 1});
    Blob(c, at(TurnedEllipse(77 - swing, 122, 8, 22, -0.3f)), Dark, K, {5, -0.1f, 1});
}

void Loop(Canvas& c) {
    Shape ring = Minus(Ellipse(48, 5.5f, 5, 5.5f), Ellipse(48, 5, 2, 2.6f));
    Blob(c, ring, Metal, K, {2, 0.1f, 1});
}

void Head(Canvas& c, int up) {
    Blob(c, Ellipse(46, 47 - up, 40, 39), Dark, K, {16, 0.05f, 1});
    // The white face disc, leaving a dark crown.
    Mask face = MaskOf(96, 192, Ellipse(45.5f, 52 - up, 34, 30));
    face.Intersect(MaskOf(96, 192, Ellipse(46, 47 - up, 39, 38)));
    OutlineMask(c, face, D3);
    ShadeMask(c, face, White, {12, 0.3f, 1});
    // The grey cheeks puffins wear below and behind the eyes: solid patches
    // with a darker rim towards the crown.
    for (float side : {-1.0f, 1.0f}) {
        Mask cheek =
            MaskOf(96, 192, TurnedEllipse(45.5f + side * 20, 63 - up, 15, 13, side * 0.5f));
        cheek.Intersect(face);
        FillMask(c, cheek, W2);
        Mask rim = RimOf(cheek);
        rim.Remove(RimOf(face));
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 96; ++x)
                if (rim.At(x, y) && (x - 45.5f) * side > 14) c.Set(x, y, W3);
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
    OutlineMask(c, whole, K);
    if (open) {
        // The gape between the halves, as wide as the beak there, with the
        // tongue low in it.
        FillMask(c, gape, Mouth);
        for (int x = 41; x <= 50; ++x) c.Set(x, split + drop - 1, Er);
        for (int x = 43; x <= 48; ++x) c.Set(x, split + drop - 2, Er);
    }
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x) {
            if (!upper.At(x, y) && !lower.At(x, y)) continue;
            // Along the beak, following the curve of its root.
            float along = lower.At(x, y) ? float(y - drop) : float(y);
            float s = (along - t) / depth + 0.0016f * (x - 45.5f) * (x - 45.5f);
            uint8_t v = Br;
            if (s < 0.2f)
                v = Bg;
            else if (s < 0.27f)
                v = By;
            else if ((s > 0.47f && s < 0.53f) || (s > 0.7f && s < 0.76f))
                v = By;
            else if (s > 0.88f)
                v = O2;
            if (v == Br && x < 44 && Bayer(x, y) < 0.5f) v = O1;  // lit side
            c.Set(x, y, v);
        }
    if (!open)  // where the halves meet
        for (int x = 35; x <= 56; ++x)
            if (upper.At(x, split - 1) && lower.At(x, split)) c.Set(x, split - 1, O2);
}

void EyeOpen(Canvas& c, Eye e, bool wide) {
    float r = wide ? 7.0f : 6.0f;
    if (wide) {
        Blob(c, Ellipse(e.x, e.y, r, r), {W3, W2, W}, K, {3, 0.3f, 1});
        Blob(c, Ellipse(e.x, e.y, 2.4f, 2.4f), {K}, K);
        c.Set(int(e.x) - 1, int(e.y) - 1, W);
    } else {
        Mask eye = MaskOf(96, 192, Ellipse(e.x, e.y, r, r));
        OutlineMask(c, eye, Er);
        FillMask(c, eye, K);
        Blob(c, Ellipse(e.x - 2, e.y - 2.5f, 2, 2.2f), {W}, W);
        c.Set(int(e.x + 2), int(e.y + 2), W3);
    }
    // The little horn of dark skin above the eye, and the groove behind it.
    int dir = e.x < 46 ? -1 : 1;
    for (int k = 0; k < 4; ++k) c.Set(int(e.x) - dir * k, int(e.y - r - 2 - k / 2), D2);
    for (int k = 0; k < 6; ++k) c.Set(int(e.x + dir * (r + 2 + k)), int(e.y + 1 + k / 3), W3);
}

void EyeLine(Canvas& c, Eye e, float bend) {
    for (float x = e.x - 6; x <= e.x + 6; x += 0.25f) {
        float u = (x - e.x) / 6;
        float y = e.y + bend * (1 - u * u);
        c.Set(int(x), int(y), K);
        c.Set(int(x), int(y + 1), K);
    }
}

void Chevron(Canvas& c, Eye e, int dir) {
    float tipX = e.x + 4 * dir, backX = e.x - 4 * dir;
    for (int k = 0; k < 2; ++k) {
        Line(c, backX + k * dir, e.y - 4, tipX + k * dir, e.y, K);
        Line(c, tipX + k * dir, e.y, backX + k * dir, e.y + 4, K);
    }
}

void Blush(Canvas& c, int up) {
    for (const Eye& e : {Eye{18, 56}, Eye{73, 56}})
        for (int y = int(e.y - 2); y <= int(e.y + 2); ++y)
            for (int x = int(e.x - 5); x <= int(e.x + 5); ++x) {
                float dx = (x - e.x) / 5, dy = (y - e.y) / 2.5f;
                if (dx * dx + dy * dy <= 1 && Bayer(x, y) < 0.6f) c.Set(x, y - up, P);
            }
}

void DrawPuffin(Canvas& c, const Pose& pose) {
    if (pose.body) Body(c, pose.lean);
    int up = pose.raise;
    Head(c, up);
    if (pose.body) Loop(c);
    Eye l{LeftEye.x, LeftEye.y - up}, r{RightEye.x, RightEye.y - up};
    switch (pose.face) {
        case Face::HalfShut:
            EyeOpen(c, l, false);
            EyeOpen(c, r, false);
            for (const Eye& e : {l, r}) {
                for (int y = int(e.y - 8); y < int(e.y); ++y)
                    for (int x = int(e.x - 8); x <= int(e.x + 8); ++x)
                        if (c.At(x, y) == K || c.At(x, y) == Er || c.At(x, y) == W) c.Set(x, y, W2);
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
                    c.Set(int(e.x + t), int(e.y + t), K);
                    c.Set(int(e.x + t) + 1, int(e.y + t), K);
                    c.Set(int(e.x + t), int(e.y - t), K);
                    c.Set(int(e.x + t) + 1, int(e.y - t), K);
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
    std::vector<Rgb> palette = {Clear,
                                Ink,
                                Snow,
                                {214, 220, 232},
                                {160, 168, 190},
                                {82, 86, 112},
                                {52, 54, 76},
                                {34, 34, 52},
                                {236, 78, 52},
                                {255, 198, 80},
                                {120, 132, 164},
                                {255, 148, 56},
                                {196, 84, 34},
                                {226, 72, 64},
                                BlushPink,
                                {116, 22, 40}};
    return MakeCreatureSheet(palette, DrawPuffin, false);
}
