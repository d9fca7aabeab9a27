// The seal pup: a round, pale pup with big dark eyes, hanging by a small
// loop on top of its head. Its face is turned a little to the left, so the
// left eye sits further from the middle than the right one; tears start
// just below the outer rims of the eyes.
#include <algorithm>
#include <cmath>

#include "resources/pictures/creature.h"
#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

namespace {
// Paints the seal pup for a given pose and hands that painting function, with its 16 colours, to
// the shared sheet maker. DrawSeal works from back to front: body, head, loop, blush, whiskers,
// and last a face over a saved copy of the bare head. Shapes become masks that are outlined and
// shaded from colour ramps, and single pixels add small details. Lean bends the body parts
// sideways, while raise is subtracted from y to move the head and its features up, so a new
// feature of the head has to subtract it too.
enum : uint8_t { C, K, F1, F2, F3, F4, F5, N, P, Mo, M1, M3, R, T2, Gd, T1 };

// Both ramps run from dark to light, as do the shorter ones written out for the pads, the nose and
// the tears.
const std::vector<uint8_t> Fur{F5, F4, F3, F2, F1};
const std::vector<uint8_t> Metal{F5, M3, M1, F1};

struct Eye {
    float x, y;
};
// Eye centres, head coordinates before any raise.
const Eye LeftEye{21, 38}, RightEye{66, 38};
constexpr float EyeRx = 7.5f, EyeRy = 9.0f;

// A flipper from its root to its tip: it swells quickly, then narrows to a
// rounded end.
Shape Fin(float x0, float y0, float x1, float y1, float width) {
    // A point is projected onto the line from root to tip and counts as inside when it lies within
    // the half width at that place. Clamping t to 0..1 rounds off both ends. Root and tip must
    // differ, because len2 is a divisor.
    return [=](float x, float y) {
        float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
        float t = std::clamp(((x - x0) * vx + (y - y0) * vy) / len2, 0.0f, 1.0f);
        // With width 7.5 the half width is about 2.3 at the root, 7.5 at t = 0.3 and 3 at the tip.
        // The 0.1 keeps the root from closing to a point, and 1.05, close to the square root of
        // 1.1, lets the two curves meet almost without a step.
        float half = t < 0.3f ? width * std::sqrt(t / 0.3f + 0.1f) / 1.05f
                              : width * (1 - 0.6f * std::pow((t - 0.3f) / 0.7f, 1.8f));
        float dx = x - (x0 + t * vx), dy = y - (y0 + t * vy);
        return dx * dx + dy * dy <= half * half;
    };
}

// Toe lines along a flipper, from its root towards its tip.
void Toes(Canvas& c, float x0, float y0, float x1, float y1, int count, float spread) {
    for (int k = 0; k < count; ++k) {
        // Centres the lines on the flipper's axis: three lines with spread 3.5 get offsets -3.5, 0
        // and 3.5.
        float off = (k - (count - 1) / 2.0f) * spread;
        float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
        float nx = -dy / len, ny = dx / len;
        // The start takes half the offset and the end the full one, so the lines spread toward the
        // tip and stop a tenth of the length short of it.
        Line(c, x0 + 0.55f * dx + nx * off * 0.5f, y0 + 0.55f * dy + ny * off * 0.5f,
             x1 - 0.1f * dx + nx * off, y1 - 0.1f * dy + ny * off, F4);
    }
}

void Body(Canvas& c, float lean) {
    // Leans a shape by testing it at a shifted x: subtracting LeanAt from the sample moves the
    // drawn shape by plus LeanAt.
    auto at = [lean](Shape s) {
        return Shape([s, lean](float x, float y) { return s(x - LeanAt(y, lean), y); });
    };
    // The same shift for single points, with the opposite sign because it moves the point itself.
    // Toes, tufts and claws need it to stay on the leaned shapes.
    auto px = [lean](float x, float y) { return x + LeanAt(y, lean); };
    // Moves the front flippers' tips but not their roots, so the flippers turn about the shoulders
    // before the lean is added.
    const float swing = lean * 0.3f;
    // The hind flippers fan out below the tail; they are drawn first so the
    // tail overlaps their roots.
    Shape hindL = at(TurnedEllipse(39, 181, 8, 11, 0.55f));
    Shape hindR = at(TurnedEllipse(55, 181, 8, 11, -0.55f));
    Blob(c, hindL, Fur, K, {5, -0.15f, 1});
    Blob(c, hindR, Fur, K, {5, -0.05f, 1});
    Toes(c, px(41, 175), 175, px(32, 189), 189, 3, 3.5f);
    Toes(c, px(53, 175), 175, px(62, 189), 189, 3, 3.5f);
    // A plump teardrop: widest at the chest, tapering to the tail.
    Shape trunk = at([](float x, float y) {
        if (y < 76 || y > 180) return false;
        // Each side of the widest row, 108, has its own scale, and the lower side is narrowed
        // further. At y = 145 below is 0.5, so the half width is 37 * 0.866 * 0.825, about 26; at
        // 180 it is still near 5.6, which gives the tail a blunt end.
        float below = y > 108 ? (y - 108) / 74.0f : (108 - y) / 32.0f;
        float half = 37 * std::sqrt(std::max(0.0f, 1 - below * below));
        if (y > 108) half *= 1 - 0.35f * (y - 108) / 74.0f;
        return std::fabs(x - 47) <= half;
    });
    Mask body = Blob(c, trunk, Fur, K, {16, 0.08f, 1});
    // The head's shadow falls on the chest, a little to the right.
    Mask chin = MaskOf(96, 192, Ellipse(49, 50, 41, 40));
    // Taking the resting head away from a copy moved 3 right and 3 down leaves a crescent;
    // clipping it to the body keeps it off the background. It ignores the raise.
    chin.Remove(MaskOf(96, 192, Ellipse(46, 47, 41, 40)));
    chin.Intersect(body);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x)
            if (chin.At(x, y)) c.Set(x, y, Bayer(x, y) < 0.75f ? F3 : F4);
    // Fur tufts on the chest and belly.
    const float tufts[][2] = {{40, 104}, {56, 112}, {46, 126}, {36, 138}, {55, 146}, {47, 160}};
    for (const auto& t : tufts) {
        float x = px(t[0], t[1]);
        c.Set(int(x), int(t[1]), F3);
        c.Set(int(x) + 1, int(t[1]) + 1, F3);
        c.Set(int(x) + 2, int(t[1]), F3);
    }
    // Front flippers: broad paddles from the shoulders, rounded at the tip.
    const float tipL[2] = {5 - swing, 137}, tipR[2] = {89 - swing, 137};
    // Painted after the trunk, so the paddles lie over its sides.
    Blob(c, at(Fin(21, 104, tipL[0], tipL[1], 7.5f)), Fur, K, {5, 0.0f, 1});
    Blob(c, at(Fin(73, 104, tipR[0], tipR[1], 7.5f)), Fur, K, {5, -0.2f, 1});
    // Little claws just inside the tips.
    for (int k = -1; k <= 1; ++k) {
        // Before any lean or swing the left claws land at (6, 132), (8, 133) and (10, 134); the
        // right ones mirror that slant.
        c.Set(int(px(tipL[0] + 3 + 2 * k, tipL[1] - 4)), int(tipL[1] - 4 + k), F5);
        c.Set(int(px(tipR[0] - 3 + 2 * k, tipR[1] - 4)), int(tipR[1] - 4 - k), F5);
    }
}

