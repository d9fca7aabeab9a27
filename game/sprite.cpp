/*
 * Copies sprites in array order, so later ones land over earlier ones.
 */
#include "game/sprite.h"

#include "graphics/drawing.h"

void DrawSprites(Rect clip, const Sprite* sprites, int count) {
    for (int i = 0; i < count; ++i)
        PutSurfaceClipped(clip, sprites[i].x, sprites[i].y, sprites[i].source, sprites[i].surface);
}
