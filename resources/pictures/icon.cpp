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
    Blob(c, Ellipse(16, 17.5f, 13, 12.5f), {kF4, kF3, kF2, kF1}, kK, {6, 0.05f, 1});
    for (float ex : {10.0f, 21.5f}) {
        Mask eye = MaskOf(32, 32, Ellipse(ex, 15.5f, 2.6f, 3.2f));
        FillMask(c, eye, kK);
        c.Set(int(ex) - 1, 14, kF1);
    }
    c.FillRect(14, 20, 18, 22, kN);
    c.Set(15, 23, kK);
    c.Set(16, 23, kK);
    c.Set(6, 20, kP);
    c.Set(7, 20, kP);
    c.Set(25, 20, kP);
    c.Set(26, 20, kP);
    return c;
}