void Loop(Canvas& c) {
    // The hole sits half a pixel higher than the ring, leaving 2.4 pixels of metal above it and
    // 3.4 below, where the loop meets the head.
    Shape ring = Minus(Ellipse(48, 5.5f, 5, 5.5f), Ellipse(48, 5, 2, 2.6f));
    Blob(c, ring, Metal, K, {2, 0.1f, 1});
}

void Head(Canvas& c, int up) {
    Blob(c, Ellipse(46, 47 - up, 41, 40), Fur, K, {20, 0.08f, 1.0f});
    // Whisker pads and nose.
    Mask pads = MaskOf(
        96, 192, Union(Ellipse(37.5f, 59 - up, 8.5f, 6.5f), Ellipse(51.5f, 59 - up, 8.5f, 6.5f)));
    // The two pads overlap between x 43 and 46, so they are joined before outlining; done
    // separately, a line would run between them.
    OutlineMask(c, pads, F4);
    ShadeMask(c, pads, {F3, F2, F1, F1}, {5, 0.2f, 1});
    // The row depends on whether x is odd: the three left dots fall on 61 - up and the three right
    // ones on 60 - up.
    for (float px : {33.f, 37.f, 41.f, 48.f, 52.f, 56.f})
        c.Set(int(px), int(60 + (int(px) % 2) - up), F4);
    Blob(c, Ellipse(44.5f, 52.5f - up, 5.5f, 3.8f), {K, N, N, F4}, K, {2, 0, 1});
    c.Set(42, 51 - up, F3);
    c.Set(43, 51 - up, F3);
}

