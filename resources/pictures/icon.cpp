// The window icon: the pup's face on a patch of icy sky.
#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

Canvas MakeIcon() {
    return MakeIconAt(32);
}

// The 32 x 32 drawing with every measure times size / 32; at 32 the factor is
// exactly 1, so that picture is the one the sizes were drawn for.
Canvas MakeIconAt(int size) {
    enum : uint8_t { C, K, F1, F2, F3, F4, N, P, S1, S2, S3 };
    const float k = size / 32.0f;
    auto px = [k](float v) { return int(v * k); };
    Canvas c(size, size,
             {Clear,
              Ink,
              Fur1,
              Fur2,
              Fur3,
              Fur4,
              Nose,
              BlushPink,
              {104, 158, 222},
              {74, 128, 204},
              {48, 80, 150}});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            c.Set(x, y, Dither({S3, S2, S1}, 1.0f - y / float(size - 1), x, y));
    Blob(c, Ellipse(16 * k, 17 * k, 13.5f * k, 12.5f * k), {F4, F3, F2, F1}, K, {7 * k, 0.1f, 1});
    const int glint = px(2);  // each eye's glint; below 32 pixels it would split the eye
    for (float ex : {10.0f, 22.0f}) {
        FillMask(c, MaskOf(size, size, Ellipse(ex * k, 15 * k, 2.9f * k, 3.4f * k)), K);
        if (size >= 32) c.FillRect(px(ex - 2), px(13), px(ex - 2) + glint, px(13) + glint, F1);
    }
    Mask pads = MaskOf(size, size,
                       Union(Ellipse(13.5f * k, 22.5f * k, 3 * k, 2.2f * k),
                             Ellipse(18.5f * k, 22.5f * k, 3 * k, 2.2f * k)));
    OutlineMask(c, pads, F3);
    FillMask(c, pads, F1);
    FillMask(c, MaskOf(size, size, Ellipse(16 * k, 20 * k, 3 * k, 2 * k)), N);
    c.Set(px(14), px(19), F3);
    c.Set(px(16), px(25), K);
    c.Set(px(15), px(25), K);
    for (int x : {5, 6, 25, 26}) c.Set(px(x), px(20), P);
    return c;
}
