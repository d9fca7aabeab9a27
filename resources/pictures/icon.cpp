// The window icon: the pup's face on a patch of icy sky.
#include "resources/pictures/paint.h"
#include "resources/pictures/pictures.h"
#include "resources/pictures/world.h"

Canvas MakeIcon() {
    enum : uint8_t { kC, kK, kF1, kF2, kF3, kF4, kN, kP, kS1, kS2, kS3 };
    Canvas c(32, 32,
             {kClear,
              kInk,
              kFur1,
              kFur2,
              kFur3,
              kFur4,
              kNose,
              kBlush,
              {104, 158, 222},
              {74, 128, 204},
              {48, 80, 150}});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) c.Set(x, y, Dither({kS3, kS2, kS1}, 1.0f - y / 31.0f, x, y));
    Blob(c, Ellipse(16, 17, 13.5f, 12.5f), {kF4, kF3, kF2, kF1}, kK, {7, 0.1f, 1});
    for (float ex : {10.0f, 22.0f}) {
        FillMask(c, MaskOf(32, 32, Ellipse(ex, 15, 2.9f, 3.4f)), kK);
        c.FillRect(int(ex) - 2, 13, int(ex), 15, kF1);
    }
    Mask pads =
        MaskOf(32, 32, Union(Ellipse(13.5f, 22.5f, 3, 2.2f), Ellipse(18.5f, 22.5f, 3, 2.2f)));
    OutlineMask(c, pads, kF3);
    FillMask(c, pads, kF1);
    FillMask(c, MaskOf(32, 32, Ellipse(16, 20, 3, 2)), kN);
    c.Set(14, 19, kF3);
    c.Set(16, 25, kK);
    c.Set(15, 25, kK);
    for (int x : {5, 6, 25, 26}) c.Set(x, 20, kP);
    return c;
}