// Three whiskers on each side, fanning out from the pads.
void Whiskers(Canvas& c, int up) {
    for (int k = -1; k <= 1; ++k) {
        // Whiskers leave the pads 2.5 pixels apart and end 5.5 apart, which makes the fan.
        float y0 = 59.5f + 2.5f * k - up, y1 = 59.5f + 5.5f * k - up;
        Line(c, 29, y0, 19, y1 - 0.5f, F4);
        Line(c, 60, y0, 70, y1 - 0.5f, F4);
    }
}

// DrawSeal lays a faint blush on the head first, and some faces call this again with more
// strength. Both passes use the same dither test, so the stronger one covers the pixels of the
// weaker.
void Blush(Canvas& c, int up, float strength) {
    for (const Eye& e : {Eye{12, 53}, Eye{77, 53}})
        for (int y = int(e.y - 3); y <= int(e.y + 3); ++y)
            for (int x = int(e.x - 6); x <= int(e.x + 6); ++x) {
                float dx = (x + 0.5f - e.x) / 5.5f, dy = (y + 0.5f - e.y) / 2.6f;
                float d = dx * dx + dy * dy;
                if (d > 1) continue;
                // The middle of the patch is denser than its rim: strength 0.3 gives thresholds of
                // 0.48 and 0.18.
                float f = d < 0.45f ? strength * 1.6f : strength * 0.6f;
                if (Bayer(x, y - up) < f) c.Set(x, y - up, P);
            }
}

// Expects an eye centre with the raise already taken off. The wide form is a pale ball with a
// small pupil; the other is a dark eye with an iris and highlights.
void OpenEye(Canvas& c, Eye e, float rx, float ry, bool wide) {
    if (wide) {
        Blob(c, Ellipse(e.x, e.y, rx + 1.5f, ry + 1.5f), {F3, F2, F1}, K, {3, 0.3f, 1});
        Blob(c, Ellipse(e.x, e.y + 0.5f, 3, 3.5f), {K}, K);
        c.Set(int(e.x) - 1, int(e.y) - 1, F1);
        return;
    }
    Mask eye = MaskOf(96, 192, Ellipse(e.x, e.y, rx, ry));
    OutlineMask(c, eye, K);
    FillMask(c, eye, K);
    // The iris catches some light low in the eye.
    Mask iris = MaskOf(96, 192, Ellipse(e.x + 0.5f, e.y + 3.5f, rx - 2.5f, ry - 4.5f));
    // The iris is 3.5 lower than the eye and 4.5 shorter in radius, so it ends one pixel above the
    // lower rim. A ry of 4.5 or less would leave no iris.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 96; ++x)
            if (iris.At(x, y) && Bayer(x, y) < 0.6f) c.Set(x, y, N);
    Blob(c, Ellipse(e.x - 2.5f, e.y - 3.5f, 2.6f, 2.8f), {F1}, F1);
    c.Set(int(e.x + 2.5f), int(e.y + 3.5f), F1);
    c.Set(int(e.x + 3.5f), int(e.y + 2.5f), F2);
}

// Lays head fur back over the eye and draws a lid line across it.
void Lid(Canvas& c, const Canvas& bare, Eye e, float rx, float ry, float openFrom) {
    // Must run after OpenEye, since it wipes out part of that eye. The margin of 2 takes in the
    // outline as well. A lower openFrom leaves more of the eye showing.
    for (int y = int(e.y - ry - 2); y <= int(e.y + ry + 2); ++y)
        for (int x = int(e.x - rx - 2); x <= int(e.x + rx + 2); ++x)
            if (y < e.y + openFrom) c.Set(x, y, bare.At(x, y));
    for (int x = int(e.x - rx); x <= int(e.x + rx); ++x) {
        float u = (x + 0.5f - e.x) / rx;
        if (u * u > 1) continue;
        // The lid sags by up to 1.5 pixels in the middle and flattens toward the corners.
        float yy = e.y + openFrom - 0.5f + 1.5f * (1 - u * u);
        float edge = ry * std::sqrt(1 - u * u);
        // Near the corners the eye may begin below the lid's level; a line there would lie on bare
        // fur.
        if (openFrom < -edge) continue;
        for (int y = int(e.y - ry - 2); y < int(yy); ++y) c.Set(x, y, bare.At(x, y));
        c.Set(x, int(yy), K);
        c.Set(x, int(yy) - 1, F4);
    }
}

// The ends lie at e.y and the middle at e.y + bend. As y grows downward, a positive bend makes a
// smile and a negative one an arch.
void ArcLine(Canvas& c, Eye e, float halfWidth, float bend, float thick = 1.5f) {
    for (float x = e.x - halfWidth; x <= e.x + halfWidth; x += 0.25f) {
        float u = (x - e.x) / halfWidth;
        float y = e.y + bend * (1 - u * u);
        for (float t = 0; t < thick; t += 0.5f) c.Set(int(x), int(y + t), K);
    }
}

// A squeezed-shut eye: ">" on the left, "<" on the right.
void Chevron(Canvas& c, Eye e, int dir) {
    // dir must be 1 or -1; it turns the tip toward the nose and also sets the side on which the
    // second stroke thickens the first.
    float tipX = e.x + 4 * dir, backX = e.x - 5 * dir;
    for (int k = 0; k < 2; ++k) {
        Line(c, backX + k * dir, e.y - 5, tipX + k * dir, e.y, K);
        Line(c, tipX + k * dir, e.y, backX + k * dir, e.y + 5, K);
    }
}

// Crossed-out eyes in bold strokes, three pixels wide, so they still read
// with drops running over the face.
void Cross(Canvas& c, Eye e) {
    for (float t = -5.5f; t <= 5.5f; t += 0.25f)
        for (int k = -1; k <= 1; ++k) {
            c.Set(int(e.x + t) + k, int(e.y + t), K);
            c.Set(int(e.x + t) + k, int(e.y - t), K);
        }
}

// Mouths, centred under the nose.
void Smile(Canvas& c, int up, float width, float depth) {
    ArcLine(c, {44.5f, 65.0f - up}, width, depth, 1.5f);
}
void OpenMouth(Canvas& c, int up, float rx, float ry, bool laugh) {
    float cy = 66 - up;
    // A laugh is the lower half of an ellipse, flat along cy; otherwise the mouth is a whole
    // ellipse.
    Shape m = laugh ? Shape([=](float x, float y) {
        float dx = (x - 44.5f) / rx, dy = (y - cy) / ry;
        return y >= cy && dx * dx + dy * dy <= 1;
    })
                    : Ellipse(44.5f, cy + ry * 0.4f, rx, ry);
    Mask mouth = MaskOf(96, 192, m);
    OutlineMask(c, mouth, K);
    FillMask(c, mouth, Mo);
    Mask tongue =
        MaskOf(96, 192, Ellipse(44.5f, cy + ry * (laugh ? 0.9f : 1.0f), rx * 0.6f, ry * 0.45f));
    // The tongue reaches below the mouth, so it is clipped to keep the outline whole.
    tongue.Intersect(mouth);
    FillMask(c, tongue, P);
}
void Frown(Canvas& c, int up) {
    ArcLine(c, {44.5f, 70.0f - up}, 6, -3, 1.5f);
}
void FlatMouth(Canvas& c, int up) {
    for (int x = 40; x <= 49; ++x) c.Set(x, 67 - up, K);
}

void Brows(Canvas& c, int up, float tilt) {
    for (const Eye& e : {LeftEye, RightEye}) {
        // dir mirrors the slope: a positive tilt lowers the inner ends of both brows, and a
        // negative one raises them.
        int dir = e.x < 46 ? 1 : -1;
        for (float t = -5; t <= 5; t += 0.25f) {
            float y = e.y - 15 - up + tilt * t * dir / 5.0f;
            c.Set(int(e.x + t), int(y), F5);
            c.Set(int(e.x + t), int(y) + 1, F4);
        }
    }
}

void Drop(Canvas& c, float x, float y, float r) {
    // Circle and pointed top are merged first so that one outline runs round both. With r = 3 the
    // point is 6.6 above the centre.
    Shape d = Union(
        Ellipse(x, y, r, r),
        Polygon({{x - r * 0.8f, y - r * 0.4f}, {x, y - r * 2.2f}, {x + r * 0.8f, y - r * 0.4f}}));
    Blob(c, d, {T2, T2, T1, T1}, K, {r, 0.1f, 1});
    c.Set(int(x - r * 0.3f), int(y - r * 0.3f), F1);
}

void Sparkle(Canvas& c, int x, int y, int r) {
    for (int k = -r; k <= r; ++k) {
        c.Set(x + k, y, Gd);
        c.Set(x, y + k, Gd);
    }
    c.Set(x, y, F1);
}

// The six faces of play: at rest, blinking, falling, saved, struck.
void PlayFace(Canvas& c, const Canvas& bare, Face face, int up) {
    // The raise is taken off here once; helpers given l or r must not subtract it again, while
    // those given up do it themselves.
    Eye l{LeftEye.x, LeftEye.y - up}, r{RightEye.x, RightEye.y - up};
    auto both = [&](auto fn) {
        fn(l);
        fn(r);
    };
    switch (face) {
        case Face::Open:
            both([&](Eye e) { OpenEye(c, e, EyeRx, EyeRy, false); });
            Smile(c, up, 5, 2);
            break;
        case Face::HalfShut:
            both([&](Eye e) {
                OpenEye(c, e, EyeRx, EyeRy, false);
                Lid(c, bare, e, EyeRx, EyeRy, 0);
            });
            Smile(c, up, 5, 2);
            break;
        case Face::Shut:
            both([&](Eye e) { ArcLine(c, {e.x, e.y + 1}, 7, 3); });
            Smile(c, up, 5, 2);
            break;
        case Face::Alarmed:
            both([&](Eye e) { OpenEye(c, e, EyeRx, EyeRy, true); });
            Brows(c, up, -2);
            OpenMouth(c, up, 5, 6, false);
            Drop(c, 86, 24 - up, 3);
            break;
        case Face::Squeezed:
            Chevron(c, l, 1);
            Chevron(c, r, -1);
            OpenMouth(c, up, 8, 8, true);
            Blush(c, up, 0.75f);
            break;
        case Face::Struck:
            both([&](Eye e) { Cross(c, e); });
            OpenMouth(c, up, 7, 5, false);
            Brows(c, up, 3);
            break;
        default:
            break;
    }
}

// The five rank faces, glum to laughing.
void RankFace(Canvas& c, const Canvas& bare, Face face, int up) {
    Eye l{LeftEye.x, LeftEye.y - up}, r{RightEye.x, RightEye.y - up};
    auto both = [&](auto fn) {
        fn(l);
        fn(r);
    };
    switch (face) {
        case Face::Glum:
            both([&](Eye e) {
                // One lower and one shorter, the eye keeps its bottom rim at 47 while its top
                // drops from 29 to 31.
                OpenEye(c, {e.x, e.y + 1}, EyeRx, EyeRy - 1, false);
                Lid(c, bare, {e.x, e.y + 1}, EyeRx, EyeRy - 1, -1);
            });
            Brows(c, up, 3);
            Frown(c, up);
            Drop(c, 16, 56 - up, 2.6f);
            break;
        case Face::Meh:
            both([&](Eye e) {
                OpenEye(c, e, EyeRx, EyeRy, false);
                Lid(c, bare, e, EyeRx, EyeRy, -2);
            });
            FlatMouth(c, up);
            break;
        case Face::Okay:
            both([&](Eye e) { OpenEye(c, e, EyeRx, EyeRy, false); });
            Smile(c, up, 6, 3);
            Blush(c, up, 0.35f);
            break;
        case Face::Happy:
            both([&](Eye e) { OpenEye(c, e, EyeRx + 0.5f, EyeRy + 0.5f, false); });
            OpenMouth(c, up, 7, 7, true);
            Blush(c, up, 0.55f);
            break;
        case Face::Laughing:
            both([&](Eye e) { ArcLine(c, {e.x, e.y + 3}, 7, -5, 2); });
            OpenMouth(c, up, 10, 10, true);
            Blush(c, up, 0.8f);
            Sparkle(c, 8, 14, 3);
            Sparkle(c, 88, 20, 2);
            Sparkle(c, 82, 8, 1);
            break;
        default:
            break;
    }
}

void DrawSeal(Canvas& c, const Pose& pose) {
    if (pose.body) Body(c, pose.lean);
    Head(c, pose.raise);
    if (pose.body) Loop(c);
    Blush(c, pose.raise, 0.3f);
    Whiskers(c, pose.raise);
    // Copied after blush and whiskers but before the eyes, so a lowered lid brings back exactly
    // what the eye covered.
    Canvas bare = c;
    // Relies on the order of Face: rank faces from Glum onward, play faces before it. A face
    // unknown to the chosen function gets no features.
    if (pose.face >= Face::Glum)
        RankFace(c, bare, pose.face, pose.raise);
    else
        PlayFace(c, bare, pose.face, pose.raise);
}
}  // namespace

Canvas MakeSealSheet() {
    // Must keep the order of the colour enum at the top, whose values index this list.
    std::vector<Rgb> palette = {Clear,     Ink,   Fur1, Fur2, Fur3, Fur4,  Fur5,  Nose,
                                BlushPink, Mouth, Ice1, Ice3, Red2, Tear2, Gold1, Tear1};
    return MakeCreatureSheet(palette, DrawSeal, true);
}
